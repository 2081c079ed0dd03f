// The engine core: objects, transforms, components and their hooks, scenes, the scene manager,
// timers, routines, time and the seeded random generator.
//
// Lifetimes: the Scene owns its GameObjects; a GameObject owns its Components. Pointers to
// objects and components stay valid until the object is destroyed (destruction is deferred to
// the end of the frame) or its scene is replaced. Nothing here reads a wall clock: time only
// advances through Engine::frame().
#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Component;
class GameObject;
class Scene;
class Engine;
struct Collision;

// ---------------------------------------------------------------- inspection
// Visitor over a component's fields by their own names; feeds the JSON report and the debug
// overlay. The visitor reads the values during the call only.
class Inspector {
public:
    virtual ~Inspector() = default;
    virtual void field(const char* name, bool v) = 0;
    virtual void field(const char* name, int v) = 0;
    virtual void field(const char* name, float v) = 0;
    virtual void field(const char* name, const std::string& v) = 0;
    virtual void field(const char* name, const std::vector<int>& v) = 0;
    virtual void field(const char* name, const std::vector<float>& v) = 0;
    virtual void field(const char* name, const std::vector<bool>& v) = 0;
    void field(const char* name, double v) { field(name, static_cast<float>(v)); }
    void field(const char* name, const char* v) { field(name, std::string(v)); }
    void field(const char* name, Vec3 v) { field(name, std::vector<float>{v.x, v.y, v.z}); }
    template <class T, size_t N>
    void field(const char* name, const T (&a)[N]) { field(name, std::vector<T>(a, a + N)); }
};

// ---------------------------------------------------------------- routines
// A routine is a C++20 coroutine owned by a component (Component::startRoutine). It resumes
// in the routines phase of a frame. Awaitables: seconds(s) (scaled time; stalls at time scale 0),
// realSeconds(s) (unscaled), nextFrame(), until(pred) (checked once a frame).
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;
    struct Wait {
        enum Kind { None, NextFrame, Scaled, Unscaled, Until } kind = None;
        double due = 0;                 // scaled or unscaled time the wait ends at
        uint64_t frame = 0;             // frame the routine was suspended in
        std::function<bool()> pred;
    };
    struct promise_type {
        Wait wait;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();
    bool done() const { return !h_ || h_.done(); }
    Handle handle() const { return h_; }

private:
    Handle h_{};
};

struct WaitAwaitable {
    Routine::Wait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};
WaitAwaitable seconds(double s);      // scaled game time
WaitAwaitable realSeconds(double s);  // unscaled time
WaitAwaitable nextFrame();
WaitAwaitable until(std::function<bool()> pred);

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

// ---------------------------------------------------------------- components
class Component {
public:
    virtual ~Component();
    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Scene& scene() const;
    const std::string& name() const;

    // Hooks. awake runs once when the component exists (for a built scene: after the whole scene
    // is built, all awakes before any start); start before the first update; onDestroy before
    // the component is freed.
    virtual void awake() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void fixedUpdate() {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onDestroy() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    // The application window gained (true) or lost (false) the focus; minimising loses it.
    // Called on every enabled component of active objects of the active scene.
    virtual void onApplicationFocus(bool hasFocus) {}

    // Report and debug overlay: the component's class name and its fields by their own names.
    virtual const char* typeName() const { return "Component"; }
    virtual void inspect(Inspector&) const {}

    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    // Enabled and on an object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Timers by method name. first delay and period in scaled seconds; period <= 0 = one shot.
    // A timer stores when it is due and is cleared (or re-armed) before it fires.
    template <class T>
    void invokeRepeating(const std::string& method, void (T::*fn)(), float first, float period) {
        T* self = static_cast<T*>(this);
        addTimer(method, [self, fn] { (self->*fn)(); }, first, period);
    }
    template <class T>
    void invoke(const std::string& method, void (T::*fn)(), float delay) {
        T* self = static_cast<T*>(this);
        addTimer(method, [self, fn] { (self->*fn)(); }, delay, 0);
    }
    void addTimer(const std::string& method, std::function<void()> fn, float first, float period);
    void cancelInvoke(const std::string& method);
    void cancelInvoke();  // all of this component's timers
    bool isInvoking(const std::string& method) const;

    // Routines: started now, first resumed in this frame's routines phase (or at once when
    // `immediately`), stopped when the component or its object goes away.
    void startRoutine(Routine r, bool immediately = false);
    void stopAllRoutines();

    // Per-frame hooks a class overrides, found at addComponent: the frame's phases call only
    // these, so the many components without them cost nothing per frame.
    enum Hooks : uint8_t { kUpdate = 1, kLateUpdate = 2, kFixedUpdate = 4, kAllHooks = 7 };
    template <class T>
    static constexpr uint8_t hooksOf() {
        using Plain = void (Component::*)();
        return (std::is_same_v<decltype(&T::update), Plain> ? 0 : kUpdate) |
               (std::is_same_v<decltype(&T::lateUpdate), Plain> ? 0 : kLateUpdate) |
               (std::is_same_v<decltype(&T::fixedUpdate), Plain> ? 0 : kFixedUpdate);
    }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Scene;
    GameObject* owner_ = nullptr;
    uint8_t hooks_ = kAllHooks;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyed_ = false;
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

// ---------------------------------------------------------------- time
// Scaled frame time, unscaled time, time scale, the fixed step (0.02 s) and the frame count.
struct TimeState {
    double deltaTime = 0;         // scaled seconds of this frame (fixedDeltaTime inside fixedUpdate)
    double unscaledDeltaTime = 0;
    double time = 0;              // scaled seconds since start
    double unscaledTime = 0;
    double fixedTime = 0;
    float timeScale = 1;
    double fixedDeltaTime = 0.02;
    double maximumDeltaTime = 0.25;  // a longer frame owes at most this much physics
    uint64_t frameCount = 0;
    bool inFixedStep = false;
    double accumulator = 0;
};

// Seeded generator (xoshiro128**): same seed, same sequence on every build.
class Random {
public:
    explicit Random(uint64_t seed = 12345) { setSeed(seed); }
    void setSeed(uint64_t seed);
    uint32_t next();
    int range(int minInclusive, int maxInclusive);  // both ends included; swapped if min > max
    float range(float minInclusive, float maxInclusive);
    float value();  // 0..1 inclusive

private:
    uint32_t s_[4];
};

// ---------------------------------------------------------------- engine
// The one context of a running game: time, random, scenes and the services. Game code reaches it
// through the static facades below (Time, Rand, SceneManager via Engine::current()).
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    static Engine& current();      // the live engine; undefined if none
    static bool exists();

    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    Random& random() { return random_; }
    SceneManager& scenes() { return scenes_; }
    Scene* scene() const { return scenes_.active(); }

    // One frame of dt unscaled seconds, in the documented order: input events -> fixed steps
    // (fixedUpdate, physics step, contacts) -> update -> timers -> routines -> lateUpdate ->
    // animators and particles -> frame hooks (draw and audio).
    void frame(double dt);

    // Services attached by the app (input, prefs, UI, backends); lifetime = the engine's.
    template <class T>
    T& service() {
        auto it = services_.find(typeid(T));
        if (it == services_.end()) {
            auto s = std::make_shared<T>();
            services_[typeid(T)] = s;
            return *s;
        }
        return *std::static_pointer_cast<T>(it->second);
    }
    template <class T>
    void setService(std::shared_ptr<T> s) { services_[typeid(T)] = std::move(s); }
    template <class T>
    T* findService() const {
        auto it = services_.find(typeid(T));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // Hooks run at fixed points of every frame. Added by services and backends.
    std::vector<std::function<void()>> inputHooks;   // first in the frame
    std::vector<std::function<void()>> frameHooks;   // last in the frame: draw and audio
    std::vector<std::function<void(Scene&, Scene*)>> sceneChangeHooks;  // (new, old) before old dies

    bool quitRequested = false;
    bool inFrame() const { return inFrame_; }
    // Tells the active scene's components that the window gained or lost the focus (see
    // Component::onApplicationFocus). Repeated news of the same state is passed on only once.
    void setApplicationFocus(bool hasFocus);
    bool hasApplicationFocus() const { return focus_; }

private:
    bool inFrame_ = false;
    bool focus_ = true;
    TimeState time_;
    Random random_;
    SceneManager scenes_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
};

// Static facades for game code.
struct Time {
    static float deltaTime() { return static_cast<float>(Engine::current().time().deltaTime); }
    static float unscaledDeltaTime() { return static_cast<float>(Engine::current().time().unscaledDeltaTime); }
    static float time() { return static_cast<float>(Engine::current().time().time); }
    static float unscaledTime() { return static_cast<float>(Engine::current().time().unscaledTime); }
    static float fixedDeltaTime() { return static_cast<float>(Engine::current().time().fixedDeltaTime); }
    static float timeScale() { return Engine::current().time().timeScale; }
    static void setTimeScale(float s) { Engine::current().time().timeScale = s < 0 ? 0 : s; }
    static uint64_t frameCount() { return Engine::current().time().frameCount; }
};
struct Rand {
    static int range(int minInclusive, int maxInclusive) { return Engine::current().random().range(minInclusive, maxInclusive); }
    static float range(float a, float b) { return Engine::current().random().range(a, b); }
    static float value() { return Engine::current().random().value(); }
};
inline Scene& activeScene() { return *Engine::current().scene(); }

// Engine log: one line to stderr with a prefix; the only logging the game uses.
void logLine(const std::string& line);

}  // namespace engine
