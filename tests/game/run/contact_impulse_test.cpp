// The masses of the player's car and the pool cars make the crash threshold of 25000 N s mean
// what a player expects: running into a car from behind 50 km/h or more faster than it is a
// crash, a nudge under about 20 km/h of closing speed or a side scrape is light. Real Bullet,
// real cars of the pool: the impulse is the one the engine reports for the first contact.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "run_end_fixture.h"

using namespace engine;

namespace {

// Records the first contact of the player's car with a pool car.
struct ContactProbe : Component {
    bool seen = false;
    Vec3 impulse, relativeVelocity;
    void onCollisionEnter(const Collision& c) override {
        if (seen || !c.other || c.other->tag() != "trafikarabalar") return;
        seen = true;
        impulse = c.impulse;
        relativeVelocity = c.relativeVelocity;
    }
};

struct ImpulseCase {
    const char* what;
    int poolIndex;      // 1 the lightest car of the pool (a hatchback), 8 the heaviest (a bus)
    float playerKmh;    // forward speed of the player's car
    float otherKmh;     // forward speed of the pool car
    float sideKmh;      // the player's speed toward the pool car across the road
    float laneOffset;   // the pool car's x from the player's, metres
    bool crash;
};

TEST(ContactImpulse, RearEndsFiftyFasterCrashWhileNudgesAndScrapesStayLight) {
    const ImpulseCase cases[] = {
        {"rear-end of a hatchback 50 km/h faster", 1, 130, 80, 0, 0, true},
        {"rear-end of a bus 50 km/h faster", 8, 130, 80, 0, 0, true},
        {"nudge of a hatchback 18 km/h faster", 1, 98, 80, 0, 0, false},
        {"nudge of a bus 18 km/h faster", 8, 98, 80, 0, 0, false},
        {"side scrape along a bus at 14 km/h across", 8, 100, 100, 14, 3.25f, false},
        {"full swerve into a bus at 40 km/h across", 8, 100, 100, 40, 3.25f, true},
    };
    for (const ImpulseCase& k : cases) {
        SCOPED_TRACE(k.what);
        RunEnd r;
        r.start();
        auto& probe = r.vt->gameObject().addComponent<ContactProbe>();
        GameObject* other = r.poolCar(k.poolIndex);
        ASSERT_NE(other, nullptr);
        auto* body = other->getComponent<Rigidbody>();
        // Alongside, or with a gap of 3 m between the player's nose and the pool car's tail.
        const float length = other->getComponent<BoxCollider>()->size().z;
        auto* own = r.vt->gameObject().getComponent<BoxCollider>();
        const float nose = own->center().z + own->size().z / 2;
        const float otherZ = k.sideKmh > 0 ? 0.5f : nose + 3 + length / 2;
        body->teleport({299.5f + k.laneOffset, other->transform().position().y, otherZ});
        body->setVelocity({0, 0, k.otherKmh / 3.6f});
        r.vt->rb->teleport({299.5f, 0, 0});
        r.vt->rb->setVelocity({k.sideKmh / 3.6f, 0, k.playerKmh / 3.6f});
        r.vt->speed = k.playerKmh;
        if (k.sideKmh > 0) r.vt->yanalhiz = k.sideKmh / 3.6f;
        for (int i = 0; i < 300 && !probe.seen; ++i) {
            if (k.sideKmh > 0) r.vt->rb->setVelocity({k.sideKmh / 3.6f, 0, r.vt->rb->velocity().z});
            r.h.fixedStep();
        }
        ASSERT_TRUE(probe.seen);
        std::printf("  %-44s impulse (%8.0f, %8.0f) N s, closing %5.1f km/h\n", k.what, probe.impulse.x,
                    probe.impulse.z,
                    std::sqrt(probe.relativeVelocity.x * probe.relativeVelocity.x +
                              probe.relativeVelocity.z * probe.relativeVelocity.z) * 3.6f);
        const bool strong = std::fabs(probe.impulse.x) > velocitytest::kStrongImpulse ||
                            std::fabs(probe.impulse.z) > velocitytest::kStrongImpulse;
        EXPECT_EQ(strong, k.crash);
        EXPECT_EQ(r.vt->kazami, k.crash);
    }
}

}  // namespace
