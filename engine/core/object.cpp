// Transforms, objects and components.
#include <algorithm>

#include "engine/core/core.h"

namespace engine {

// ---------------------------------------------------------------- transform

Mat4 Transform::localToWorld() const {
    // Nothing is cached: each call multiplies its way up to the root, so the cost grows with
    // depth.
    Mat4 local = Mat4::trs(localPos_, localRot_, localScale_);
    return parent_ ? parent_->localToWorld() * local : local;
}

// Only the parent's matrix matters here, as an object's own rotation and scale do not move its
// origin.
Vec3 Transform::position() const {
    return parent_ ? parent_->localToWorld().transformPoint(localPos_) : localPos_;
}

// Maps the world point into the parent's space. If the parent is flattened by a zero scale,
// inverseAffine yields the identity and the world value is stored as the local one.
void Transform::setPosition(Vec3 world) {
    setLocalPosition(parent_ ? parent_->localToWorld().inverseAffine().transformPoint(world) : world);
}

Quat Transform::rotation() const {
    return parent_ ? (parent_->rotation() * localRot_).normalized() : localRot_;
}

// Solves world = parent * local for local. inverse() only negates x, y and z, which is a true
// inverse because rotation() is unit length under a parent with unit rotations.
void Transform::setRotation(const Quat& world) {
    setLocalRotation(parent_ ? (parent_->rotation().inverse() * world).normalized() : world);
}

Vec3 Transform::lossyScale() const {
    return parent_ ? scale(parent_->lossyScale(), localScale_) : localScale_;
}

// Multiplying on the right turns about the object's own axes; on the left it would turn about the
// parent's.
void Transform::rotate(Vec3 eulerDeg) {
    setLocalRotation((localRot_ * Quat::euler(eulerDeg)).normalized());
}

void Transform::setParent(Transform* p, bool keepWorld) {
    if (p == parent_) return;
    for (Transform* a = p; a; a = a->parent_)
        if (a == this) return;  // refusing a cycle keeps the hierarchy a tree
    // The world pose must be read before the relinking below, since both getters go through
    // parent_. Local scale is left as it is, so the world scale can change even with keepWorld.
    Vec3 wp = position();
    Quat wr = rotation();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = p;
    if (p) p->children_.push_back(this);
    // Keeps the rule that watch() relies on: a watched transform has no unwatched ancestor.
    if (watched_ && p) p->watch();
    if (keepWorld) {
        setPosition(wp);
        setRotation(wr);
    }
    bump();
}

// Takes one path segment per level: "a/b" looks for child a, then b below it. When a match lacks
// the rest of the path, later siblings of the same name are tried. Inactive children count too.
Transform* Transform::find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->owner_.name() != head) continue;
        if (slash == std::string_view::npos) return c;
        if (Transform* t = c->find(path.substr(slash + 1))) return t;
    }
    return nullptr;
}

void Transform::watch() {
    // Every ancestor of a watched transform is watched, so the walk stops at the first mark.
    for (Transform* t = this; t && !t->watched_; t = t->parent_) t->watched_ = true;
}

uint64_t Transform::version() const {
    // Combines the versions up the chain: any ancestor's move changes it.
    uint64_t v = 0;
    // The multiplier makes the order count: versions 1 (self) and 2 (parent) give 1315423913,
    // while 2 and 1 give another value. Arithmetic wraps at 64 bits, so compare results only for
    // equality.
    for (const Transform* t = this; t; t = t->parent_) v = v * 1315423911u + t->version_;
    return v;
}

// ---------------------------------------------------------------- components

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
Scene& Component::scene() const { return owner_->scene(); }
const std::string& Component::name() const { return owner_->name(); }

void Component::setEnabled(bool e) {
    if (e == enabled_) return;
    enabled_ = e;
    // Before awake, or while the object is inactive, only the flag changes; awaken and
    // activationChanged read it later and call onEnable then.
    if (!awoken_ || !owner_->activeInHierarchy()) return;
    if (e) onEnable();
    else onDisable();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_->activeInHierarchy();
}

void Component::addTimer(const std::string& method, std::function<void()> fn, float first, float period) {
    Scene& s = scene();
    TimeState& t = s.engine().time();
    // A negative delay counts as 0. At time 10 with first = 2 and period = 0.5 the timer is due at
    // 12, then 12.5; a period of 0 fires once. The sequence number settles ties.
    s.timers_.push_back({this, method, std::move(fn), t.time + std::max(0.0f, first),
                         double(period), s.timerSeq_++});
}

// Entries are only disowned, because this may be called from a timer's own callback while
// runTimers walks the list; runTimers erases them afterwards.
void Component::cancelInvoke(const std::string& method) {
    for (auto& t : scene().timers_)
        if (t.owner == this && t.method == method) t.owner = nullptr;
}

void Component::cancelInvoke() {
    for (auto& t : scene().timers_)
        if (t.owner == this) t.owner = nullptr;
}

// A one-shot timer is disowned before its call, so it no longer counts as invoking inside its own
// callback.
bool Component::isInvoking(const std::string& method) const {
    for (auto& t : owner_->scene().timers_)
        if (t.owner == this && t.method == method) return true;
    return false;
}

void Component::startRoutine(Routine r, bool immediately) {
    if (r.done()) return;
    Scene& s = scene();
    // Runs the body up to its first wait; a routine that finishes there is never stored.
    if (immediately) {
        r.handle().resume();
        if (r.done()) return;
    }
    s.routines_.push_back({this, std::move(r)});
}

void Component::stopAllRoutines() {
    // Disowning leaves the coroutine frame alive until runRoutines sweeps the list, so a stored
    // routine can stop its own component's routines while running.
    for (auto& r : scene().routines_)
        if (r.owner == this) r.owner = nullptr;
}

// ---------------------------------------------------------------- objects

static uint32_t g_nextObjectId = 1;

GameObject::GameObject(Scene& scene, std::string name)
    : name_(std::move(name)), scene_(&scene), id_(g_nextObjectId++), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject().active_) return false;
    return true;
}

void GameObject::setActive(bool a) {
    if (a == active_) return;
    // Under an inactive ancestor the effective state does not change, so no hooks are due. The
    // flag is set before the call because awaken checks activeInHierarchy().
    bool parentActive = !transform_.parent() || transform_.parent()->gameObject().activeInHierarchy();
    active_ = a;
    if (parentActive) scene_->activationChanged(*this, a);
}

void GameObject::attach(std::unique_ptr<Component> c, uint8_t hooks) {
    // Owner and hooks must be in place before componentAdded, which may run awake at once.
    c->owner_ = this;
    c->hooks_ = hooks;
    // The scene's phase lists go stale only when the object gains a hook kind it did not have.
    if ((hooks_ | hooks) != hooks_) scene_->hookedStale_ = true;
    hooks_ |= hooks;
    Component& ref = *c;
    components_.push_back(std::move(c));
    scene_->componentAdded(ref);
}

void GameObject::dontDestroyOnLoad() {
    // Only roots survive on their own; a child goes with its root.
    Transform* root = &transform_;
    while (root->parent()) root = root->parent();
    root->gameObject().persistent_ = true;
}

}  // namespace engine
