// Building the Bullet objects of a physics entry (shapes, bodies, static colliders and meshes),
// keeping them in step with their transforms, and placing a body at a pose.
#include <algorithm>
#include <cmath>

#include "engine/physics/physics_internal.h"

namespace engine {

namespace {

constexpr float kMinHalfExtent = 0.0005f;  // m; Bullet boxes need a positive size

// A static collider asleep is skipped by the step's bounds pass (a dynamic body still meets it:
// Bullet tests a pair unless both sides sleep); move() refreshes its bounds when it moves.
void staticSleeps(btCollisionObject& o) { o.forceActivationState(ISLAND_SLEEPING); }

bool usable(const BoxCollider* b) { return b->enabled() && !b->isTrigger; }

bool meshUsable(const PhysicsEntry& e) {
    return e.mesh && !e.body && e.mesh->enabled() && !e.mesh->impl()->parts.empty();
}

Vec3 absVec(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

}  // namespace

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

}  // namespace engine
