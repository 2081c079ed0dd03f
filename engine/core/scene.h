// Scenes and the scene manager: the objects of one scene, the frame phases it runs, the
// per-scene systems that plug into them, and the loading of scenes by build index.
//
// Lifetimes: a scene lives until the scene manager replaces it (persistent objects move over).
// Game code includes engine/core/core.h, which gathers this header.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"

namespace engine {

// ---------------------------------------------------------------- scene systems
// Per-scene services (physics world, UI event system, particle stepping) plug into the frame
// here, so core never depends on them. Created lazily by Scene::system<T>().
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    virtual void fixedStep(double dt) {}        // after every fixedUpdate of the step
    virtual void afterFixedStep() {}             // contact callbacks of the step
    virtual void beforeUpdate() {}               // after input, before fixed steps
    virtual void animate(double dt, double unscaledDt) {}  // animators and particles phase
    virtual void onObjectDestroyed(GameObject&) {}
    virtual void onSceneActivated() {}
};

// ---------------------------------------------------------------- scenes
class Scene {
public:
    Scene(Engine& engine, int buildIndex, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;

    int buildIndex() const { return buildIndex_; }
    const std::string& name() const { return name_; }
    Engine& engine() const { return engine_; }

    // Creates an object at the root (or under parent). During a build or instantiate, awakes
    // of its components are deferred until the build ends.
    GameObject& create(std::string name, Transform* parent = nullptr);
    // Runs fn as one build: all awakes of what it creates run after it returns, in creation order.
    GameObject& instantiate(const std::function<GameObject&(Scene&)>& fn);
    // Deferred to the end of the frame; children go too.
    void destroy(GameObject& obj);

    GameObject* find(std::string_view name) const;  // first active object by name; "a/b" path
    GameObject* findIncludingInactive(std::string_view name) const;
    GameObject* findWithTag(std::string_view tag) const;  // first active object with the tag
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    template <class T>
    T* findComponent() const {
        for (auto& o : objects_)
            if (!o->destroyed_)
                if (auto* c = o->getComponent<T>()) return c;
        return nullptr;
    }
    template <class T>
    std::vector<T*> findComponents() const {
        std::vector<T*> out;
        for (auto& o : objects_)
            if (!o->destroyed_)
                for (auto* c : o->getComponents<T>()) out.push_back(c);
        return out;
    }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    // The scene's components of one kind (T and its subclasses), kept up to date as components
    // are added and objects destroyed or moved between scenes, so a service that drives them
    // each frame never walks the scene. The list starts on the first call (in object order);
    // later components join at its end. It holds components of inactive or disabled objects
    // too: callers test isActiveAndEnabled(). Entries stay valid until the next change to the
    // list; a caller that may add components while walking it indexes it rather than iterating.
    template <class T>
    const std::vector<T*>& listOf() {
        auto it = lists_.find(typeid(T));
        if (it == lists_.end()) {
            auto list = std::make_unique<TypedList<T>>();
            for (auto& o : objects_)
                if (!o->destroyed_)
                    for (auto& c : o->components_) list->add(*c);
            it = lists_.emplace(typeid(T), std::move(list)).first;
        }
        return static_cast<TypedList<T>&>(*it->second).items;
    }

    // Queries reach the physics world dozens of times a frame, so a system is found by its
    // kind's slot number rather than by hashing its type.
    template <class T>
    T& system() {
        const size_t slot = systemSlot<T>();
        if (slot < bySlot_.size() && bySlot_[slot]) return static_cast<T&>(*bySlot_[slot]);
        auto s = std::make_unique<T>(*this);
        T& ref = *s;
        if (bySlot_.size() <= slot) bySlot_.resize(slot + 1, nullptr);
        bySlot_[slot] = &ref;
        systemOrder_.push_back(&ref);
        systems_.push_back(std::move(s));
        return ref;
    }
    template <class T>
    T* findSystem() const {
        const size_t slot = systemSlot<T>();
        return slot < bySlot_.size() ? static_cast<T*>(bySlot_[slot]) : nullptr;
    }
    const std::vector<SceneSystem*>& systems() const { return systemOrder_; }

    bool building() const { return buildDepth_ > 0; }

    // Frame phases, called by Engine::frame in the documented order.
    void runFixedUpdate();
    void runUpdate();
    void runLateUpdate();
    void runTimers();
    void runRoutines();
    void flushDestroyed();
    void runStarts();

private:
    friend class Engine;
    friend class GameObject;
    friend class Component;
    friend class SceneManager;
    struct Timer {
        Component* owner;
        std::string method;
        std::function<void()> fn;
        double due;
        double period;
        uint64_t seq;
    };
    struct RoutineSlot {
        Component* owner;
        Routine routine;
    };
    struct ComponentList {
        virtual ~ComponentList() = default;
        virtual void add(Component& c) = 0;
        virtual void remove(const GameObject& o) = 0;
    };
    template <class T>
    struct TypedList : ComponentList {
        std::vector<T*> items;
        void add(Component& c) override {
            if (auto* t = dynamic_cast<T*>(&c)) items.push_back(t);
        }
        void remove(const GameObject& o) override {
            std::erase_if(items, [&o](T* t) { return &t->gameObject() == &o; });
        }
    };
    void listsAdd(Component& c);
    void listsRemove(const GameObject& o);
    void beginBuild() { ++buildDepth_; }
    void endBuild();
    void componentAdded(Component& c);
    void awaken(Component& c);
    void activationChanged(GameObject& obj, bool nowActive);
    void adopt(std::unique_ptr<GameObject> obj);       // takes a persistent object from another scene
    std::unique_ptr<GameObject> release(GameObject& obj);
    template <class F>
    void forEachLive(uint8_t hook, F&& f);
    void refreshHooked();
    static size_t nextSystemSlot();  // 0, 1, 2, ... one per kind of system, process-wide
    template <class T>
    static size_t systemSlot() {
        static const size_t slot = nextSystemSlot();
        return slot;
    }

    Engine& engine_;
    int buildIndex_;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> pendingAwake_;
    std::vector<Component*> pendingStart_;
    std::vector<Timer> timers_;
    std::vector<RoutineSlot> routines_;
    std::vector<GameObject*> toDestroy_;
    std::vector<std::unique_ptr<SceneSystem>> systems_;  // creation order
    std::vector<SceneSystem*> systemOrder_;
    std::vector<SceneSystem*> bySlot_;  // by systemSlot<T>(); null where the kind is absent
    std::unordered_map<std::type_index, std::unique_ptr<ComponentList>> lists_;
    int buildDepth_ = 0;
    uint64_t timerSeq_ = 0;
    // The objects with a component of each per-frame hook (update, lateUpdate, fixedUpdate), in
    // object order, so a phase never walks the many objects without one. Marked stale when an
    // object gains a hook, objects are destroyed or move between scenes; rebuilt when a phase
    // starts outside any other phase.
    std::vector<GameObject*> hooked_[3];
    bool hookedStale_ = true;
    int phaseDepth_ = 0;
};

// ---------------------------------------------------------------- scene manager
// Build indices 0..8 map to builder functions. An asynchronous load builds the scene and then
// reports progress up to 0.9 over a few frames; with activation allowed it replaces the current
// scene (persistent objects move over) and progress becomes 1 and done.
using SceneBuilder = std::function<void(Scene&)>;

struct AsyncLoad {
    int buildIndex = -1;
    float progress = 0;               // 0..0.9 while loading, 1 when done
    bool allowSceneActivation = true; // false holds the new scene at 0.9
    bool isDone = false;
};

class SceneManager {
public:
    static constexpr int kSceneCount = 9;
    explicit SceneManager(Engine& e) : engine_(e) {}
    void registerScene(int buildIndex, std::string name, SceneBuilder builder);
    bool hasScene(int buildIndex) const;
    const std::string& sceneName(int buildIndex) const;
    // Starts loading; the returned handle stays valid until the next load request completes.
    std::shared_ptr<AsyncLoad> loadSceneAsync(int buildIndex);
    // Replaces the current scene at once (start-up, tests). Called during a frame, the
    // replacement waits for the end of that frame, so no phase runs on a freed scene.
    void loadScene(int buildIndex);
    Scene* active() const { return active_.get(); }
    // Advances a pending load; called once a frame by the engine at the end of the frame.
    void advance();
    void shutdown();  // destroys every scene (engine teardown)

private:
    void activate(std::unique_ptr<Scene> next);
    std::unique_ptr<Scene> build(int buildIndex);
    struct Entry { std::string name; SceneBuilder builder; };
    Engine& engine_;
    std::unordered_map<int, Entry> builders_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> loading_;
    std::shared_ptr<AsyncLoad> pending_;
    bool immediate_ = false;  // the pending load replaces the scene at the frame's end
};

}  // namespace engine
