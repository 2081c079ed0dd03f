// Game objects and their transforms: a named object in a scene with its components, its
// parent chain and its active state.
//
// Lifetimes: the Scene owns its GameObjects; pointers to objects stay valid until the object is
// destroyed (at the end of the frame) or its scene is replaced. Game code includes
// engine/core/core.h, which gathers this header.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/component.h"

namespace engine {

// ---------------------------------------------------------------- transform
// Local position, rotation (quaternion, Euler helpers in degrees) and scale, with a parent.
// World getters compose the parent chain on each call.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    GameObject& gameObject() const { return owner_; }

    Vec3 localPosition() const { return localPos_; }
    void setLocalPosition(Vec3 p) { localPos_ = p; bump(); }
    Quat localRotation() const { return localRot_; }
    void setLocalRotation(const Quat& q) { localRot_ = q; bump(); }
    Vec3 localEulerAngles() const { return localRot_.eulerAngles(); }
    void setLocalEulerAngles(Vec3 deg) { setLocalRotation(Quat::euler(deg)); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; bump(); }

    Vec3 position() const;
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(const Quat& world);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 deg) { setRotation(Quat::euler(deg)); }
    Vec3 lossyScale() const;
    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    Vec3 transformPoint(Vec3 local) const { return localToWorld().transformPoint(local); }
    Vec3 inverseTransformPoint(Vec3 world) const { return localToWorld().inverseAffine().transformPoint(world); }
    Mat4 localToWorld() const;
    void rotate(Vec3 eulerDeg);  // local-space rotation by Euler degrees

    Transform* parent() const { return parent_; }
    // Re-parents; keepWorld keeps the world pose (true) or the local values (false).
    void setParent(Transform* p, bool keepWorld = false);
    const std::vector<Transform*>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    Transform* child(size_t i) const { return children_.at(i); }
    Transform* find(std::string_view childName) const;  // direct child by name; "a/b" descends
    // Changes whenever this transform or an ancestor moves; backends and physics compare it.
    uint64_t version() const;
    // Counts every change to any transform of the process; equal counts mean nothing moved.
    static uint64_t changeCount() { return changes_; }
    // Marks this transform and its ancestors for good: from then on their changes also count in
    // watchedChangeCount(). A service that keeps things which rarely move (static colliders)
    // watches them and skips them while that count stands still. A transform re-parented
    // carries its mark up its new chain.
    void watch();
    static uint64_t watchedChangeCount() { return watchedChanges_; }

private:
    friend class GameObject;
    void bump() {
        ++version_;
        ++changes_;
        if (watched_) ++watchedChanges_;
    }
    static inline uint64_t changes_ = 0;
    static inline uint64_t watchedChanges_ = 0;
    bool watched_ = false;  // set on this one, then also on every ancestor
    GameObject& owner_;
    Vec3 localPos_{};
    Quat localRot_{};
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    uint64_t version_ = 1;
};

// ---------------------------------------------------------------- objects
class GameObject {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    int layer = 0;

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void setActive(bool a);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }
    uint32_t id() const { return id_; }

    template <class T, class... A>
    T& addComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *c;
        attach(std::move(c), Component::hooksOf<T>());
        return ref;
    }
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth-first over this object and its descendants; includeInactive as in the engine API.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Marks the object (with its children) to survive scene loads.
    void dontDestroyOnLoad();
    bool persistent() const { return persistent_; }
    bool destroyed() const { return destroyed_; }

private:
    friend class Scene;
    friend class Transform;
    void attach(std::unique_ptr<Component> c, uint8_t hooks);
    std::string name_;
    std::string tag_ = "Untagged";
    bool active_ = true;
    bool persistent_ = false;
    bool destroyed_ = false;
    uint8_t hooks_ = 0;  // union of its components' per-frame hooks
    Scene* scene_;
    uint32_t id_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (includeInactive || activeInHierarchy())
        if (auto* c = getComponent<T>()) return c;
    for (auto* ch : transform_.children())
        if (auto* c = ch->gameObject().getComponentInChildren<T>(includeInactive)) return c;
    return nullptr;
}
template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (includeInactive || activeInHierarchy())
        for (auto* c : getComponents<T>()) out.push_back(c);
    for (auto* ch : transform_.children()) {
        auto sub = ch->gameObject().getComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

}  // namespace engine
