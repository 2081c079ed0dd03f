// How the autopilot drives, on a level whose traffic schedule is stopped and whose pool cars are
// placed by the test (a placed car keeps its speed: nothing brakes or steers a parked car).
#include "autopilot_fixture.h"
#include "scenes/level_scene.h"

using namespace autopilot_test;
using engine::Vec3;

namespace {

const auto& kLanes = scenes::kLaneX;
// Pool cars by kind: 0, 4 saloons, 1 hatchback, 3 estate, 5 lorry, 8 bus.
constexpr int kSaloon = 0, kHatch = 1, kEstate = 3, kSaloon2 = 4, kLorry = 5, kBus = 8;

struct Staged : PilotedRun {
    void begin(int car, const std::string& upgrades = "000") {
        start(1, car, upgrades);
        traffic->cancelInvoke();  // no spawns, recycling or timed lane changes
    }
    void place(int i, int lane, float z, float speed) {
        engine::Rigidbody* b = traffic->aracrigidbodyler[size_t(i)];
        b->teleport({kLanes[size_t(lane)], b->position().y, z});
        b->setVelocity({0, 0, speed});
    }
    float carZ(int i) const { return traffic->aracrigidbodyler[size_t(i)]->position().z; }
};

TEST(AutopilotDriving, LeavesASlowLaneForTheOpenOneNotTheBlockedOne) {
    Staged r;
    r.begin(1);
    r.place(kLorry, 2, 90, 12);     // slow lorry ahead in its lane
    r.place(kSaloon, 3, 100, 14);   // the right is no better
    bool wentLeft = false, wentRight = false;
    for (int f = 0; f < 20 * 60 && r.z() < r.carZ(kLorry) + 30; ++f) {
        r.h.frame();
        wentLeft = wentLeft || r.pilot->targetlane < 2;
        wentRight = wentRight || r.pilot->targetlane > 2;
    }
    EXPECT_GT(r.z(), r.carZ(kLorry) + 30) << "passed the lorry";
    EXPECT_TRUE(wentLeft);
    EXPECT_FALSE(wentRight);
    EXPECT_EQ(r.log->contacts, 0);
}

// Four cars abreast at 12 m/s: no way through. It brakes to their pace behind them without
// touching them, and sounds the horn at the car ahead, which the traffic hears.
TEST(AutopilotDriving, BoxedInItFollowsThePaceAndSoundsTheHorn) {
    Staged r;
    r.begin(1);
    const int wall[4] = {kSaloon, kHatch, kEstate, kSaloon2};
    for (int lane = 0; lane < 4; ++lane) r.place(wall[lane], lane, 150, 12);
    r.h.seconds(30);
    EXPECT_LT(r.z(), r.carZ(kEstate));
    EXPECT_NEAR(r.vt->rb->velocity().z, 12, 1.5);
    EXPECT_EQ(r.pilot->mode, "boxed in");
    EXPECT_GT(r.pilot->horns, 0);
    EXPECT_EQ(r.traffic->hangiaracseritkorna, kEstate) << "the horn reached the car ahead";
    EXPECT_EQ(r.log->contacts, 0);
}

// Above 150 km/h it passes a slow bus in the next lane close enough for the run's near-miss
// ray, without touching it.
TEST(AutopilotDriving, TakesANearMissPassingASlowCarWhenItIsSafe) {
    Staged r;
    r.begin(18, "666");
    r.place(kBus, 3, 700, 10);
    for (int f = 0; f < 30 * 60 && r.z() < r.carZ(kBus) + 20; ++f) r.h.frame();
    EXPECT_GT(r.z(), r.carZ(kBus) + 20);
    EXPECT_EQ(r.pilot->nearmisspasses, 1);
    EXPECT_EQ(r.vt->toplamcombosayisi, 1);
    EXPECT_EQ(r.log->contacts, 0);
}

// On open road car 1 burns its nitro (twice the gear's force beats its gas); car 18 fully
// upgraded never does (its gas pushes 2.82 times the gear's force).
TEST(AutopilotDriving, BurnsTheNitroOnOpenRoadWhenItPushesHarder) {
    struct Case { int car; const char* upgrades; bool burns; } cases[] = {{1, "000", true}, {18, "666", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.car);
        Staged r;
        r.begin(c.car, c.upgrades);
        bool burnt = false;
        for (int f = 0; f < 10 * 60; ++f) {
            r.h.frame();
            burnt = burnt || r.vt->nosbasmak;
        }
        EXPECT_EQ(burnt, c.burns);
        EXPECT_EQ(r.vt->nosmiktar < 100, c.burns);
    }
}

}  // namespace
