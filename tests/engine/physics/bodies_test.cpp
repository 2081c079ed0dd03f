// Rigid bodies: force integration with both drag terms, force modes, local axes, constraints,
// teleport, sleep, kinematic bodies, parented bodies and determinism.
#include <cmath>
#include <cstring>
#include <string>

#include "physics_fixture.h"

namespace physics_test {
namespace {

// Sets up bodies with the fixture's helpers, gives them speeds, forces or flags, runs fixed steps
// and compares the resulting motion with values worked out by hand or by a small integrator.
// Forces wait until a step applies them, so a test adds them first, steps, then reads velocity and
// pose. The last test instead runs a whole pile twice in separate engines and compares the end
// states bit for bit. kDt must equal the frame time that steps() uses, or the integrator drifts
// from the engine.
constexpr double kDt = 0.02;

// The linear term is a decay rate per second and does not depend on mass; the quadratic term is a
// force factor, so its effect is divided by mass.
struct DragCase {
    float drag, quadratic;
};

class ForceIntegration : public PhysicsTest, public ::testing::WithParamInterface<DragCase> {};

// Bullet damps first, then adds the step's force: v' = v e^(-k dt) + (F - c|v|v)/m dt, x' = x + v' dt.
TEST_P(ForceIntegration, FollowsNewtonWithLinearAndQuadraticDrag) {
    const DragCase dc = GetParam();
    const double m = 2, F = 30;
    Rigidbody& rb = body("car", {0, 0, 0}, float(m));
    rb.drag = dc.drag;
    rb.dragQuadratic = dc.quadratic;
    double v = 0, x = 0;
    for (int i = 0; i < 100; ++i) {
        // Added anew in each round because a step uses up the summed force.
        rb.addForce({float(F), 0, 0});
        steps();
        // Both terms on the right use the speed from before the step, and x then uses the new
        // speed. With both drags on, step 1 gives v = 0.3, and step 2 gives 0.3 e^(-0.016) + (30 -
        // 0.036) / 2 * 0.02, about 0.595.
        v = v * std::exp(-dc.drag * kDt) + (F - dc.quadratic * std::fabs(v) * v) / m * kDt;
        x += v * kDt;
    }
    EXPECT_NEAR(rb.velocity().x, v, 1e-4 * v);
    EXPECT_NEAR(rb.transform().position().x, x, 1e-4 * x);
    EXPECT_FLOAT_EQ(rb.velocity().y, 0);
    // Without drag the speed has a closed form: 15 m/s2 for 2 s is 30 m/s. Position is not checked
    // that way, since stepping sums to 30.3 m where a t^2 / 2 gives 30.
    if (dc.drag == 0 && dc.quadratic == 0) {
        EXPECT_NEAR(rb.velocity().x, F / m * 2.0, 1e-3);  // a t
    }
}

INSTANTIATE_TEST_SUITE_P(Drag, ForceIntegration,
                         ::testing::Values(DragCase{0, 0}, DragCase{0.8f, 0}, DragCase{0, 0.4f},
                                           DragCase{0.8f, 0.4f}),
                         [](const ::testing::TestParamInfo<DragCase>& i) {
                             // GoogleTest needs a distinct name for each case, made of letters,
                             // digits or underscores: {0.8f, 0} becomes LinearNoQuadratic.
                             return std::string(i.param.drag > 0 ? "Linear" : "NoLinear") +
                                    (i.param.quadratic > 0 ? "Quadratic" : "NoQuadratic");
                         });

TEST_F(PhysicsTest, LinearDragAloneDecaysExponentially) {
    Rigidbody& rb = body("coast", {0, 0, 0});
    rb.drag = 0.5f;
    rb.setVelocity({0, 0, 20});
    steps(50);  // one second
    // Each step multiplies the speed by e^(-0.01), so 50 steps give exactly e^(-0.5) whatever the
    // step length: about 12.13 m/s.
    EXPECT_NEAR(rb.velocity().z, 20 * std::exp(-0.5), 1e-3);
}

TEST_F(PhysicsTest, HugeQuadraticDragStopsButNeverReverses) {
    Rigidbody& rb = body("wall of air", {0, 0, 0});
    // At 30 m/s this is a force of 9e8 N on 1 kg, which over one step would take away 1.8e7 m/s.
    // The drag therefore has to be limited to the speed the body has, or it would fly backwards.
    rb.dragQuadratic = 1e6f;
    rb.setVelocity({0, 0, 30});
    steps();
    EXPECT_GE(rb.velocity().z, 0);
    EXPECT_LT(rb.velocity().z, 1e-3);
}

TEST_F(PhysicsTest, ForceModesChangeVelocityOnceAndAreCleared) {
    // Force gives 4 / 2 * 0.02 = 0.04 and Acceleration 4 * 0.02 = 0.08, ignoring mass. Impulse
    // gives 4 / 2 = 2, ignoring the step length, and VelocityChange gives 4, ignoring both.
    struct Case {
        ForceMode mode;
        float dv;  // for (4, 0, 0) on 2 kg over one 0.02 s step
    } cases[] = {{ForceMode::Force, 0.04f}, {ForceMode::Acceleration, 0.08f},
                 {ForceMode::Impulse, 2.0f}, {ForceMode::VelocityChange, 4.0f}};
    for (const Case& c : cases) {
        Rigidbody& rb = body("b", {0, 0, 0}, 2);
        rb.addForce({4, 0, 0}, c.mode);
        EXPECT_FLOAT_EQ(rb.velocity().x, 0) << "applied only at the step";
        steps();
        EXPECT_NEAR(rb.velocity().x, c.dv, 1e-5) << int(c.mode);
        steps();
        EXPECT_NEAR(rb.velocity().x, c.dv, 1e-5) << "sums are cleared after the step";
        scene().destroy(rb.gameObject());
    }
}

TEST_F(PhysicsTest, RelativeForceUsesTheBodysOwnAxes) {
    Rigidbody& rb = body("turned", {0, 0, 0});
    rb.constraints = FreezeRotation;
    rb.transform().setRotation(Quat::euler(0, 90, 0));  // forward (+z) now points along +x
    // With the 90 degree turn, local (0, 0, 3) becomes world (3, 0, 0), so the speed must show up
    // on x.
    rb.addRelativeForce({0, 0, 3}, ForceMode::VelocityChange);
    steps();
    EXPECT_NEAR(rb.velocity().x, 3, 1e-4);
    EXPECT_NEAR(rb.velocity().z, 0, 1e-4);
    rb.addForce({0, 0, 3}, ForceMode::VelocityChange);  // world axes ignore the turn
    steps();
    EXPECT_NEAR(rb.velocity().z, 3, 1e-4);
}

TEST_F(PhysicsTest, ConstraintsFreezeAxes) {
    Rigidbody& rb = body("rail", {0, 5, 0}, 1, true);
    rb.constraints = FreezePositionY | FreezeRotation;
    rb.setAngularVelocity({0, 4, 0});
    rb.setVelocity({1, 7, 0});
    rb.addForce({0, 100, 0});
    // Half a second at 1 m/s gives the 0.5 m on x, while the upward speed, the force, gravity and
    // the spin all act on frozen axes.
    steps(25);
    EXPECT_FLOAT_EQ(rb.transform().position().y, 5);
    EXPECT_NEAR(rb.transform().position().x, 0.5f, 1e-4);
    EXPECT_EQ(rb.transform().rotation(), Quat::identity());
    rb.constraints = FreezeNone;  // applies from the next step
    steps(5);
    // Also shows that the frozen axis stored nothing: a kept 7 m/s would have lifted the body by
    // over 0.6 m in these five steps.
    EXPECT_LT(rb.transform().position().y, 5);
}

TEST_F(PhysicsTest, TeleportMovesAtOnceAndKeepsVelocity) {
    Rigidbody& rb = body("jumper", {0, 0, 0});
    rb.setVelocity({0, 0, 10});
    steps();
    rb.teleport({100, 5, 0}, Quat::euler(0, 180, 0));
    EXPECT_EQ(rb.transform().position(), Vec3(100, 5, 0));
    EXPECT_EQ(rb.position(), Vec3(100, 5, 0));
    // Velocity is in world axes, so turning the body around leaves it at +10 on z.
    EXPECT_NEAR(rb.velocity().z, 10, 1e-5);
    steps();
    // One step of 0.02 s at 10 m/s, counted from the new place and not from the 0.2 m reached
    // before the teleport.
    EXPECT_NEAR(rb.transform().position().z, 0.2f, 1e-4);
    EXPECT_NEAR(rb.transform().position().x, 100, 1e-4);
    // A half turn about y has a quaternion y of 1 or -1, and both mean the same rotation, hence
    // the absolute value.
    EXPECT_NEAR(std::fabs(rb.transform().rotation().y), 1, 1e-5);  // still turned around
}

TEST_F(PhysicsTest, MovingTheTransformMovesTheBody) {
    Rigidbody& rb = body("placed", {0, 0, 0});
    rb.setVelocity({0, 0, 5});
    rb.transform().setPosition({0, 0, 50});
    // Read before any step: the body's own pose must already agree with the transform.
    EXPECT_NEAR(rb.position().z, 50, 1e-5);
    steps();
    // 50 + 5 * 0.02. Had the body kept its old pose, the step would have written 0.1 back over the
    // transform.
    EXPECT_NEAR(rb.transform().position().z, 50.1f, 1e-4);
}

TEST_F(PhysicsTest, GravitySwitchAndGlobalGravity) {
    Rigidbody& falls = body("falls", {0, 0, 0}, 1, true);
    Rigidbody& floats = body("floats", {5, 0, 0}, 1, false);
    steps(50);
    EXPECT_NEAR(falls.velocity().y, -9.81f, 1e-3);
    EXPECT_FLOAT_EQ(floats.velocity().y, 0);
    Physics::setGravity({0, 0, 2});
    EXPECT_EQ(Physics::gravity(), Vec3(0, 0, 2));
    steps(50);
    // The body existed before the change and still follows the new gravity: 2 m/s2 for one second.
    EXPECT_NEAR(falls.velocity().z, 2, 1e-3);
    EXPECT_FLOAT_EQ(floats.velocity().z, 0);
}

TEST_F(PhysicsTest, SleepHoldsUntilWokenByAForce) {
    Rigidbody& rb = body("parked", {0, 10, 0}, 1, true);
    rb.sleep();
    steps(30);
    // Awake, it would have fallen about 1.8 m in these 0.6 s.
    EXPECT_FLOAT_EQ(rb.transform().position().y, 10);
    rb.addForce({0, 0, 5}, ForceMode::VelocityChange);
    steps();
    EXPECT_NEAR(rb.velocity().z, 5, 1e-4);
    // The step that applies the waking force applies gravity as well.
    EXPECT_LT(rb.velocity().y, 0);
}

TEST_F(PhysicsTest, BodiesNeverSleepOnTheirOwn) {
    Rigidbody& rb = body("idle", {0, 0, 0});
    steps(300);  // far past Bullet's deactivation time
    rb.addForce({0, 0, 1}, ForceMode::VelocityChange);
    steps();
    EXPECT_NEAR(rb.velocity().z, 1, 1e-5);
}

TEST_F(PhysicsTest, KinematicBodyIgnoresGravityAndForcesAndPushes) {
    Rigidbody& pusher = body("pusher", {0, 0.5f, 0}, 1, true);
    pusher.isKinematic = true;
    // The cubes' facing sides start 0.2 m apart, at z 0.5 and 0.7, so the first ten steps pass
    // without contact.
    Rigidbody& crate = body("crate", {0, 0.5f, 1.2f}, 1, false);
    pusher.addForce({0, 0, 100});
    steps(10);
    EXPECT_EQ(pusher.transform().position(), Vec3(0, 0.5f, 0));
    for (int i = 1; i <= 20; ++i) {  // 0.1 m a step towards the crate
        pusher.transform().setPosition({0, 0.5f, 0.1f * i});
        steps();
    }
    // The pusher ends at z 2 with its front at 2.5. The bound is well below the 3 of a crate
    // pushed without overlap, but far beyond its start at 1.2.
    EXPECT_GT(crate.transform().position().z, 2.2f);
}

TEST_F(PhysicsTest, ChildBodyWritesItsWorldPose) {
    GameObject& parent = scene().create("rig");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setRotation(Quat::euler(0, 90, 0));
    GameObject& child = scene().create("wheel", &parent.transform());
    child.transform().setLocalPosition({0, 5, 0});
    auto& rb = child.addComponent<Rigidbody>();
    rb.useGravity = false;
    child.addComponent<BoxCollider>();
    rb.setVelocity({0, 0, 1});  // world +z
    steps(50);
    EXPECT_NEAR(child.transform().position().x, 10, 1e-4);
    EXPECT_NEAR(child.transform().position().y, 5, 1e-4);
    // The world pose has to be turned into a local one under the rotated parent: world (10, 5, 1)
    // is local (-1, 5, 0).
    EXPECT_NEAR(child.transform().position().z, 1, 1e-4);
    EXPECT_EQ(parent.transform().position(), Vec3(10, 0, 0));
}

// A small pile of bodies with contacts, forces and drag, as a byte string of its end state.
std::vector<float> pileRun() {
    // Each call has its own engine and scene, so the second run does not inherit bodies or
    // contacts from the first.
    Engine e;
    e.scenes().registerScene(0, "pile", [](Scene& s) {
        GameObject& ground = s.create("ground");
        ground.addComponent<BoxCollider>().setSize({40, 1, 40});
        ground.transform().setPosition({0, -0.5f, 0});
        for (int i = 0; i < 8; ++i) {
            GameObject& o = s.create("crate");
            o.transform().setPosition({0.3f * i, 1.0f + 1.1f * i, 0.2f * i});
            o.transform().setRotation(Quat::euler(10.0f * i, 5.0f * i, 0));
            auto& rb = o.addComponent<Rigidbody>();
            rb.mass = 1 + i;
            rb.drag = 0.1f;
            rb.dragQuadratic = 0.01f;
            o.addComponent<BoxCollider>();
        }
    });
    e.scenes().loadScene(0);
    std::vector<float> out;
    for (int f = 0; f < 150; ++f) {
        // The push follows each crate's own axes, so even a tiny difference in rotation would feed
        // back into the motion and grow.
        for (auto* rb : e.scene()->findComponents<Rigidbody>()) rb->addRelativeForce({0, 0, 3});
        e.frame(0.02);
    }
    for (auto* rb : e.scene()->findComponents<Rigidbody>()) {
        Vec3 p = rb->transform().position();
        Quat q = rb->transform().rotation();
        out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return out;
}

TEST(PhysicsDeterminism, SameInputsSameBits) {
    std::vector<float> a = pileRun(), b = pileRun();
    // Eight crates with three position and four rotation values each; the ground has no Rigidbody
    // and is not listed. This also keeps an empty result from passing as equal.
    ASSERT_EQ(a.size(), 8u * 7u);
    // Compares bits rather than values, so even 0 against -0 counts as a difference.
    EXPECT_EQ(0, std::memcmp(a.data(), b.data(), a.size() * sizeof(float)));
}

}  // namespace
}  // namespace physics_test
