// The car's scene values (mass, drag, gear ratios) give the intended performance on an empty
// road, in simulated time: these fail when a value or the physics under it changes.
#include <gtest/gtest.h>

#include "run_fixture.h"
#include "scenes/run_values.h"

namespace {

struct GasRun {
    float at160 = -1, at296 = -1;  // seconds to pass the speed, -1 = never
    float speedAt100 = 0, speedAt120 = 0;
};

GasRun holdGas(int car, const std::string& upgrades) {
    RunFixture f;
    f.start(car, upgrades);
    // An empty road without an end: no finish and no time-out within the two minutes.
    f.vt->gidilecekmesafe = 1000;
    f.vt->kalanzaman = 1e6f;
    f.vt->hizdugmesipress(true);
    GasRun r;
    for (int i = 1; i <= 120 * 60; ++i) {
        f.h.frame(1);
        float t = i / 60.0f;
        if (r.at160 < 0 && f.vt->speed > 160) r.at160 = t;
        if (r.at296 < 0 && f.vt->speed > 296) r.at296 = t;
        if (i == 100 * 60) r.speedAt100 = f.vt->speed;
    }
    r.speedAt120 = f.vt->speed;
    return r;
}

TEST(Tuning, GearRatiosSuitTheShiftLines) {
    const auto& r = scenes::playercar::gearRatios();
    ASSERT_GE(r.size(), 6u);
    for (size_t i = 1; i < r.size(); ++i) EXPECT_GT(r[i], 0.6f * r[i - 1]) << "gear " << i + 1;
}

TEST(Tuning, FirstCarReaches160InTimeAndTopsOutBetween200And240) {
    GasRun r = holdGas(1, "");
    EXPECT_GT(r.at160, 0);
    EXPECT_LT(r.at160, 25);
    EXPECT_GT(r.speedAt120, 200);
    EXPECT_LT(r.speedAt120, 240);
    EXPECT_LT(r.speedAt120 - r.speedAt100, 2.0f);  // levelled off
}

TEST(Tuning, LastCarFullyUpgradedPasses296AndStaysBelow390) {
    GasRun r = holdGas(18, "666");
    EXPECT_GT(r.at296, 0);
    EXPECT_LT(r.speedAt120, 390);
    EXPECT_LT(r.speedAt120 - r.speedAt100, 2.0f);
}

TEST(Tuning, NitroAloneOutpullsGasInTheLowGearsAndBrakingTakesAFewSeconds) {
    float gasAt5 = 0, nitroAt5 = 0;
    for (bool nitro : {false, true}) {
        RunFixture f;
        f.start(1);
        if (nitro) f.vt->nosdugmesipress(true);
        else f.vt->hizdugmesipress(true);
        f.h.seconds(5);
        (nitro ? nitroAt5 : gasAt5) = f.vt->speed;
    }
    EXPECT_GT(nitroAt5, gasAt5 * 1.3f);

    RunFixture f;
    f.start(1);
    f.setVelocity({0, 0, 200 / 3.6f});
    f.vt->speed = 200;
    f.h.press("oyunfrenui");
    int frames = 0;
    while (f.vt->speed > 35 && frames < 600) {
        f.h.frame(1);
        ++frames;
    }
    EXPECT_GT(frames / 60.0f, 1.5f);
    EXPECT_LT(frames / 60.0f, 4.0f);
}

}  // namespace
