// BodyStepWorld: Bullet's dynamics world with its per-step walks over the bodies alone.
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>

#include "engine/physics/physics_internal.h"

namespace engine {

namespace {

// Bullet's island manager, with the two walks it makes every step over every collision object
// limited to the world's bodies. What they write for a static collider (no island, no solver
// body, a full hit fraction) is written once when it joins the world.
class BodyIslands : public btSimulationIslandManager {
public:
    explicit BodyIslands(BodyStepWorld& world) : world_(world) {}

    void updateActivationState(btCollisionWorld* colWorld, btDispatcher* dispatcher) override {
        if (!world_.staticsStayAsleep()) return btSimulationIslandManager::updateActivationState(colWorld, dispatcher);
        int index = 0;
        for (btCollisionObject* o : world_.bodies()) {
            if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
            o->setCompanionId(-1);
            o->setHitFraction(1);
        }
        initUnionFind(index);
        findUnions(dispatcher, colWorld);
    }

    void storeIslandActivationState(btCollisionWorld* colWorld) override {
        if (!world_.staticsStayAsleep()) return btSimulationIslandManager::storeIslandActivationState(colWorld);
        int index = 0;
        for (btCollisionObject* o : world_.bodies()) {
            if (o->isStaticOrKinematicObject()) {
                o->setIslandTag(-1);
                o->setCompanionId(-2);
                continue;
            }
            o->setIslandTag(getUnionFind().find(index));
            getUnionFind().getElement(index).m_sz = o->getWorldArrayIndex();  // read back by buildIslands
            o->setCompanionId(-1);
            ++index;
        }
    }

private:
    BodyStepWorld& world_;
};

}  // namespace

BodyStepWorld::BodyStepWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                             btConstraintSolver* solver, btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
    // The base class frees its island manager with the aligned allocator and a virtual call to
    // its destructor, so a replacement made the same way is freed like the original.
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
    m_islandManager = new (btAlignedAlloc(sizeof(BodyIslands), 16)) BodyIslands(*this);
}

const std::vector<btCollisionObject*>& BodyStepWorld::bodies() {
    if (!bodiesStale_) return bodies_;
    bool indexed = true;
    for (const btCollisionObject* o : bodies_) {
        const int at = o->getWorldArrayIndex();
        indexed = indexed && at >= 0 && at < m_collisionObjects.size() && m_collisionObjects[at] == o;
    }
    if (indexed) {
        std::sort(bodies_.begin(), bodies_.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
            return a->getWorldArrayIndex() < b->getWorldArrayIndex();
        });
    } else {  // never seen; Bullet's array decides the order then
        bodies_.clear();
        for (int i = 0; i < m_collisionObjects.size(); ++i)
            if (btRigidBody::upcast(m_collisionObjects[i])) bodies_.push_back(m_collisionObjects[i]);
    }
    bodiesStale_ = false;
    return bodies_;
}

// Every rigid body is walked (a static one too: the walks then do for it what Bullet's do).
void BodyStepWorld::noteAdded(btCollisionObject* o) {
    bodiesStale_ = true;
    if (btRigidBody::upcast(o)) {
        if (std::find(bodies_.begin(), bodies_.end(), o) == bodies_.end()) bodies_.push_back(o);
        return;
    }
    if (!o->isStaticObject() || o->getActivationState() != ISLAND_SLEEPING) ++awakeStatics_;
    // What the stock walks write for a static object every step.
    o->setIslandTag(-1);
    o->setCompanionId(-2);
    o->setHitFraction(1);
}

void BodyStepWorld::noteRemoved(btCollisionObject* o) {
    bodiesStale_ = true;
    if (btRigidBody::upcast(o)) {
        std::erase(bodies_, o);
        return;
    }
    if (!o->isStaticObject() || o->getActivationState() != ISLAND_SLEEPING) --awakeStatics_;
}

void BodyStepWorld::addCollisionObject(btCollisionObject* o, int group, int mask) {
    btDiscreteDynamicsWorld::addCollisionObject(o, group, mask);
    noteAdded(o);
}

void BodyStepWorld::removeCollisionObject(btCollisionObject* o) {
    noteRemoved(o);
    btDiscreteDynamicsWorld::removeCollisionObject(o);
}

void BodyStepWorld::addRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::addRigidBody(body);
    noteAdded(body);
}

void BodyStepWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    noteAdded(body);
}

void BodyStepWorld::removeRigidBody(btRigidBody* body) {
    noteRemoved(body);
    btDiscreteDynamicsWorld::removeRigidBody(body);
}

void BodyStepWorld::updateAabbs() {
    if (!staticsStayAsleep()) return btDiscreteDynamicsWorld::updateAabbs();
    for (btCollisionObject* o : bodies())
        if (getForceUpdateAllAabbs() || o->isActive()) updateSingleAabb(o);
}

void BodyStepWorld::saveKinematicState(btScalar timeStep) {
    if (!staticsStayAsleep()) return btDiscreteDynamicsWorld::saveKinematicState(timeStep);
    for (btCollisionObject* o : bodies()) {
        btRigidBody* body = btRigidBody::upcast(o);
        if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
            body->saveKinematicState(timeStep);  // the step derives its velocity from its moves
    }
}

}  // namespace engine
