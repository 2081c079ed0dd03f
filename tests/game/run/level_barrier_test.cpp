// The level's own barrier is a collider the near-miss rays meet: closing in on it at speed
// counts one near miss, and no more while the car stays beside it.
#include "run_fixture.h"

TEST(LevelBarrier, HuggingTheRealBarrierCountsOneNearMiss) {
    RunFixture f;
    f.start(1);
    f.h.press("oyungazui");
    auto cruise = [&](float x, int frames) {
        f.vt->rb->teleport({x, f.vt->rb->position().y, f.vt->rb->position().z});
        for (int i = 0; i < frames; ++i) {
            f.setVelocity({0, 0, 50});  // 180 km/h straight ahead
            f.h.frame(1);
        }
    };
    cruise(294.0f, 10);  // the left ray reaches x = 292: clear of the barrier's face at 290.75
    EXPECT_EQ(f.vt->hitname, "empty");
    cruise(292.6f, 120);  // within 2 m of the barrier for two seconds
    EXPECT_EQ(f.vt->hitname, "yanduvar");
    EXPECT_EQ(f.vt->toplamcombosayisi, 1);
}

// Full tilt either way, on a new save's car and on the fastest car with every upgrade, gas
// held, with traffic: the car ends against the barrier it steers into, never past it (it used
// to cross a barrier between two physics steps), and a tilt a script sends past what an
// accelerometer reports is held to that range.
TEST(LevelBarrier, FullTiltStaysBetweenTheBarriers) {
    struct Case { int car; float g; };
    for (Case c : {Case{0, 1.0f}, Case{0, -1.0f}, Case{18, 1.0f}, Case{18, -1.0f}, Case{18, 1e20f}}) {
        SCOPED_TRACE(testing::Message() << "car " << c.car << " tilt " << c.g);
        SceneHarness h(20261223);
        if (c.car) {
            h.prefs().setInt("kacinciaraba", c.car);
            h.prefs().setString("kacincikademe" + std::to_string(c.car - 1), "666");
        }
        h.load(4);
        h.frame(1);
        auto* vt = h.find<velocitytest>();
        h.press("oyungazui");
        h.tilt(c.g);
        for (int s = 0; s < 20; ++s) {
            h.seconds(1);
            float x = vt->rb->position().x;
            ASSERT_GT(x, 290.5f) << "after " << s + 1 << " s";
            ASSERT_LT(x, 305.25f) << "after " << s + 1 << " s";
            ASSERT_TRUE(std::isfinite(vt->speed));
        }
    }
}
