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
