// The scene's Bullet world: its lifetime, the entries for bodies and colliders, and the fixed
// step with its write-back. Building and moving the Bullet objects of an entry is in
// PhysicsWorld_bodies.cpp, contacts in PhysicsWorld_contacts.cpp, queries in
// PhysicsWorld_queries.cpp.
#include <algorithm>
#include <cmath>

#include "engine/physics/physics_internal.h"

namespace engine {

namespace {

constexpr float kMinMass = 1e-4f;          // kg

// Below this many leaves Bullet's top-down tree build pairs leaves bottom-up, which costs the
// cube of their count.
constexpr int kTopDownLeafGroup = 8;

// Bullet's damping multiplies velocity by (1 - d)^dt; d = 1 - e^-k makes that e^(-k dt), the
// exact solution of dv/dt = -k v over the step.
float dampingFor(float perSecond) {
    if (!(perSecond > 0)) return 0;
    return 1.0f - std::exp(-perSecond);
}

btVector3 axisFactors(unsigned flags, unsigned fx, unsigned fy, unsigned fz) {
    return {flags & fx ? 0.0f : 1.0f, flags & fy ? 0.0f : 1.0f, flags & fz ? 0.0f : 1.0f};
}

}  // namespace

// ---------------------------------------------------------------- world lifetime

PhysicsWorld::Impl::Impl(Scene& s) : scene(s) {
    world.setGravity(toBt(gravity));
    // Static colliders only move through move(), which refreshes their bounds itself; they
    // sleep (staticSleeps), so a step spends nothing on them.
    world.setForceUpdateAllAabbs(false);
    // A moving proxy's leaf reaches half its size ahead along its motion, so a car at speed is
    // re-inserted (and checked against the static tree) about every other step, not every step.
    // Pairs only start earlier; contacts still come from the narrow phase alone.
    broadphase.setVelocityPrediction(0.5f);
}

PhysicsWorld::Impl::~Impl() {
    token.reset();
    for (auto& e : entries) {
        if (e->slotInWorld) world.removeCollisionObject(e->slotObject());
        if (e->meshInWorld)
            for (auto& m : e->meshObjects) world.removeCollisionObject(m.get());
        e->slotInWorld = e->meshInWorld = false;
    }
}

PhysicsWorld::PhysicsWorld(Scene& scene) : impl_(std::make_unique<Impl>(scene)) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& linkWorld(Component& c, PhysicsLink& link) {
    PhysicsWorld& w = c.scene().system<PhysicsWorld>();
    link.world = &w;
    link.token = w.impl().token;
    return w;
}

// ---------------------------------------------------------------- entries

PhysicsEntry* PhysicsWorld::Impl::find(const GameObject& obj) const {
    auto it = byObject.find(&obj);
    return it == byObject.end() ? nullptr : it->second;
}

PhysicsEntry& PhysicsWorld::Impl::entryFor(GameObject& obj) {
    if (PhysicsEntry* e = find(obj)) return *e;
    auto e = std::make_unique<PhysicsEntry>();
    e->object = &obj;
    e->serial = nextSerial++;
    PhysicsEntry& ref = *e;
    entries.push_back(std::move(e));
    byObject[&obj] = &ref;
    listsStale = true;
    return ref;
}

void PhysicsWorld::Impl::removeEntry(PhysicsEntry& e) {
    if (e.slotInWorld) world.removeCollisionObject(e.slotObject());
    if (e.meshInWorld)
        for (auto& m : e.meshObjects) world.removeCollisionObject(m.get());
    e.slotInWorld = e.meshInWorld = false;
    byObject.erase(e.object);
    ++removals;
    listsStale = true;
    bodyQuadsStale = true;
    staticTreeStale = true;
    std::erase_if(entries, [&](const std::unique_ptr<PhysicsEntry>& p) { return p.get() == &e; });
}

void PhysicsWorld::Impl::refreshLists() {
    bodies.clear();
    statics.clear();
    for (auto& p : entries) {
        p->listedAsBody = p->body != nullptr;
        (p->listedAsBody ? bodies : statics).push_back(p.get());
    }
    listsStale = false;
    bodyQuadsStale = true;
    staticsSynced = staticsMoved = ~0ull;  // a new list is looked at in full once
    staticTreeStale = true;
}

// With the same 0.1 mm of slack as StaticBounds, so a grazing segment reaches the exact test.
void PhysicsWorld::Impl::refreshBounds(PhysicsEntry& e) {
    bodyQuadsStale = true;
    if (!e.rigid) return;
    e.slotShape->getAabb(e.rigid->getWorldTransform(), e.slotMin, e.slotMax);
    e.slotMin -= btVector3(1e-4f, 1e-4f, 1e-4f);
    e.slotMax += btVector3(1e-4f, 1e-4f, 1e-4f);
}

void PhysicsWorld::Impl::refreshStaticTree() {
    if (listsStale) refreshLists();
    staticTree.clear();
    for (PhysicsEntry* e : statics) {
        if (e->slotInWorld && e->fixed) staticTree.add(e->fixed.get());
        if (e->meshInWorld)
            for (auto& m : e->meshObjects) staticTree.add(m.get());
    }
    staticTree.build();
    staticTreeStale = false;
    staticMoves.clear();
}

void PhysicsWorld::Impl::refreshBodyQuads() {
    bodyQuads.clear();
    int lane = 4;
    for (size_t i = 0; i < bodies.size(); ++i) {
        const PhysicsEntry& e = *bodies[i];
        if (!e.slotInWorld) continue;
        if (lane == 4) {
            bodyQuads.push_back({});
            lane = 0;
        }
        bodyQuads.back().set(lane++, e.slotMin, e.slotMax, int(i), true);
    }
    bodyQuadsStale = false;
}

// Moved static objects reach the tree at the next query; anything else rebuilds it.
void PhysicsWorld::Impl::updateStaticTree() {
    if (listsStale) refreshLists();
    if (staticTreeStale) refreshStaticTree();
    if (staticMoves.empty()) return;
    if (!staticTree.moved(staticMoves)) refreshStaticTree();
    staticMoves.clear();
}

void PhysicsWorld::Impl::dropIfEmpty(PhysicsEntry& e) {
    if (!e.body && e.boxes.empty() && !e.mesh) removeEntry(e);
}

void PhysicsWorld::onObjectDestroyed(GameObject& obj) {
    std::erase_if(impl_->pending, [&](const PendingContact& c) { return c.a == &obj || c.b == &obj; });
    if (PhysicsEntry* e = impl_->find(obj)) impl_->removeEntry(*e);
}

// ---------------------------------------------------------------- stepping

void PhysicsWorld::Impl::applyBodySettings(PhysicsEntry& e) {
    Rigidbody& rb = *e.body;
    btRigidBody& body = *e.rigid;
    if (rb.isKinematic) {
        if (e.appliedMass != 0) {
            body.setMassProps(0, btVector3(0, 0, 0));
            // setMassProps(0) marks the body static; a kinematic body is not.
            body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
            e.appliedMass = 0;
        }
    } else {
        float mass = std::isfinite(rb.mass) ? std::max(rb.mass, kMinMass) : 1.0f;
        if (mass != e.appliedMass) {
            btVector3 inertia(mass / 6, mass / 6, mass / 6);  // a unit cube when there is no collider
            if (e.slotShape && e.slotShape != &e.emptyShape) e.slotShape->calculateLocalInertia(mass, inertia);
            body.setMassProps(mass, inertia);
            body.updateInertiaTensor();
            e.appliedMass = mass;
        }
    }
    body.setDamping(dampingFor(rb.drag), dampingFor(rb.angularDrag));
    body.setFriction(rb.friction);
    body.setGravity(rb.useGravity ? toBt(gravity) : btVector3(0, 0, 0));
    const unsigned c = rb.constraints;
    body.setLinearFactor(axisFactors(c, FreezePositionX, FreezePositionY, FreezePositionZ));
    body.setAngularFactor(axisFactors(c, FreezeRotationX, FreezeRotationY, FreezeRotationZ));
    applyContinuousCollision(e);
}

// Bullet sweeps a sphere inside the body whenever it moves more than the threshold in a step;
// a sphere of under half the body's smallest extent keeps resting contacts untouched.
void PhysicsWorld::Impl::applyContinuousCollision(PhysicsEntry& e) {
    btRigidBody& body = *e.rigid;
    float radius = 0;
    if (e.body->continuousCollision && e.slotShape && e.slotShape != &e.emptyShape) {
        btVector3 lo, hi;
        e.slotShape->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 size = hi - lo;
        radius = 0.4f * std::min({size.x(), size.y(), size.z()});
    }
    body.setCcdMotionThreshold(radius);
    body.setCcdSweptSphereRadius(radius);
}

void PhysicsWorld::Impl::applyForces(PhysicsEntry& e, float dt) {
    RigidbodyForces& p = e.body->impl()->pending;
    btRigidBody& body = *e.rigid;
    if (!e.body->isKinematic) {
        const float m = e.appliedMass;
        Vec3 f = p.force + p.acceleration * m;
        Vec3 j = p.impulse + p.velocityChange * m;
        const float c = e.body->dragQuadratic;
        const Vec3 v = fromBt(body.getLinearVelocity());
        const float speed = v.length();
        if (c > 0 && speed > 0) {
            // -c |v| v, capped so one step can at most stop the body, never reverse it.
            float mag = c * speed * speed;
            mag = std::min(mag, m * speed / dt);
            f -= v * (mag / speed);
        }
        if (f != Vec3{}) body.applyCentralForce(toBt(f));
        if (j != Vec3{}) body.applyCentralImpulse(toBt(j));
        if ((p.force != Vec3{} || p.acceleration != Vec3{} || j != Vec3{}) && e.sleeping) {
            e.sleeping = false;
            body.forceActivationState(DISABLE_DEACTIVATION);
        }
    }
    p = {};
}

void PhysicsWorld::Impl::writeBack(PhysicsEntry& e) {
    if (!e.rigid || !e.slotInWorld || e.body->isKinematic) return;
    refreshBounds(e);
    const btTransform& t = e.rigid->getWorldTransform();
    const Quat rot = fromBt(t.getRotation());
    const Vec3 pos = fromBt(t.getOrigin()) - rot * e.com;
    Transform& tr = e.object->transform();
    tr.setRotation(rot);
    tr.setPosition(pos);
    e.version = tr.version();
}

void PhysicsWorld::fixedStep(double dt) {
    Impl& w = *impl_;
    w.syncAll();
    if (w.listsStale) w.refreshLists();
    const float step = float(dt);
    for (size_t i = 0; i < w.bodies.size(); ++i) {
        PhysicsEntry& e = *w.bodies[i];
        if (!e.rigid) continue;
        if (!e.slotInWorld) {
            e.body->impl()->pending = {};
            continue;
        }
        w.applyBodySettings(e);
        if (e.sleeping && e.rigid->getActivationState() != ISLAND_SLEEPING) {
            e.sleeping = false;  // woken by a contact
            e.rigid->forceActivationState(DISABLE_DEACTIVATION);
        }
        e.preStepVelocity = fromBt(e.rigid->getLinearVelocity());
        w.applyForces(e, step);
    }
    // Exactly one internal step of dt; no interpolation, no catching up.
    w.world.stepSimulation(step, 0, step);
    w.settleStaticProxies();
    for (size_t i = 0; i < w.bodies.size(); ++i) w.writeBack(*w.bodies[i]);
    w.collectContacts();
    ++steps_;
}

// Bullet's broadphase keeps proxies that stopped moving in a tree of their own. It inserts them
// one by one and then improves the whole tree by a few rotations a step for a hundred steps or
// so, every time any proxy settles. Here the rotations are skipped; instead, once a quarter of
// the static proxies have been inserted since, one top-down rebuild balances the tree again, so
// pair finding and swept tests walk few nodes.
void PhysicsWorld::Impl::settleStaticProxies() {
    if (broadphase.m_fixedleft == 0) return;
    broadphase.m_fixedleft = 0;
    if (staticProxyMoves * 4 < uint64_t(broadphase.m_sets[1].m_leaves)) return;
    broadphase.m_sets[1].optimizeTopDown(kTopDownLeafGroup);
    staticProxyMoves = 0;
}

}  // namespace engine
