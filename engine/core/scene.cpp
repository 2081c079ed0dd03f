// Scenes: object ownership, the lifecycle hooks, timers and routines of one scene.
#include <algorithm>

#include "engine/core/core.h"

namespace engine {

Scene::Scene(Engine& engine, int buildIndex, std::string name)
    : engine_(engine), buildIndex_(buildIndex), name_(std::move(name)) {}

// Teardown: every component hears onDestroy while the scene's systems still exist, then the
// objects go, then the systems.
Scene::~Scene() {
    for (auto& o : objects_)
        for (auto& c : o->components_)
            if (c->awoken_ && !c->destroyed_) {
                c->destroyed_ = true;
                c->onDestroy();
            }
    // Routines and timers go before the objects, so coroutine locals and stored callbacks are
    // released while the components they may refer to still exist.
    routines_.clear();
    timers_.clear();
    objects_.clear();
    bySlot_.clear();
    systemOrder_.clear();
    systems_.clear();
}

// One counter serves all scenes and each call uses up a number, so a caller has to keep the slot
// it was given.
size_t Scene::nextSystemSlot() {
    static size_t next = 0;
    return next++;
}

// The object is owned through a pointer, so the returned reference stays valid when objects_
// grows. It keeps its default local pose under the parent, as keepWorld is false.
GameObject& Scene::create(std::string name, Transform* parent) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *obj;
    objects_.push_back(std::move(obj));
    if (parent) ref.transform().setParent(parent, false);
    return ref;
}

// Components attached inside fn have their awake held back until endBuild, so awake sees the
// finished object tree and not a half-built one.
GameObject& Scene::instantiate(const std::function<GameObject&(Scene&)>& fn) {
    beginBuild();
    GameObject& root = fn(*this);
    endBuild();
    return root;
}

void Scene::endBuild() {
    // Only the outermost build releases the awakes; nested ones just lower the count.
    if (--buildDepth_ > 0) return;
    buildDepth_ = 0;
    if (engine_.scene() != this) {  // still loading: awakes wait for activation
        // Restoring the count lets a later endBuild, made once this scene is current, release the
        // waiting awakes.
        ++buildDepth_;
        return;
    }
    // The list is moved out first because an awake may itself build objects and fill pendingAwake_
    // during the loop.
    auto pending = std::move(pendingAwake_);
    pendingAwake_.clear();
    for (Component* c : pending)
        if (!c->destroyed_ && !c->awoken_) awaken(*c);
}

void Scene::listsAdd(Component& c) {
    for (auto& [type, list] : lists_) list->add(c);
}

void Scene::listsRemove(const GameObject& o) {
    for (auto& [type, list] : lists_) list->remove(o);
}

void Scene::componentAdded(Component& c) {
    // Listed before awake runs, so the component can already be found through the lists from its
    // own awake.
    listsAdd(c);
    if (building() || engine_.scene() != this) pendingAwake_.push_back(&c);
    else awaken(c);
}

// awake runs once, when the component's object is first active in the hierarchy.
void Scene::awaken(Component& c) {
    if (!c.owner_->activeInHierarchy()) return;  // runs when the object is first activated
    // Set before the call, so an activation change made inside awake does not run awake a second
    // time.
    c.awoken_ = true;
    c.awake();
    if (c.destroyed_) return;
    if (c.enabled_) c.onEnable();
    // start is left to runStarts, and waits there until the component is both active and enabled.
    pendingStart_.push_back(&c);
}

void Scene::activationChanged(GameObject& obj, bool nowActive) {
    // During a build or before the scene is current no hooks run; endBuild looks at the activity
    // of the waiting components instead.
    if (building() || engine_.scene() != this) return;
    // Walks by index and re-reads the size, since a hook may add components and move the vector's
    // storage.
    for (size_t i = 0; i < obj.components_.size(); ++i) {
        Component* c = obj.components_[i].get();
        if (c->destroyed_) continue;
        if (!c->awoken_) {
            if (nowActive) awaken(*c);
            continue;
        }
        if (!c->enabled_) continue;
        if (nowActive) c->onEnable();
        else c->onDisable();
    }
    // A child switched off by its own flag stays inactive whatever its parent does, so its whole
    // branch is skipped.
    for (Transform* ch : obj.transform().children())
        if (ch->gameObject().active_) activationChanged(ch->gameObject(), nowActive);
}

static void markDestroyed(GameObject& o, std::vector<GameObject*>& out) {
    // An object already marked had its subtree marked with it, so stopping here keeps duplicates
    // out of toDestroy_.
    if (o.destroyed()) return;
    out.push_back(&o);
    for (Transform* ch : o.transform().children()) markDestroyed(ch->gameObject(), out);
}

// Only marks the object and its descendants and takes them out of the lists. onDestroy and the
// freeing wait for flushDestroyed, so pointers held by running code stay valid until then.
void Scene::destroy(GameObject& obj) {
    std::vector<GameObject*> all;
    markDestroyed(obj, all);
    for (GameObject* o : all) {
        o->destroyed_ = true;
        toDestroy_.push_back(o);
        if (!lists_.empty()) listsRemove(*o);  // a destroyed object is found by no one
    }
}

void Scene::flushDestroyed() {
    if (toDestroy_.empty()) return;
    auto doomed = std::move(toDestroy_);
    toDestroy_.clear();
    for (GameObject* o : doomed) {
        for (auto& c : o->components_) {
            if (c->awoken_ && !c->destroyed_) {
                c->destroyed_ = true;
                c->onDestroy();
            }
            // Components that never awoke get no onDestroy, but still need the mark for the purges
            // below.
            c->destroyed_ = true;
            for (auto& t : timers_)
                if (t.owner == c.get()) t.owner = nullptr;
            for (auto& r : routines_)
                if (r.owner == c.get()) r.owner = nullptr;
        }
        for (SceneSystem* s : systemOrder_) s->onObjectDestroyed(*o);
    }
    for (GameObject* o : doomed) {
        Transform& t = o->transform();
        // Only the top of a doomed branch has a surviving parent. Detaching it keeps that parent's
        // child list free of a dangling pointer.
        if (t.parent() && !t.parent()->gameObject().destroyed()) t.setParent(nullptr);
    }
    // Both pending lists must be purged before the objects are erased, because the test reads the
    // components themselves.
    std::erase_if(pendingStart_, [](Component* c) { return c->destroyed_; });
    std::erase_if(pendingAwake_, [](Component* c) { return c->destroyed_; });
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroyed_; });
    // The phase lists hold plain pointers to the erased objects and must be rebuilt before the
    // next phase.
    hookedStale_ = true;
}

// The first segment may match an object at any depth, not just a root; the rest is looked up below
// it. Both the match and the final result must be active in the hierarchy.
GameObject* Scene::find(std::string_view name) const {
    size_t slash = name.find('/');
    std::string_view head = name.substr(0, slash);
    for (auto& o : objects_) {
        if (o->destroyed_ || o->name_ != head || !o->activeInHierarchy()) continue;
        if (slash == std::string_view::npos) return o.get();
        if (Transform* t = o->transform().find(name.substr(slash + 1)))
            if (t->gameObject().activeInHierarchy()) return &t->gameObject();
    }
    return nullptr;
}

// Compares the whole name, so a slash is not treated as a path here.
GameObject* Scene::findIncludingInactive(std::string_view name) const {
    for (auto& o : objects_)
        if (!o->destroyed_ && o->name_ == name) return o.get();
    return nullptr;
}

GameObject* Scene::findWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (!o->destroyed_ && o->tag_ == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->destroyed_ && o->tag_ == tag && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

// Visits every live, started, active and enabled component; objects or components added during
// the walk wait for the next phase.
template <class F>
void Scene::forEachLive(uint8_t hook, F&& f) {
    // A phase run from inside another must not rebuild the lists, as the outer loop is still
    // walking one of them.
    if (hookedStale_ && phaseDepth_ == 0) refreshHooked();
    const std::vector<GameObject*>& list = hooked_[hook == Component::kUpdate ? 0 : hook == Component::kLateUpdate ? 1 : 2];
    struct Depth {
        int& d;
        explicit Depth(int& v) : d(v) { ++d; }
        ~Depth() { --d; }
    } depth(phaseDepth_);
    // Objects made during the phase wait for the next one (their components have not started).
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        GameObject* o = list[i];
        if (o->destroyed_ || !o->activeInHierarchy()) continue;
        size_t m = o->components_.size();
        for (size_t j = 0; j < m && j < o->components_.size(); ++j) {
            Component* c = o->components_[j].get();
            // The object's hook bits are the union of its components' bits, so each component is
            // tested again. An object with one update and one lateUpdate component sits in two
            // lists, and this picks the right component in each.
            if ((c->hooks_ & hook) && c->started_ && c->enabled_ && !c->destroyed_) f(*c);
        }
    }
}

void Scene::refreshHooked() {
    for (auto& l : hooked_) l.clear();
    // Following objects_ makes every phase visit objects in the order they were added to the
    // scene.
    for (auto& o : objects_) {
        if (o->hooks_ & Component::kUpdate) hooked_[0].push_back(o.get());
        if (o->hooks_ & Component::kLateUpdate) hooked_[1].push_back(o.get());
        if (o->hooks_ & Component::kFixedUpdate) hooked_[2].push_back(o.get());
    }
    hookedStale_ = false;
}

void Scene::runStarts() {
    if (pendingStart_.empty()) return;
    // Components awoken by a start() go into the fresh list and wait for the next call.
    auto batch = std::move(pendingStart_);
    pendingStart_.clear();
    std::vector<Component*> later;
    for (Component* c : batch) {
        if (c->destroyed_ || c->started_) continue;
        if (!c->isActiveAndEnabled()) {
            later.push_back(c);
            continue;
        }
        c->started_ = true;
        c->start();
    }
    // Those still waiting go ahead of the new ones to keep their order: if B was disabled and C's
    // start made D, the list becomes B, D.
    pendingStart_.insert(pendingStart_.begin(), later.begin(), later.end());
}

void Scene::runFixedUpdate() { forEachLive(Component::kFixedUpdate, [](Component& c) { c.fixedUpdate(); }); }
void Scene::runUpdate() { forEachLive(Component::kUpdate, [](Component& c) { c.update(); }); }
void Scene::runLateUpdate() { forEachLive(Component::kLateUpdate, [](Component& c) { c.lateUpdate(); }); }

// Fires every due timer in order of due time (then registration). A timer is re-armed or
// cleared before its call, so the call may cancel or register timers freely.
void Scene::runTimers() {
    // The small margin lets a timer fire on time when rounding leaves the clock just short of its
    // due time.
    const double now = engine_.time().time + 1e-9;
    // Each pass searches again from scratch, since a callback may add or cancel timers. The cap
    // ends the call even if a tiny period keeps a timer due.
    for (int guard = 0; guard < 100000; ++guard) {
        Timer* next = nullptr;
        for (auto& t : timers_)
            if (t.owner && t.due <= now && (!next || t.due < next->due || (t.due == next->due && t.seq < next->seq)))
                next = &t;
        if (!next) break;
        Component* owner = next->owner;
        // Disabling the component alone does not stop its timers; only the object's activity or
        // destruction does.
        if (owner->destroyed_ || !owner->owner_->activeInHierarchy()) {
            next->owner = nullptr;  // a timer dies with its object's activity, as routines do
            continue;
        }
        // Copied because the call may add timers and move the storage that next points into.
        std::function<void()> fn = next->fn;
        if (next->period > 0) {
            // Advances from the due time, not from now, so lateness does not add up. With due 12,
            // period 0.5 and now 13.2 it fires for 12, 12.5 and 13, then waits for 13.5.
            next->due += next->period;
            next->seq = timerSeq_++;
        } else {
            next->owner = nullptr;
        }
        fn();
    }
    std::erase_if(timers_, [](const Timer& t) { return t.owner == nullptr; });
}

void Scene::runRoutines() {
    const TimeState& t = engine_.time();
    // The count is fixed up front, so routines started during this pass first run here in the next
    // one.
    size_t n = routines_.size();
    for (size_t i = 0; i < n && i < routines_.size(); ++i) {
        RoutineSlot& slot = routines_[i];
        if (!slot.owner || slot.routine.done()) {
            slot.owner = nullptr;
            continue;
        }
        if (slot.owner->destroyed_ || !slot.owner->owner_->activeInHierarchy()) {
            slot.owner = nullptr;  // deactivating an object stops its routines
            continue;
        }
        Routine::Wait& w = slot.routine.handle().promise().wait;
        bool ready = false;
        switch (w.kind) {
            case Routine::Wait::None: ready = true; break;
            // A wait begun in frame 7 is ready from frame 8, so a routine cannot resume twice in
            // one frame through this wait.
            case Routine::Wait::NextFrame: ready = t.frameCount > w.frame; break;
            case Routine::Wait::Scaled: ready = t.time + 1e-9 >= w.due; break;
            case Routine::Wait::Unscaled: ready = t.unscaledTime + 1e-9 >= w.due; break;
            case Routine::Wait::Until: ready = !w.pred || w.pred(); break;
        }
        if (!ready) continue;
        // Cleared before resuming, because the body may record its next wait in the same promise
        // and clearing afterwards would wipe it.
        w = {};
        Routine::Handle h = routines_[i].routine.handle();
        h.resume();  // may push new routines (vector may reallocate): re-index after
        if (h.done()) routines_[i].owner = nullptr;
    }
    std::erase_if(routines_, [](const RoutineSlot& s) { return s.owner == nullptr; });
}

// Takes over a single object; children are separate entries in objects_ and need their own release
// and adopt.
void Scene::adopt(std::unique_ptr<GameObject> obj) {
    obj->scene_ = this;
    for (auto& c : obj->components_) listsAdd(*c);
    objects_.push_back(std::move(obj));
    hookedStale_ = true;
}

// Hands ownership to the caller, or returns null when the object is not in this scene. The lists
// are cleaned while the object is still owned here.
std::unique_ptr<GameObject> Scene::release(GameObject& obj) {
    for (auto it = objects_.begin(); it != objects_.end(); ++it)
        if (it->get() == &obj) {
            listsRemove(obj);
            auto out = std::move(*it);
            objects_.erase(it);
            hookedStale_ = true;
            return out;
        }
    return nullptr;
}

}  // namespace engine
