// The physics floor of a level frame: 20 boxes (18 traffic cars, the player, the road) stepped
// at 50 Hz, with 56 line tests per 60 Hz frame (three per traffic car, the player's two side
// rays). One benchmark iteration is one 60 Hz frame, so it owes 50/60 physics steps on average.
//
//   BM_PhysicsFloorBullet  a bare Bullet world through its own API: the least a frame can cost
//   BM_PhysicsFloorEngine  the same scene through PhysicsWorld (bodies, sync, write-back, queries)
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/core/core.h"
#include "engine/physics/physics.h"

namespace {

constexpr int kCars = 19;  // 18 traffic cars and the player (index 18)
// Lane centres are 3.3 m apart and the cars 2 m wide, so neighbours pass with 1.3 m between them.
constexpr float kLaneX[4] = {-4.95f, -1.65f, 1.65f, 4.95f};
constexpr float kLaneSpeed[4] = {12, 18, 24, 30};  // m/s; one speed per lane, so no car catches up
constexpr float kLoop = 200;                       // m; a car past the loop goes back by it
// Half extents, as Bullet's box shape takes them: the car is 2 x 1.5 x 4.5 m.
constexpr float kCarHalf[3] = {1.0f, 0.75f, 2.25f};
constexpr double kFrame = 1.0 / 60, kStep = 0.02;

float carX(int i) { return kLaneX[i % 4]; }
// Integer division gives the row: cars 0 to 3 start at z = 0, cars 4 to 7 at 40, and the player,
// 18, at 160 in the third lane. Five rows of 40 m make up the 200 m loop.
float carZ(int i) { return 40.0f * (i / 4); }
float carSpeed(int i) { return kLaneSpeed[i % 4]; }

void BM_PhysicsFloorBullet(benchmark::State& state) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));

    btBoxShape roadShape(btVector3(10, 0.5f, 500));
    btCollisionObject road;
    road.setCollisionShape(&roadShape);
    // The half height is 0.5, so the road's top lies at y = 0 and cars placed at their half height
    // start resting on it. It spans z = -400 to 600, wide enough for the furthest car, which turns
    // back just past 360.
    road.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 100)));
    world.addCollisionObject(&road);

    btBoxShape carShape(btVector3(kCarHalf[0], kCarHalf[1], kCarHalf[2]));
    btVector3 inertia;
    carShape.calculateLocalInertia(1500, inertia);
    std::vector<std::unique_ptr<btRigidBody>> cars;
    for (int i = 0; i < kCars; ++i) {
        btRigidBody::btRigidBodyConstructionInfo info(1500, nullptr, &carShape, inertia);
        auto b = std::make_unique<btRigidBody>(info);
        b->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(carX(i), kCarHalf[1], carZ(i))));
        // Blocks rotation, matching FreezeRotation in the engine version.
        b->setAngularFactor(0);
        // Keeps bodies from falling asleep, which would make later steps cheaper.
        b->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(b.get());
        cars.push_back(std::move(b));
    }

    double accumulator = 0;
    int hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < kCars; ++i) {  // the traffic's own driving: speed set, loop back
            btRigidBody& b = *cars[i];
            btVector3 v = b.getLinearVelocity();
            // Only z is driven; x and y keep what gravity and contacts gave them.
            b.setLinearVelocity(btVector3(v.x(), v.y(), carSpeed(i)));
            btTransform t = b.getWorldTransform();
            // Cars in a lane share one speed, so they pass their limits together and keep their 40
            // m spacing after the jump.
            if (t.getOrigin().z() > carZ(i) + kLoop) {
                t.getOrigin().setZ(t.getOrigin().z() - kLoop);
                b.setWorldTransform(t);
            }
        }
        accumulator += kFrame;
        // From zero, the first frame owes no step and the next five owe one each, so five steps
        // fall in six frames. The sixth frame brings the sum to just about 0.02, and the tolerance
        // stops rounding from delaying its step.
        while (accumulator + 1e-9 >= kStep) {
            accumulator -= kStep;
            // With zero substeps Bullet advances by exactly the time given and does no
            // accumulating of its own; the loop above does that.
            world.stepSimulation(btScalar(kStep), 0, btScalar(kStep));
        }
        auto line = [&](btVector3 a, btVector3 b) {
            btCollisionWorld::ClosestRayResultCallback cb(a, b);
            world.rayTest(a, b, cb);
            hits += cb.hasHit();
        };
        for (int i = 0; i < kCars - 1; ++i) {
            btVector3 p = cars[i]->getWorldTransform().getOrigin();
            // Starts 1 m ahead of the car's nose, outside its own box. The 5 m line and the 20 m
            // side lines all end short of the next car in the lane, whose tail is 37.75 m from
            // this centre.
            btVector3 front = p + btVector3(0, 0, kCarHalf[2] + 1);
            line(front, front + btVector3(0, 0, 5));
            line(p + btVector3(-1, 0, 0), p + btVector3(-1, 0, 20));
            line(p + btVector3(1, 0, 0), p + btVector3(1, 0, 20));
        }
        // At a height of about 2.75 m the side lines pass over the 1.5 m high cars.
        btVector3 eye = cars[kCars - 1]->getWorldTransform().getOrigin() + btVector3(0, 2, 0);
        line(eye, eye + btVector3(-2, 0, 0));
        line(eye, eye + btVector3(2, 0, 0));
    }
    benchmark::DoNotOptimize(hits);
    // Bodies and shapes are declared after the world and so destroyed before it; they must be
    // taken out first, as the world's destructor still visits the objects it holds.
    for (auto& b : cars) world.removeRigidBody(b.get());
    world.removeCollisionObject(&road);
    // 18 traffic cars with three lines each, plus the player's two.
    state.counters["lineTests/frame"] = 56;
}
BENCHMARK(BM_PhysicsFloorBullet)->Unit(benchmark::kMicrosecond);

void BM_PhysicsFloorEngine(benchmark::State& state) {
    using namespace engine;
    Engine e;
    e.scenes().registerScene(0, "floor", [](Scene& s) {
        GameObject& road = s.create("road");
        road.transform().setPosition({0, -0.5f, 100});
        // setSize takes full sizes, twice the half extents used in the Bullet version.
        road.addComponent<BoxCollider>().setSize({20, 1, 1000});
        for (int i = 0; i < kCars; ++i) {
            GameObject& car = s.create(i == kCars - 1 ? "player" : "trafik" + std::to_string(i));
            car.transform().setPosition({carX(i), kCarHalf[1], carZ(i)});
            auto& rb = car.addComponent<Rigidbody>();
            rb.mass = 1500;
            rb.constraints = FreezeRotation;
            auto& box = car.addComponent<BoxCollider>();
            box.setSize({2 * kCarHalf[0], 2 * kCarHalf[1], 2 * kCarHalf[2]});
        }
    });
    e.scenes().loadScene(0);
    // The loops below use cars[i] with carSpeed(i) and carZ(i), so they depend on the bodies
    // coming back in the order they were created.
    std::vector<Rigidbody*> cars = e.scene()->findComponents<Rigidbody>();
    PhysicsWorld& world = e.scene()->system<PhysicsWorld>();
    int hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < kCars; ++i) {
            Rigidbody& rb = *cars[i];
            Vec3 v = rb.velocity();
            rb.setVelocity({v.x, v.y, carSpeed(i)});
            Vec3 p = rb.position();
            if (p.z > carZ(i) + kLoop) rb.teleport({p.x, p.y, p.z - kLoop});
        }
        // Driving comes before the frame and the queries after it, in the same order as the Bullet
        // version, so the two times can be compared.
        e.frame(kFrame);
        for (int i = 0; i < kCars - 1; ++i) {
            Vec3 p = cars[i]->position();
            Vec3 front = p + Vec3(0, 0, kCarHalf[2] + 1);
            hits += world.linecast(front, front + Vec3(0, 0, 5), nullptr);
            hits += world.linecast(p + Vec3(-1, 0, 0), p + Vec3(-1, 0, 20), nullptr);
            hits += world.linecast(p + Vec3(1, 0, 0), p + Vec3(1, 0, 20), nullptr);
        }
        Vec3 eye = cars[kCars - 1]->position() + Vec3(0, 2, 0);
        // A ray takes a direction and a length where linecast takes two end points; this covers
        // the same 2 m to each side.
        hits += world.raycast(eye, {-1, 0, 0}, 2, nullptr);
        hits += world.raycast(eye, {1, 0, 0}, 2, nullptr);
    }
    benchmark::DoNotOptimize(hits);
    state.counters["lineTests/frame"] = 56;
}
BENCHMARK(BM_PhysicsFloorEngine)->Unit(benchmark::kMicrosecond);

}  // namespace
