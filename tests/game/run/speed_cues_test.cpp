// Speed cues: the wind streaks come in from 0.8 of the high-speed threshold (for car 1, whose
// threshold is 160 km/h, from 128) and are full at 1.3 of it; the chase camera shakes only at
// speed and rests on its place when slow.
#include "engine/ui/ui.h"
#include "game/camera/kamerasarsinti.h"
#include "game/run/ruzgarcizgileri.h"
#include "run_fixture.h"

using namespace engine;

namespace {
void cruise(RunFixture& f, float kmh, int frames) {
    for (int i = 0; i < frames; ++i) {
        f.setVelocity({0, 0, kmh / 3.6f});
        f.h.frame(1);
    }
}
}  // namespace

TEST(SpeedCues, WindStreaksGrowFromBelowTheHighSpeedThresholdAndTheCameraShakesOnlyFast) {
    // Car 1: nominal top speed 200 km/h, threshold 160.
    struct Case { float kmh, streaks; bool shaking; } cases[] = {
        {90, 0, false}, {128, 0, true}, {168, 0.5f, true}, {208, 1, true}, {300, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kmh << " km/h");
        RunFixture f;
        f.start(1);
        auto* wind = f.h.find<ruzgarcizgileri>();
        auto* shake = f.h.find<camera::kamerasarsinti>();
        ASSERT_NE(wind, nullptr);
        ASSERT_NE(shake, nullptr);
        const Vec3 home = shake->yer;
        f.h.press("oyungazui");  // held, so the creep rule does not hold the car at 32 km/h
        cruise(f, c.kmh, 20);
        EXPECT_NEAR(wind->guc, c.streaks, 0.02f) << "speed " << f.vt->speed;
        float brightest = 0, farthest = 0;
        for (int i = 0; i < 30; ++i) {
            cruise(f, c.kmh, 1);
            for (GameObject* s : wind->cizgiler) brightest = std::max(brightest, s->getComponent<RectTransform>()->alpha);
            farthest = std::max(farthest, (shake->transform().localPosition() - home).length());
        }
        EXPECT_EQ(brightest > 0, c.streaks > 0);
        EXPECT_LE(brightest, ruzgarcizgileri::kMaxAlpha);
        EXPECT_EQ(farthest > 1e-4f, c.shaking);
        EXPECT_LE(farthest, camera::kamerasarsinti::kAmplitude);
    }
}
