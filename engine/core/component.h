// Components and what they hold: the hooks a game component overrides, its timers and routines,
// and the inspection visitor that reads its fields for the report and the debug overlay.
//
// Lifetimes: a GameObject owns its Components; a pointer to a component stays valid until its
// object is destroyed (destruction is deferred to the end of the frame) or its scene is
// replaced. Game code includes engine/core/core.h, which gathers this header.
#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Component;
class GameObject;
class Scene;
class Engine;
struct Collision;
class Transform;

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

}  // namespace engine
