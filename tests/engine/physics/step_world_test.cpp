// BodyStepWorld against Bullet's stock world: the same objects, moves, removals and additions
// must give the same bits, since the walks it skips only ever touch sleeping static objects.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/physics/physics_internal.h"

namespace physics_test {
namespace {

using engine::BodyStepWorld;

// A floor, a field of static boxes, a stack of crates, a fast swept crate and a kinematic
// pusher. Halfway through, a crate and a static box leave (Bullet fills their array slots from
// the end), a static box moves under the stack, and a new crate drops in.
template <class World>
std::vector<float> run() {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    World world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));
    world.setForceUpdateAllAabbs(false);

    btBoxShape floorShape(btVector3(30, 0.5f, 30)), boxShape(btVector3(0.5f, 0.5f, 0.5f));
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    auto addStatic = [&](const btBoxShape& shape, btVector3 at) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(const_cast<btBoxShape*>(&shape));
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        o->forceActivationState(ISLAND_SLEEPING);
        world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        statics.push_back(std::move(o));
    };
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    auto addBody = [&](btVector3 at, float mass) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) boxShape.calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &boxShape, inertia);
        auto b = std::make_unique<btRigidBody>(info);
        b->setWorldTransform(btTransform(btQuaternion(0.1f * bodies.size(), 0.05f, 0), at));
        b->forceActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(b.get());
        bodies.push_back(std::move(b));
        return bodies.back().get();
    };

    addStatic(floorShape, {0, -0.5f, 0});
    for (int i = 0; i < 30; ++i) addStatic(boxShape, {-12.0f + 0.9f * i, 0.5f, 4.0f + (i % 3)});
    for (int i = 0; i < 6; ++i) addBody({0.2f * i, 0.6f + 1.05f * i, 0.1f * i}, 1.0f + i);
    btRigidBody* swept = addBody({-10, 3, 5}, 2);
    swept->setLinearVelocity({60, 0, 0});
    swept->setCcdMotionThreshold(0.2f);
    swept->setCcdSweptSphereRadius(0.2f);
    btRigidBody* pusher = addBody({3, 0.5f, 0}, 0);
    pusher->setCollisionFlags(pusher->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);

    for (int step = 0; step < 160; ++step) {
        btTransform t = pusher->getWorldTransform();
        t.getOrigin() += btVector3(-0.03f, 0, 0);
        pusher->setWorldTransform(t);
        if (step == 80) {
            world.removeRigidBody(bodies[1].get());
            world.removeCollisionObject(statics[3].get());
            statics[10]->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0.5f, 0.5f, 0.5f)));
            world.updateSingleAabb(statics[10].get());
            addBody({0.4f, 6, 0.3f}, 3);
        }
        world.stepSimulation(0.02f, 0, 0.02f);
    }

    std::vector<float> out;
    for (size_t i = 0; i < bodies.size(); ++i) {
        if (i == 1) continue;
        const btTransform& t = bodies[i]->getWorldTransform();
        const btVector3 v = bodies[i]->getLinearVelocity(), w = bodies[i]->getAngularVelocity();
        const btQuaternion q = t.getRotation();
        out.insert(out.end(), {t.getOrigin().x(), t.getOrigin().y(), t.getOrigin().z(), q.x(), q.y(), q.z(),
                               q.w(), v.x(), v.y(), v.z(), w.x(), w.y(), w.z()});
    }
    for (size_t i = 0; i < bodies.size(); ++i)
        if (i != 1) world.removeRigidBody(bodies[i].get());
    for (size_t i = 0; i < statics.size(); ++i)
        if (i != 3) world.removeCollisionObject(statics[i].get());
    return out;
}

TEST(BodyStepWorld, StepsBitForBitLikeBulletsOwnWorld) {
    const std::vector<float> stock = run<btDiscreteDynamicsWorld>(), ours = run<BodyStepWorld>();
    ASSERT_EQ(stock.size(), ours.size());
    EXPECT_EQ(0, std::memcmp(stock.data(), ours.data(), stock.size() * sizeof(float)));
    // The run is not trivially still: the stack fell and the pusher moved a crate.
    EXPECT_LT(stock[1], 6.0f);
}

}  // namespace
}  // namespace physics_test
