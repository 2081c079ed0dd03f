// The engine context, the frame order, the scene manager, routines and the random generator.
#include <cstdio>
#include <stdexcept>

#include "engine/core/core.h"
#include "engine/core/printable.h"

namespace engine {

// ---------------------------------------------------------------- engine

static Engine* g_current = nullptr;

// The newest engine becomes the current one, and scenes_ keeps a reference back to this object.
Engine::Engine() : scenes_(*this) { g_current = this; }

Engine::~Engine() {
    // Scenes go first: their components may still use services in onDestroy.
    scenes_.shutdown();
    // Cleared only after the scenes are gone, so Engine::current() still answers in their
    // teardown. A different engine that became current meanwhile is left in place.
    if (g_current == this) g_current = nullptr;
}

Engine& Engine::current() {
    if (!g_current) throw std::logic_error("no engine is running");
    return *g_current;
}

bool Engine::exists() { return g_current != nullptr; }

void Engine::frame(double dt) {
    // With several engines alive, the one being stepped is the one current() returns to game code.
    g_current = this;
    // While this is set, loadScene() only queues its request, so the scene held in s below cannot
    // be replaced before the phases end.
    inFrame_ = true;
    TimeState& t = time_;
    t.unscaledDeltaTime = dt;
    t.unscaledTime += dt;
    t.frameCount++;
    double scaled = dt * t.timeScale;

    for (auto& h : inputHooks) h();
    Scene* s = scenes_.active();
    if (s) {
        s->runStarts();
        for (SceneSystem* sys : s->systems()) sys->beforeUpdate();

        // Fixed steps owed by the scaled time; a long frame owes at most maximumDeltaTime.
        t.accumulator += std::min(scaled, t.maximumDeltaTime);
        // With a fixed step of 0.02 and 0.05 owed, two steps run and 0.01 stays for the next
        // frame. The small tolerance keeps a rounding error from pushing a step that is due into
        // the next frame.
        while (t.accumulator + 1e-9 >= t.fixedDeltaTime) {
            t.accumulator -= t.fixedDeltaTime;
            t.inFixedStep = true;
            // Code in a fixed step reads the fixed step as deltaTime; the frame's own scaled value
            // is put back after the loop.
            t.deltaTime = t.fixedDeltaTime;
            t.fixedTime += t.fixedDeltaTime;
            s->runFixedUpdate();
            for (SceneSystem* sys : s->systems()) sys->fixedStep(t.fixedDeltaTime);
            for (SceneSystem* sys : s->systems()) sys->afterFixedStep();
            t.inFixedStep = false;
            // Components created during this step get their start before the next step or the
            // update phase.
            s->runStarts();
        }
    }
    t.deltaTime = scaled;
    // Scaled time moves on only after the fixed steps, so t.time read inside one is still the
    // previous frame's value.
    t.time += scaled;
    if (s) {
        s->runStarts();
        s->runUpdate();
        s->runTimers();
        s->runRoutines();
        s->runLateUpdate();
        for (SceneSystem* sys : s->systems()) sys->animate(scaled, dt);
        // Comes after every phase of the scene, so pointers to objects destroyed during the frame
        // hold until here.
        s->flushDestroyed();
    }
    for (auto& h : frameHooks) h();
    inFrame_ = false;
    // Runs with inFrame_ already false, the point where the old scene can be freed because none of
    // its phases are running. A load asked for by a frame hook is handled here too.
    scenes_.advance();
}

void Engine::setApplicationFocus(bool hasFocus) {
    if (hasFocus == focus_) return;
    focus_ = hasFocus;
    Scene* s = scenes_.active();
    if (!s) return;
    std::vector<Component*> listeners;  // a handler may create or hide objects
    for (auto& obj : s->objects())
        if (!obj->destroyed() && obj->activeInHierarchy())
            for (auto& c : obj->components())
                if (c->enabled()) listeners.push_back(c.get());
    // The list is settled before the first call, so a component that an earlier handler disables
    // is still told.
    for (Component* c : listeners) c->onApplicationFocus(hasFocus);
}

// Log lines carry outside text (element names of an input file, stored values): printed escaped.
void logLine(const std::string& line) { std::fprintf(stderr, "nearmiss: %s\n", printable(line).c_str()); }

// ---------------------------------------------------------------- scene manager

void SceneManager::registerScene(int buildIndex, std::string name, SceneBuilder builder) {
    builders_[buildIndex] = {std::move(name), std::move(builder)};
}

bool SceneManager::hasScene(int buildIndex) const { return builders_.count(buildIndex) > 0; }

const std::string& SceneManager::sceneName(int buildIndex) const {
    // A static empty string, so the returned reference stays valid for an unknown index.
    static const std::string none;
    auto it = builders_.find(buildIndex);
    return it == builders_.end() ? none : it->second.name;
}

std::unique_ptr<Scene> SceneManager::build(int index) {
    const Entry& e = builders_.at(index);
    auto s = std::make_unique<Scene>(engine_, index, e.name);
    s->beginBuild();  // awakes wait for activation
    if (e.builder) e.builder(*s);
    return s;
}

std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(int buildIndex) {
    if (!hasScene(buildIndex)) throw std::out_of_range("no scene with build index " + std::to_string(buildIndex));
    // A new request replaces the earlier one and drops its half-loaded scene; the replaced
    // AsyncLoad never reports isDone.
    loading_.reset();
    pending_ = std::make_shared<AsyncLoad>();
    pending_->buildIndex = buildIndex;
    immediate_ = false;
    return pending_;
}

void SceneManager::loadScene(int buildIndex) {
    if (!hasScene(buildIndex)) throw std::out_of_range("no scene with build index " + std::to_string(buildIndex));
    loading_.reset();
    // Activating now would free the scene whose components may be making this call, so advance()
    // does it at the end of the frame.
    if (engine_.inFrame()) {
        pending_ = std::make_shared<AsyncLoad>();
        pending_->buildIndex = buildIndex;
        immediate_ = true;
        return;
    }
    pending_.reset();
    activate(build(buildIndex));
}

// Three frames of loading: build, then progress in steps up to 0.9, then activation when allowed.
void SceneManager::advance() {
    if (!pending_) return;
    if (immediate_) {
        immediate_ = false;
        auto done = pending_;
        // Cleared before activation, so a request made while the new scene comes up is not wiped
        // out afterwards; done keeps the old request alive for its final values.
        pending_.reset();
        activate(build(done->buildIndex));
        done->progress = 1;
        done->isDone = true;
        return;
    }
    if (!loading_) {
        loading_ = build(pending_->buildIndex);
        pending_->progress = 0.3f;
        return;
    }
    // Progress reads 0.3 on the build frame, then 0.6 and 0.9, so activation comes on the fourth
    // call at the earliest. The tolerance absorbs float rounding in the sums.
    if (pending_->progress < 0.9f - 1e-6f) {
        pending_->progress = std::min(0.9f, pending_->progress + 0.3f);
        return;
    }
    // The built scene waits at 0.9 for as long as the caller withholds permission.
    if (!pending_->allowSceneActivation) return;
    auto done = pending_;
    pending_.reset();
    activate(std::move(loading_));
    done->progress = 1;
    done->isDone = true;
}

void SceneManager::shutdown() {
    pending_.reset();
    loading_.reset();
    active_.reset();
}

void SceneManager::activate(std::unique_ptr<Scene> next) {
    std::unique_ptr<Scene> old = std::move(active_);
    if (old) {
        // Persistent roots move over with their descendants, timers and routines.
        std::vector<GameObject*> movers;
        for (auto& o : old->objects_)
            if (!o->destroyed()) {
                // Only the root's flag counts: a persistent child under an ordinary root is freed
                // with the old scene.
                Transform* root = &o->transform();
                while (root->parent()) root = root->parent();
                if (root->gameObject().persistent()) movers.push_back(o.get());
            }
        // Must precede the loops below, which recognise what to carry over by its owner already
        // belonging to the new scene.
        for (GameObject* o : movers) next->adopt(old->release(*o));
        for (auto& t : old->timers_)
            if (t.owner && &t.owner->gameObject().scene() == next.get()) next->timers_.push_back(std::move(t)), t.owner = nullptr;
        for (auto& r : old->routines_)
            if (r.owner && &r.owner->gameObject().scene() == next.get()) next->routines_.push_back(std::move(r)), r.owner = nullptr;
        for (Component* c : old->pendingStart_)
            if (&c->gameObject().scene() == next.get()) next->pendingStart_.push_back(c);
        // The movers have left and the old scene is still alive, so a hook can read what is about
        // to die. The audio device relies on this to release the old scene's voices while
        // persistent sources play on.
        for (auto& h : engine_.sceneChangeHooks) h(*next, old.get());
        old.reset();
    } else {
        // On the first activation hooks receive a null old scene and must check for it.
        for (auto& h : engine_.sceneChangeHooks) h(*next, nullptr);
    }
    active_ = std::move(next);
    for (SceneSystem* s : active_->systems()) s->onSceneActivated();
    // Lets the awakes held since beginBuild() run, once the scene is active and its systems have
    // been told.
    active_->endBuild();
}

// ---------------------------------------------------------------- routines

void Routine::promise_type::unhandled_exception() { throw; }

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        // The handle has a single owner; left in both objects, it would be destroyed twice.
        o.h_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

// Suspending only records the wait in the promise, where the code that resumes routines can find
// it.
void WaitAwaitable::await_suspend(Routine::Handle h) noexcept { h.promise().wait = wait; }

WaitAwaitable seconds(double s) {
    Routine::Wait w;
    w.kind = Routine::Wait::Scaled;
    // The due time is absolute and fixed when seconds() is called: at time 10, seconds(2) ends at
    // 12.
    w.due = Engine::current().time().time + s;
    return {w};
}

WaitAwaitable realSeconds(double s) {
    Routine::Wait w;
    w.kind = Routine::Wait::Unscaled;
    w.due = Engine::current().time().unscaledTime + s;
    return {w};
}

WaitAwaitable nextFrame() {
    Routine::Wait w;
    w.kind = Routine::Wait::NextFrame;
    w.frame = Engine::current().time().frameCount;
    return {w};
}

WaitAwaitable until(std::function<bool()> pred) {
    Routine::Wait w;
    w.kind = Routine::Wait::Until;
    w.pred = std::move(pred);
    return {w};
}

// ---------------------------------------------------------------- random

static uint64_t splitmix(uint64_t& x) {
    // The caller's x is advanced, so successive calls give different words.
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void Random::setSeed(uint64_t seed) {
    uint64_t x = seed;
    uint64_t a = splitmix(x), b = splitmix(x);
    s_[0] = uint32_t(a);
    s_[1] = uint32_t(a >> 32);
    s_[2] = uint32_t(b);
    s_[3] = uint32_t(b >> 32);
    // An all-zero state would stay zero through every xor, shift and rotation in next().
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

// k must lie in 1..31, since a shift by 32 is undefined.
static uint32_t rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

uint32_t Random::next() {
    // The result is taken from the state before it is stirred, and the updates below depend on
    // their order.
    uint32_t result = rotl(s_[1] * 5, 7) * 9;
    uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 11);
    return result;
}

// Lemire's multiply-shift: uniform over the span without modulo bias worth noticing.
int Random::range(int lo, int hi) {
    if (lo > hi) std::swap(lo, hi);
    // Both ends are included. The 64-bit arithmetic holds the full int range, whose span is 2^32.
    uint64_t span = uint64_t(int64_t(hi) - int64_t(lo)) + 1;
    // For range(1, 6) the span is 6; a draw of 0x80000000 gives 3, so the result is 4.
    uint64_t r = (uint64_t(next()) * span) >> 32;
    return int(int64_t(lo) + int64_t(r));
}

// The top 24 bits fit a float exactly, and dividing by 2^24 - 1 makes both 0 and 1 possible.
float Random::value() { return float(next() >> 8) / 16777215.0f; }

float Random::range(float a, float b) { return a + (b - a) * value(); }

}  // namespace engine
