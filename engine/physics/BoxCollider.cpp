// BoxCollider: one box of its object's shape. With a Rigidbody on the object it is part of that
// body's compound; otherwise it is part of the object's static compound, which follows the
// object's transform.
#include <cmath>

#include "engine/physics/physics_internal.h"

namespace engine {

namespace {

void attachBox(BoxCollider& b) {
    PhysicsLink& link = b.impl()->link;
    PhysicsWorld* w = link.get();
    if (!w) w = &linkWorld(b, link);
    PhysicsEntry& e = w->impl().entryFor(b.gameObject());
    if (std::find(e.boxes.begin(), e.boxes.end(), &b) == e.boxes.end()) e.boxes.push_back(&b);
    w->impl().rebuild(e);
}

// Rebuilds the entry at once when the box is registered; before that the values wait for awake.
void rebuildBox(BoxCollider& b) {
    PhysicsWorld* w = b.impl()->link.get();
    if (!w) return;
    if (PhysicsEntry* e = w->impl().find(b.gameObject())) w->impl().rebuild(*e);
}

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

BoxCollider::BoxCollider() : impl_(std::make_unique<Impl>()) {}

BoxCollider::~BoxCollider() {
    if (PhysicsWorld* w = impl_->link.get())
        if (PhysicsEntry* e = w->impl().find(gameObject())) w->impl().removeEntry(*e);
}

void BoxCollider::awake() { attachBox(*this); }

void BoxCollider::onDestroy() {
    PhysicsWorld* w = impl_->link.get();
    if (!w) return;
    PhysicsEntry* e = w->impl().find(gameObject());
    if (!e) return;
    std::erase(e->boxes, this);
    w->impl().rebuild(*e);
    w->impl().dropIfEmpty(*e);
}

void BoxCollider::onEnable() {
    if (PhysicsWorld* w = impl_->link.get())
        if (PhysicsEntry* e = w->impl().find(gameObject())) w->impl().sync(*e);
}

void BoxCollider::onDisable() { onEnable(); }

void BoxCollider::setCenter(Vec3 c) {
    if (!finite(c)) return;
    center_ = c;
    rebuildBox(*this);
}

void BoxCollider::setSize(Vec3 s) {
    if (!finite(s)) return;
    size_ = s;
    rebuildBox(*this);
}

}  // namespace engine
