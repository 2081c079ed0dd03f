// The engine context: frame time and its fixed step, the seeded random generator, the scenes,
// the services attached by the app, and the static facades game code reaches them through.
// Nothing here reads a wall clock: time only advances through Engine::frame().
// Game code includes engine/core/core.h, which gathers this header.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/scene.h"

namespace engine {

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
