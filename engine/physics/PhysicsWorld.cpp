// The scene's Bullet world: entries for bodies and colliders, the fixed step, write-back,
// contacts and queries.
#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/physics/physics_internal.h"

namespace engine {

namespace {

constexpr float kMinHalfExtent = 0.0005f;  // m; Bullet boxes need a positive size
constexpr float kMinMass = 1e-4f;          // kg

// A static collider asleep is skipped by the step's bounds pass (a dynamic body still meets it:
// Bullet tests a pair unless both sides sleep); move() refreshes its bounds when it moves.
void staticSleeps(btCollisionObject& o) { o.forceActivationState(ISLAND_SLEEPING); }
constexpr float kMaxRayLength = 1e5f;      // m; longer rays lose float precision
// Below this many leaves Bullet's top-down tree build pairs leaves bottom-up, which costs the
// cube of their count.
constexpr int kTopDownLeafGroup = 8;

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool usable(const BoxCollider* b) { return b->enabled() && !b->isTrigger; }

bool meshUsable(const PhysicsEntry& e) {
    return e.mesh && !e.body && e.mesh->enabled() && !e.mesh->impl()->parts.empty();
}

Vec3 absVec(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Bullet's damping multiplies velocity by (1 - d)^dt; d = 1 - e^-k makes that e^(-k dt), the
// exact solution of dv/dt = -k v over the step.
float dampingFor(float perSecond) {
    if (!(perSecond > 0)) return 0;
    return 1.0f - std::exp(-perSecond);
}

btVector3 axisFactors(unsigned flags, unsigned fx, unsigned fy, unsigned fz) {
    return {flags & fx ? 0.0f : 1.0f, flags & fy ? 0.0f : 1.0f, flags & fz ? 0.0f : 1.0f};
}

// Delivers one side of a contact to every enabled component of `self`, by index so callbacks
// may add components. Stops when the world goes away (a callback replaced the scene).
void deliver(GameObject* self, const Collision& col, const std::weak_ptr<int>& alive) {
    if (self->destroyed()) return;
    for (size_t i = 0; i < self->components().size(); ++i) {
        if (!self->activeInHierarchy()) return;
        Component* c = self->components()[i].get();
        if (c->enabled()) c->onCollisionEnter(col);
        if (alive.expired()) return;
    }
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

// ---------------------------------------------------------------- building

void PhysicsWorld::Impl::rebuild(PhysicsEntry& e) {
    if (e.fixed || !e.meshObjects.empty()) staticTreeStale = true;  // they may go below
    if (e.rigid) bodyQuadsStale = true;
    if (e.slotInWorld) world.removeCollisionObject(e.slotObject());
    if (e.meshInWorld)
        for (auto& m : e.meshObjects) world.removeCollisionObject(m.get());
    e.slotInWorld = e.meshInWorld = false;

    GameObject& obj = *e.object;
    Transform& tr = obj.transform();
    if (e.listedAsBody != (e.body != nullptr)) listsStale = true;
    if (!e.body) tr.watch();  // a static entry is looked at again only when it may have moved
    const bool active = obj.activeInHierarchy() && !obj.destroyed();
    const bool bodyOn = e.body && e.body->enabled();
    const Vec3 scl = tr.lossyScale();

    // The compound of the usable boxes, centres scaled into the object's unrotated frame.
    auto compound = std::make_unique<btCompoundShape>(false, int(e.boxes.size()));
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<Vec3> centres;
    std::vector<float> volumes;
    e.builtBoxes.assign(e.boxes.size(), false);
    for (size_t i = 0; i < e.boxes.size(); ++i) {
        BoxCollider* b = e.boxes[i];
        if (!usable(b)) continue;
        e.builtBoxes[i] = true;
        Vec3 half = absVec(scale(b->size(), scl)) * 0.5f;
        half = {std::max(half.x, kMinHalfExtent), std::max(half.y, kMinHalfExtent),
                std::max(half.z, kMinHalfExtent)};
        shapes.push_back(std::make_unique<btBoxShape>(toBt(half)));
        centres.push_back(scale(b->center(), scl));
        volumes.push_back(8 * half.x * half.y * half.z);
    }
    // The slot's origin: a body's centre of mass, or a lone static box's centre, so a single box
    // needs no compound around it.
    Vec3 com;
    if (!e.body && centres.size() == 1) com = centres[0];
    if (e.body && !centres.empty()) {
        float total = 0;
        for (size_t i = 0; i < centres.size(); ++i) {
            com += centres[i] * volumes[i];
            total += volumes[i];
        }
        com = total > 0 ? com / total : centres[0];
    }
    for (size_t i = 0; i < shapes.size(); ++i) {
        btTransform local;
        local.setIdentity();
        local.setOrigin(toBt(centres[i] - com));
        compound->addChildShape(local, shapes[i].get());
    }
    e.com = com;
    // The old shapes stay alive until this function returns: the Bullet objects still point at
    // them until their new shape is set below.
    auto oldCompound = std::move(e.compound);
    auto oldShapes = std::move(e.boxShapes);
    e.compound = std::move(compound);
    e.boxShapes = std::move(shapes);
    const bool anyBox = !e.boxShapes.empty();
    e.slotShape = !anyBox ? static_cast<btCollisionShape*>(&e.emptyShape)
                  : e.boxShapes.size() == 1 ? static_cast<btCollisionShape*>(e.boxShapes[0].get())
                                            : e.compound.get();
    const Vec3 pos = tr.position();
    const Quat rot = tr.rotation();

    if (e.body) {
        if (e.fixed) e.fixed.reset();
        btCollisionShape* shape = e.slotShape;
        if (!e.rigid) {
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shape, btVector3(1, 1, 1));
            info.m_friction = e.body->friction;
            e.rigid = std::make_unique<btRigidBody>(info);
            e.rigid->setUserPointer(&e);
            e.rigid->setFlags(e.rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            e.rigid->forceActivationState(DISABLE_DEACTIVATION);
        }
        e.rigid->setCollisionShape(shape);
        int flags = e.rigid->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                     btCollisionObject::CF_STATIC_OBJECT);
        if (e.body->isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        e.rigid->setCollisionFlags(flags);
        e.appliedMass = -1;
        applyBodySettings(e);
        e.rigid->setCenterOfMassTransform(btTransform(toBt(rot), toBt(pos + rot * com)));
        if (active && bodyOn) {
            if (!anyBox) world.addRigidBody(e.rigid.get(), 0, 0);  // a body without colliders touches nothing
            else world.addRigidBody(e.rigid.get());
            e.slotInWorld = true;
        }
    } else {
        if (e.rigid) e.rigid.reset();
        if (anyBox) {
            if (!e.fixed) {
                e.fixed = std::make_unique<btCollisionObject>();
                e.fixed->setUserPointer(&e);
                e.fixed->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
                staticSleeps(*e.fixed);
            }
            e.fixed->setCollisionShape(e.slotShape);
            for (BoxCollider* b : e.boxes)
                if (usable(b)) { e.fixed->setFriction(b->friction); break; }
            e.fixed->setWorldTransform(btTransform(toBt(rot), toBt(pos + rot * com)));
            if (active) {
                world.addCollisionObject(e.fixed.get(), btBroadphaseProxy::StaticFilter,
                                         btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
                e.slotInWorld = true;
                ++staticProxyMoves;
            }
        } else if (e.fixed) {
            e.fixed.reset();
        }
    }

    // Mesh slot: a static triangle mesh, scaled by the object, one object per part. The old
    // shapes live until this function returns.
    auto oldMeshShapes = std::move(e.meshShapes);
    e.meshShapes.clear();
    const bool meshOn = meshUsable(e);
    if (e.mesh && e.body && !e.warnedMeshOnBody) {
        logLine("physics: MeshCollider on '" + obj.name() + "' ignored: the object has a Rigidbody");
        e.warnedMeshOnBody = true;
    }
    if (meshOn) {
        Vec3 ms = scl;
        auto nonZero = [](float v) { return std::fabs(v) < 1e-4f ? (v < 0 ? -1e-4f : 1e-4f) : v; };
        ms = {nonZero(ms.x), nonZero(ms.y), nonZero(ms.z)};
        const auto& parts = e.mesh->impl()->parts;
        e.meshObjects.resize(parts.size());
        for (size_t i = 0; i < parts.size(); ++i) {
            e.meshShapes.push_back(std::make_unique<btScaledBvhTriangleMeshShape>(parts[i].shape.get(), toBt(ms)));
            auto& m = e.meshObjects[i];
            if (!m) {
                m = std::make_unique<btCollisionObject>();
                m->setUserPointer(&e);
                m->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
                staticSleeps(*m);
            }
            m->setCollisionShape(e.meshShapes[i].get());
            m->setWorldTransform(btTransform(toBt(rot), toBt(pos)));
            if (active) {
                world.addCollisionObject(m.get(), btBroadphaseProxy::StaticFilter,
                                         btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
                ++staticProxyMoves;
            }
        }
        e.meshInWorld = active;
    } else {
        e.meshObjects.clear();
    }

    e.builtActive = active;
    e.builtBodyOn = bodyOn;
    e.builtKinematic = e.body && e.body->isKinematic;
    e.builtMeshOn = meshOn;
    e.builtScale = scl;
    e.version = tr.version();
    if (e.body) refreshBounds(e);
    else staticTreeStale = true;
}

void PhysicsWorld::Impl::sync(PhysicsEntry& e) {
    const GameObject& obj = *e.object;
    bool same = (obj.activeInHierarchy() && !obj.destroyed()) == e.builtActive &&
                (e.body && e.body->enabled()) == e.builtBodyOn &&
                (e.body && e.body->isKinematic) == e.builtKinematic && meshUsable(e) == e.builtMeshOn &&
                e.boxes.size() == e.builtBoxes.size();
    for (size_t i = 0; same && i < e.boxes.size(); ++i) same = usable(e.boxes[i]) == e.builtBoxes[i];
    if (!same) rebuild(e);
    else if (obj.transform().version() != e.version) move(e);
}

void PhysicsWorld::Impl::move(PhysicsEntry& e) {
    Transform& tr = e.object->transform();
    if (tr.lossyScale() != e.builtScale) {
        rebuild(e);
        return;
    }
    const Vec3 pos = tr.position();
    const Quat rot = tr.rotation();
    if (e.rigid) {
        btTransform t(toBt(rot), toBt(pos + rot * e.com));
        // A kinematic body moved by its transform keeps its interpolation pose, so the step
        // derives its velocity from the move and it pushes what it meets.
        if (e.body->isKinematic) e.rigid->setWorldTransform(t);
        else e.rigid->setCenterOfMassTransform(t);
        if (e.slotInWorld) world.updateSingleAabb(e.rigid.get());
        refreshBounds(e);
    } else if (e.fixed) {
        e.fixed->setWorldTransform(btTransform(toBt(rot), toBt(pos + rot * e.com)));
        if (e.slotInWorld) {
            world.updateSingleAabb(e.fixed.get());
            staticMoves.push_back(e.fixed.get());
            ++staticProxyMoves;
        }
    }
    for (auto& m : e.meshObjects) {
        m->setWorldTransform(btTransform(toBt(rot), toBt(pos)));
        if (e.meshInWorld) {
            world.updateSingleAabb(m.get());
            staticMoves.push_back(m.get());
            ++staticProxyMoves;
        }
    }
    e.version = tr.version();
}

// Every entry in creation order when a static one may have changed, else the bodies alone (in
// the same order).
void PhysicsWorld::Impl::syncAll() {
    if (listsStale) refreshLists();
    const uint64_t moved = Transform::watchedChangeCount(), switched = ColliderSwitch::edits();
    if (moved == staticsSynced && switched == switchesSynced) {
        for (size_t i = 0; i < bodies.size(); ++i) sync(*bodies[i]);
        return;
    }
    for (size_t i = 0; i < entries.size(); ++i) sync(*entries[i]);
    staticsSynced = moved;
    switchesSynced = switched;
}

// Queries come in bursts (dozens a frame); when no transform changed since the last pass there
// is nothing to look at, and static entries only when a watched transform moved.
void PhysicsWorld::Impl::syncMoved() {
    if (Transform::changeCount() == syncedChanges && entries.size() == syncedEntries) return;
    if (listsStale) refreshLists();
    const bool staticsStill = Transform::watchedChangeCount() == staticsMoved;
    const size_t n = staticsStill ? bodies.size() : entries.size();
    for (size_t i = 0; i < n; ++i) {
        PhysicsEntry& e = staticsStill ? *bodies[i] : *entries[i];
        if (e.object->transform().version() != e.version) move(e);
    }
    staticsMoved = Transform::watchedChangeCount();
    syncedChanges = Transform::changeCount();
    syncedEntries = entries.size();
}

void PhysicsWorld::Impl::setBodyPose(PhysicsEntry& e, Vec3 objectPos, const Quat& rot, bool resetInterpolation) {
    if (!e.rigid) return;
    btTransform t(toBt(rot), toBt(objectPos + rot * e.com));
    if (resetInterpolation) {
        e.rigid->setCenterOfMassTransform(t);
        e.rigid->setInterpolationWorldTransform(t);  // a kinematic body derives no velocity from a jump
    } else {
        e.rigid->setWorldTransform(t);
    }
    if (e.slotInWorld) world.updateSingleAabb(e.rigid.get());
    refreshBounds(e);
    Transform& tr = e.object->transform();
    tr.setRotation(rot);
    tr.setPosition(objectPos);
    e.version = tr.version();
    for (auto& m : e.meshObjects)  // never with a body, kept for symmetry with move()
        m->setWorldTransform(btTransform(toBt(rot), toBt(objectPos)));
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

// ---------------------------------------------------------------- contacts

void PhysicsWorld::Impl::collectContacts() {
    struct Touch {
        uint64_t sa, sb;
        PhysicsEntry* a;
        PhysicsEntry* b;
        Vec3 impulseOnA;
        Vec3 point;
    };
    std::vector<Touch> now;
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        if (n == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        // Like every engine of this kind: a contact needs at least one dynamic body.
        if (o0->isStaticOrKinematicObject() && o1->isStaticOrKinematicObject()) continue;
        auto* e0 = static_cast<PhysicsEntry*>(o0->getUserPointer());
        auto* e1 = static_cast<PhysicsEntry*>(o1->getUserPointer());
        if (!e0 || !e1 || e0 == e1) continue;
        btVector3 onBody0(0, 0, 0);  // normalWorldOnB points from body 1 to body 0
        for (int k = 0; k < n; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            onBody0 += pt.m_normalWorldOnB * pt.getAppliedImpulse();
        }
        const btManifoldPoint& first = m->getContactPoint(0);
        Vec3 point = fromBt((first.getPositionWorldOnA() + first.getPositionWorldOnB()) * 0.5f);
        if (e0->serial < e1->serial) now.push_back({e0->serial, e1->serial, e0, e1, fromBt(onBody0), point});
        else now.push_back({e1->serial, e0->serial, e1, e0, -fromBt(onBody0), point});
    }
    std::stable_sort(now.begin(), now.end(), [](const Touch& x, const Touch& y) {
        return x.sa != y.sa ? x.sa < y.sa : x.sb < y.sb;
    });
    // One pair may span several manifolds (compound children): sum them.
    std::vector<std::pair<uint64_t, uint64_t>> keys;
    for (size_t i = 0; i < now.size();) {
        Touch t = now[i];
        size_t j = i + 1;
        for (; j < now.size() && now[j].sa == t.sa && now[j].sb == t.sb; ++j) t.impulseOnA += now[j].impulseOnA;
        auto key = std::make_pair(t.sa, t.sb);
        keys.push_back(key);
        if (!std::binary_search(touching.begin(), touching.end(), key))
            pending.push_back({t.a->object, t.b->object, t.impulseOnA,
                               t.a->rigid ? t.a->preStepVelocity : Vec3{},
                               t.b->rigid ? t.b->preStepVelocity : Vec3{}, t.point});
        i = j;
    }
    touching = std::move(keys);
}

void PhysicsWorld::Impl::dispatchContacts() {
    if (pending.empty()) return;
    std::vector<PendingContact> list = std::move(pending);
    pending.clear();
    std::weak_ptr<int> alive = token;
    // Callbacks may move, disable or destroy objects, or even replace the scene: nothing of the
    // world is touched between them.
    for (const PendingContact& c : list) {
        deliver(c.a, Collision{c.b, c.impulseOnA, c.velocityB - c.velocityA, c.point}, alive);
        if (alive.expired()) return;
        deliver(c.b, Collision{c.a, -c.impulseOnA, c.velocityA - c.velocityB, c.point}, alive);
        if (alive.expired()) return;
    }
}

void PhysicsWorld::afterFixedStep() { impl_->dispatchContacts(); }

// ---------------------------------------------------------------- queries

namespace {

// The nearest hit along a segment. Boxes (alone or in a compound) are tested exactly with the
// slab method in their own frame; Bullet's convex casts stop up to a centimetre short of a face
// or cost a GJK run per candidate. Other shapes (triangle meshes) go through Bullet. A segment
// whose start lies inside a box hits that box at fraction 0, its normal against the segment;
// a triangle mesh has no inside. Of two boxes hit at the same fraction the older one (by entry
// serial) wins, so the answer does not depend on the order candidates come in.
struct NearestRay {
    NearestRay(btVector3 a, btVector3 b) : from(a), to(b) {
        btVector3 dir = (b - a).normalized();
        for (int i = 0; i < 3; ++i) {
            inverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
        }
        lambdaMax = dir.dot(b - a);
#if defined(__SSE2__)
        for (int i = 0; i < 3; ++i) {
            fromRow[i] = _mm_set1_ps(from[i]);
            inverseRow[i] = _mm_set1_ps(inverse[i]);
        }
        lambdaRow = _mm_set1_ps(lambdaMax);
#endif
    }

    // Which of four boxes (rows of lanes, as in BoundsQuad) the segment meets: bit k for box k.
    // A slab test along the unit direction, 0..lambdaMax; a zero direction component has a huge
    // finite inverse, so no NaN arises. With SSE2 the four boxes go at once; each lane takes the
    // same minimum and maximum of the same numbers as the scalar test, so the answers agree.
    int crosses4(const float (&lo)[3][4], const float (&hi)[3][4]) const {
#if defined(__SSE2__)
        __m128 enter = _mm_setzero_ps(), exit = lambdaRow;
        for (int i = 0; i < 3; ++i) {
            const __m128 a = _mm_mul_ps(_mm_sub_ps(_mm_load_ps(lo[i]), fromRow[i]), inverseRow[i]);
            const __m128 b = _mm_mul_ps(_mm_sub_ps(_mm_load_ps(hi[i]), fromRow[i]), inverseRow[i]);
            enter = _mm_max_ps(enter, _mm_min_ps(a, b));
            exit = _mm_min_ps(exit, _mm_max_ps(a, b));
        }
        return _mm_movemask_ps(_mm_cmple_ps(enter, exit));
#else
        int mask = 0;
        for (int k = 0; k < 4; ++k) {
            btScalar enter = 0, exit = lambdaMax;
            for (int i = 0; i < 3; ++i) {
                const btScalar a = (lo[i][k] - from[i]) * inverse[i], b = (hi[i][k] - from[i]) * inverse[i];
                enter = std::max(enter, std::min(a, b));
                exit = std::min(exit, std::max(a, b));
            }
            if (enter <= exit) mask |= 1 << k;
        }
        return mask;
#endif
    }

    void visit(const btCollisionObject* obj) {
        const btCollisionShape* shape = obj->getCollisionShape();
        const btTransform& t = obj->getWorldTransform();
        switch (shape->getShapeType()) {
            case BOX_SHAPE_PROXYTYPE:
                box(obj, t, static_cast<const btBoxShape*>(shape));
                break;
            case COMPOUND_SHAPE_PROXYTYPE: {
                auto* c = static_cast<const btCompoundShape*>(shape);
                for (int i = 0; i < c->getNumChildShapes(); ++i)
                    if (c->getChildShape(i)->getShapeType() == BOX_SHAPE_PROXYTYPE)
                        box(obj, t * c->getChildTransform(i), static_cast<const btBoxShape*>(c->getChildShape(i)));
                break;
            }
            case EMPTY_SHAPE_PROXYTYPE:
                break;
            default: {
                if (best <= 0) break;
                btCollisionWorld::ClosestRayResultCallback cb(from, to);
                cb.m_closestHitFraction = best;
                btTransform ta(btQuaternion::getIdentity(), from), tb(btQuaternion::getIdentity(), to);
                btCollisionWorld::rayTestSingle(ta, tb, const_cast<btCollisionObject*>(obj), shape, t, cb);
                if (cb.hasHit() && cb.m_closestHitFraction < best) take(obj, cb.m_closestHitFraction, cb.m_hitNormalWorld);
            }
        }
    }

    void box(const btCollisionObject* obj, const btTransform& t, const btBoxShape* b) {
        const btVector3 h = b->getHalfExtentsWithMargin();
        const btTransform inv = t.inverse();
        const btVector3 o = inv(from), d = inv(to) - o;  // segment in the box frame, fraction 0..1
        if (std::fabs(o[0]) <= h[0] && std::fabs(o[1]) <= h[1] && std::fabs(o[2]) <= h[2]) {
            if (wins(obj, 0)) take(obj, 0, (from - to).normalized());
            return;
        }
        float enter = 0, exit = best;
        int axis = -1;
        for (int i = 0; i < 3; ++i) {
            if (d[i] == 0) {
                if (std::fabs(o[i]) > h[i]) return;
                continue;
            }
            float t0 = (-h[i] - o[i]) / d[i], t1 = (h[i] - o[i]) / d[i];
            if (t0 > t1) std::swap(t0, t1);
            if (t0 > enter) { enter = t0; axis = i; }
            exit = std::min(exit, t1);
            if (enter > exit) return;
        }
        if (axis < 0 || !wins(obj, enter)) return;
        btVector3 n(0, 0, 0);
        n[axis] = d[axis] > 0 ? -1 : 1;
        take(obj, enter, t.getBasis() * n);
    }

    static uint64_t serialOf(const btCollisionObject* obj) {
        auto* e = static_cast<const PhysicsEntry*>(obj->getUserPointer());
        return e ? e->serial : ~0ull;
    }
    bool wins(const btCollisionObject* obj, float fraction) const {
        return fraction < best || (fraction == best && object && serialOf(obj) < serialOf(object));
    }
    void take(const btCollisionObject* obj, float fraction, const btVector3& n) {
        best = fraction;
        object = obj;
        normal = n;
    }

    btVector3 from, to;
    btVector3 inverse;  // of the unit direction
    btScalar lambdaMax;  // segment length, m
#if defined(__SSE2__)
    __m128 fromRow[3], inverseRow[3], lambdaRow;  // each in all four lanes
#endif
    float best = 1;  // fraction of the segment
    const btCollisionObject* object = nullptr;
    btVector3 normal{0, 0, 0};
};

}  // namespace

bool PhysicsWorld::Impl::rayTest(Vec3 from, Vec3 to, RaycastHit* hit) {
    syncMoved();
    updateStaticTree();
    if (bodyQuadsStale) refreshBodyQuads();
    NearestRay ray(toBt(from), toBt(to));
    for (const BoundsQuad& q : bodyQuads) {
        const int met = ray.crosses4(q.lo, q.hi) & q.mask;
        for (int k = 0; k < 4; ++k)
            if (met >> k & 1) ray.visit(bodies[size_t(q.child[k])]->rigid.get());
    }
    staticTree.walk(ray, [&ray](const btCollisionObject* o) { ray.visit(o); });
    if (!ray.object) return false;
    if (hit) {
        auto* e = static_cast<PhysicsEntry*>(ray.object->getUserPointer());
        hit->object = e ? e->object : nullptr;
        hit->point = from + (to - from) * ray.best;
        hit->normal = fromBt(ray.normal).normalized();
        hit->distance = (to - from).length() * ray.best;
    }
    return true;
}

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit* hit) {
    if (!finite(origin) || !finite(direction) || !(maxDistance > 0)) return false;
    Vec3 dir = direction.normalized();
    if (dir == Vec3{}) return false;
    return impl_->rayTest(origin, origin + dir * std::min(maxDistance, kMaxRayLength), hit);
}

bool PhysicsWorld::linecast(Vec3 a, Vec3 b, RaycastHit* hit) {
    if (!finite(a) || !finite(b)) return false;
    const float len = (b - a).length();
    if (len < 1e-6f) return false;
    return raycast(a, b - a, len, hit);
}

// ---------------------------------------------------------------- the static facade

namespace {
PhysicsWorld* activeWorld() {
    if (!Engine::exists() || !Engine::current().scene()) return nullptr;
    return &activeScene().system<PhysicsWorld>();
}
}  // namespace

// Without an engine or a scene there is nothing to hit.
bool Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit* hit) {
    PhysicsWorld* w = activeWorld();
    return w && w->raycast(origin, direction, maxDistance, hit);
}

bool Physics::linecast(Vec3 a, Vec3 b, RaycastHit* hit) {
    PhysicsWorld* w = activeWorld();
    return w && w->linecast(a, b, hit);
}

Vec3 Physics::gravity() {
    PhysicsWorld* w = activeWorld();
    return w ? w->impl().gravity : Vec3{0, -9.81f, 0};
}

void Physics::setGravity(Vec3 g) {
    PhysicsWorld* pw = activeWorld();
    if (!pw) return;
    PhysicsWorld::Impl& w = pw->impl();
    w.gravity = g;
    w.world.setGravity(toBt(g));
    for (auto& e : w.entries)
        if (e->rigid) e->rigid->setGravity(e->body->useGravity ? toBt(g) : btVector3(0, 0, 0));
}

}  // namespace engine
