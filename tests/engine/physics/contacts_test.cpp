// Contact callbacks: one per new pair with the step's impulse, again only after separating,
// delivered to every enabled component of both objects, and safe against callbacks that move,
// disable or destroy objects.
#include "physics_fixture.h"

namespace physics_test {
namespace {

class Contacts : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        ground = &staticBox("ground", {0, -0.5f, 0}, {20, 1, 20});
        groundProbe = &ground->addComponent<ContactProbe>();
        crate = &body("crate", {0, 3, 0}, kMass, true);
        crate->constraints = FreezeRotation;
        crateProbe = &crate->gameObject().addComponent<ContactProbe>();
    }
    // Steps until the crate's probe has heard `n` contacts; the speed just before the last.
    float stepUntilHits(size_t n, int maxSteps = 300) {
        float before = 0;
        for (int i = 0; i < maxSteps && crateProbe->hits.size() < n; ++i) {
            before = crate->velocity().y;
            steps();
        }
        return before;
    }
    static constexpr float kMass = 3;
    GameObject* ground;
    ContactProbe* groundProbe;
    Rigidbody* crate;
    ContactProbe* crateProbe;
};

TEST_F(Contacts, DroppedBoxReportsOnceWithItsStoppingImpulse) {
    const float vImpact = stepUntilHits(1);
    ASSERT_EQ(crateProbe->hits.size(), 1u);
    ASSERT_EQ(groundProbe->hits.size(), 1u);
    const Collision& c = crateProbe->hits[0];
    EXPECT_EQ(c.other, ground);
    EXPECT_EQ(groundProbe->hits[0].other, &crate->gameObject());
    // Falling at vImpact (< 0) and stopped in that step: the ground pushes up by about m |v|.
    EXPECT_LT(vImpact, -5);
    EXPECT_NEAR(c.impulse.y, kMass * -vImpact, 0.25f * kMass * -vImpact);
    EXPECT_NEAR(c.impulse.x, 0, 1e-3);
    EXPECT_NEAR(groundProbe->hits[0].impulse.y, -c.impulse.y, 1e-4);
    EXPECT_NEAR(c.relativeVelocity.y, -vImpact, 0.5f);  // the ground's velocity minus ours
    EXPECT_NEAR(c.point.y, 0, 0.15f);  // between the surfaces, within the step's overlap
    steps(100);  // resting on it: the pair stays touching, no new calls
    EXPECT_EQ(crateProbe->hits.size(), 1u);
    EXPECT_EQ(groundProbe->hits.size(), 1u);
}

TEST_F(Contacts, AgainAfterSeparating) {
    stepUntilHits(1);
    steps(10);
    crate->setVelocity({0, 8, 0});
    steps(10);
    ASSERT_GT(crate->transform().position().y, 1.5f) << "in the air again";
    stepUntilHits(2);
    EXPECT_EQ(crateProbe->hits.size(), 2u);
    EXPECT_EQ(groundProbe->hits.size(), 2u);
    EXPECT_GT(crateProbe->hits[1].impulse.y, 0);
}

TEST_F(Contacts, EveryEnabledComponentHearsIt) {
    auto& second = crate->gameObject().addComponent<ContactProbe>();
    auto& muted = crate->gameObject().addComponent<ContactProbe>();
    muted.setEnabled(false);
    stepUntilHits(1);
    EXPECT_EQ(second.hits.size(), 1u);
    EXPECT_TRUE(muted.hits.empty());
}

TEST_F(Contacts, TwoStaticCollidersNeverReport) {
    GameObject& wall = staticBox("wall", {0, 0, 0}, {1, 1, 1});  // overlaps the ground
    auto& probe = wall.addComponent<ContactProbe>();
    steps(5);
    EXPECT_TRUE(probe.hits.empty());
}

TEST_F(Contacts, CallbacksMayDestroyMoveOrDisable) {
    // A second crate lands at the same time; the first callback destroys it, moves its own body
    // and disables the ground's probe. The remaining deliveries must cope.
    Rigidbody& other = body("other", {3, 3, 0}, kMass, true);
    int otherHeard = 0;  // the probe itself is freed with its object at the end of the frame
    other.gameObject().addComponent<ContactProbe>().action = [&](ContactProbe&, const Collision&) { ++otherHeard; };
    crateProbe->action = [&](ContactProbe&, const Collision&) {
        scene().destroy(other.gameObject());
        crate->teleport({0, 10, 0});
        groundProbe->setEnabled(false);
    };
    stepUntilHits(1);
    EXPECT_EQ(crateProbe->hits.size(), 1u);
    EXPECT_EQ(otherHeard, 0) << "destroyed before its turn";
    EXPECT_TRUE(groundProbe->hits.empty() || groundProbe->hits.size() == 1u);
    steps();  // the destroyed body leaves the world at the end of the frame
    EXPECT_FALSE(Physics::raycast({3, 5, 0}, {0, -1, 0}, 4.5f));
    EXPECT_GT(crate->transform().position().y, 9);
}

TEST_F(Contacts, DeactivatingInACallbackReturnsCleanly) {
    crateProbe->action = [&](ContactProbe& self, const Collision&) { self.gameObject().setActive(false); };
    auto& after = crate->gameObject().addComponent<ContactProbe>();
    stepUntilHits(1);
    EXPECT_TRUE(after.hits.empty()) << "an inactive object hears nothing more";
    steps(5);
    EXPECT_FALSE(Physics::raycast({0, 5, 0}, {0, -1, 0}, 4.9f));
    crateProbe->action = nullptr;
    crate->gameObject().setActive(true);
    steps();
    EXPECT_EQ(crateProbe->hits.size(), 2u) << "back in the world: a new pair";
    EXPECT_TRUE(Physics::raycast({0, 5, 0}, {0, -1, 0}, 4.9f));
}

}  // namespace
}  // namespace physics_test
