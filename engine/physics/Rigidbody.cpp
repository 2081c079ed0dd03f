// Rigidbody: the component face of a Bullet rigid body. The world owns the Bullet object; this
// component registers its object with the world (at awake, or at the first call that needs the
// body) and forwards reads and writes to it.
#include <cmath>

#include "engine/physics/physics_internal.h"

namespace engine {

namespace {

// The body's entry, registering the object first when needed. Null only without a world.
PhysicsEntry* bodyEntry(const Rigidbody& rbc) {
    auto& rb = const_cast<Rigidbody&>(rbc);
    Rigidbody::Impl& impl = *rb.impl();
    PhysicsWorld* w = impl.link.get();
    if (!w) {
        w = &linkWorld(rb, impl.link);
        impl.entry = nullptr;  // from a world gone since
    }
    const bool cached = impl.entry && impl.entrySeen == w->impl().removals;
    PhysicsEntry* e = cached ? impl.entry : w->impl().find(rb.gameObject());
    if (!e || e->body != &rb) {
        e = &w->impl().entryFor(rb.gameObject());
        if (e->body != &rb) {
            e->body = &rb;
            w->impl().rebuild(*e);
        }
    }
    impl.entry = e;
    impl.entrySeen = w->impl().removals;
    // The transform may have been moved since the last step: read the body where it now is.
    if (e->object->transform().version() != e->version) w->impl().move(*e);
    return e;
}

btRigidBody* bullet(const Rigidbody& rb) {
    PhysicsEntry* e = bodyEntry(rb);
    return e ? e->rigid.get() : nullptr;
}

Vec3 keepFree(unsigned c, Vec3 v) {
    if (c & FreezePositionX) v.x = 0;
    if (c & FreezePositionY) v.y = 0;
    if (c & FreezePositionZ) v.z = 0;
    return v;
}

Vec3 keepFreeAngular(unsigned c, Vec3 w) {
    if (c & FreezeRotationX) w.x = 0;
    if (c & FreezeRotationY) w.y = 0;
    if (c & FreezeRotationZ) w.z = 0;
    return w;
}

}  // namespace

Rigidbody::Rigidbody() : impl_(std::make_unique<Impl>()) {}

// The object is going away with this component: drop its whole entry without reading it.
Rigidbody::~Rigidbody() {
    if (PhysicsWorld* w = impl_->link.get())
        if (PhysicsEntry* e = w->impl().find(gameObject())) w->impl().removeEntry(*e);
}

void Rigidbody::inspect(Inspector& in) const {
    in.field("mass", mass);
    in.field("drag", drag);
    in.field("dragQuadratic", dragQuadratic);
    in.field("angularDrag", angularDrag);
    in.field("useGravity", useGravity);
    in.field("isKinematic", isKinematic);
    in.field("velocity", velocity());
}

void Rigidbody::awake() { bodyEntry(*this); }

void Rigidbody::onDestroy() {
    PhysicsWorld* w = impl_->link.get();
    if (!w) return;
    PhysicsEntry* e = w->impl().find(gameObject());
    if (!e || e->body != this) return;
    e->body = nullptr;
    w->impl().rebuild(*e);
    w->impl().dropIfEmpty(*e);
}

void Rigidbody::onEnable() {
    if (PhysicsWorld* w = impl_->link.get())
        if (PhysicsEntry* e = w->impl().find(gameObject())) w->impl().sync(*e);
}

void Rigidbody::onDisable() { onEnable(); }

Vec3 Rigidbody::velocity() const {
    btRigidBody* b = bullet(*this);
    return b ? fromBt(b->getLinearVelocity()) : Vec3{};
}

void Rigidbody::setVelocity(Vec3 v) {
    if (btRigidBody* b = bullet(*this)) {
        b->setLinearVelocity(toBt(keepFree(constraints, v)));
        wakeUp();
    }
}

Vec3 Rigidbody::angularVelocity() const {
    btRigidBody* b = bullet(*this);
    return b ? fromBt(b->getAngularVelocity()) : Vec3{};
}

void Rigidbody::setAngularVelocity(Vec3 w) {
    if (btRigidBody* b = bullet(*this)) {
        b->setAngularVelocity(toBt(keepFreeAngular(constraints, w)));
        wakeUp();
    }
}

void Rigidbody::addForce(Vec3 f, ForceMode mode) {
    if (!std::isfinite(f.x) || !std::isfinite(f.y) || !std::isfinite(f.z)) return;
    RigidbodyForces& p = impl_->pending;
    switch (mode) {
        case ForceMode::Force: p.force += f; break;
        case ForceMode::Acceleration: p.acceleration += f; break;
        case ForceMode::Impulse: p.impulse += f; break;
        case ForceMode::VelocityChange: p.velocityChange += f; break;
    }
}

void Rigidbody::addRelativeForce(Vec3 f, ForceMode mode) { addForce(rotation() * f, mode); }

Vec3 Rigidbody::position() const {
    PhysicsEntry* e = bodyEntry(*this);
    if (!e || !e->rigid) return transform().position();
    const btTransform& t = e->rigid->getWorldTransform();
    return fromBt(t.getOrigin()) - fromBt(t.getRotation()) * e->com;
}

Quat Rigidbody::rotation() const {
    btRigidBody* b = bullet(*this);
    return b ? fromBt(b->getWorldTransform().getRotation()) : transform().rotation();
}

void Rigidbody::teleport(Vec3 position) { teleport(position, rotation()); }

void Rigidbody::teleport(Vec3 position, const Quat& rotation) {
    PhysicsEntry* e = bodyEntry(*this);
    if (!e || !e->rigid) return;
    impl_->link.get()->impl().setBodyPose(*e, position, rotation.normalized(), true);
}

void Rigidbody::sleep() {
    PhysicsEntry* e = bodyEntry(*this);
    if (!e || !e->rigid) return;
    e->rigid->setLinearVelocity(btVector3(0, 0, 0));
    e->rigid->setAngularVelocity(btVector3(0, 0, 0));
    e->rigid->forceActivationState(ISLAND_SLEEPING);
    e->sleeping = true;
}

void Rigidbody::wakeUp() {
    PhysicsEntry* e = bodyEntry(*this);
    if (!e || !e->rigid) return;
    e->rigid->forceActivationState(DISABLE_DEACTIVATION);
    e->sleeping = false;
}

}  // namespace engine
