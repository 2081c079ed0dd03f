// How the autopilot drives, on a level whose traffic schedule is stopped and whose pool cars are
// placed by the test (a placed car keeps its speed: nothing brakes or steers a parked car).
#include "autopilot_fixture.h"
#include "game/autopilot/autopilot_tuning.h"
#include "scenes/level_scene.h"

using namespace autopilot_test;
using engine::Vec3;

namespace {

const auto& kLanes = scenes::kLaneX;
// Pool cars by kind: 0, 4 saloons, 1 hatchback, 3 estate, 5 lorry, 8 bus.
constexpr int kSaloon = 0, kHatch = 1, kEstate = 3, kSaloon2 = 4, kLorry = 5, kBus = 8;

struct Staged : PilotedRun {
    void begin(int car, const std::string& upgrades = "000", int level = 1, int control = 0) {
        start(level, car, upgrades, control);
        traffic->cancelInvoke();  // no spawns, recycling or timed lane changes
    }
    void place(int i, int lane, float z, float speed) {
        engine::Rigidbody* b = traffic->aracrigidbodyler[size_t(i)];
        b->teleport({kLanes[size_t(lane)], b->position().y, z});
        b->setVelocity({0, 0, speed});
    }
    float carZ(int i) const { return traffic->aracrigidbodyler[size_t(i)]->position().z; }
    // The player's car put in a lane at a speed.
    void player(int lane, float z, float speed) {
        vt->rb->teleport({kLanes[size_t(lane)], vt->rb->position().y, z});
        vt->rb->setVelocity({0, 0, speed});
        vt->speed = speed * 3.6f;  // the drive model's last reading, or its first step creeps
    }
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

// Behind a car in the right lane, with the next lane blocked just ahead and the two lanes
// beyond open: it falls back until it can cross the blocked lane, and gets through.
TEST(AutopilotDriving, DropsBackToCrossABlockedLaneToAnOpenOne) {
    Staged r;
    r.begin(1);
    r.player(3, 0, 10);
    r.place(kSaloon, 3, r.vt->rb->position().z + 11, 10);  // 7 m ahead of its bumper
    r.place(kHatch, 2, r.vt->rb->position().z + 8, 10);
    for (int f = 0; f < 60 * 60 && r.pilot->lane > 1; ++f) r.h.frame();
    EXPECT_LE(r.pilot->lane, 1);
    r.h.seconds(10);
    EXPECT_GT(r.z(), r.carZ(kSaloon) + 20) << "then it drives past";
    EXPECT_EQ(r.log->contacts, 0);
}

// Under tilt a lane change eases over only when the lanes it moves between are clear. Held
// in its lane by two cars beside until they drop back (by then it has followed the lorry long
// enough to know its speed), car 1 leaves a lorry at 22 m/s about 190 m ahead at a driver's
// pace, about 0.7 s for the lane; a lorry 45 m ahead gets the quickest change the planner
// counts on. The change is timed from leaving the lane centre to reaching the next one.
TEST(AutopilotDriving, UnderTiltEasesOverOnlyWhenTheLanesAreClear) {
    struct Case { float lorryGap, lorrySpeed; bool heldBeside, calm; } cases[] = {
        {200, 22, true, true},
        {45, 12, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lorryGap);
        Staged r;
        r.begin(1, "000", 1, 1);
        r.player(2, 0, 25);
        r.place(kLorry, 2, r.z() + c.lorryGap, c.lorrySpeed);
        if (c.heldBeside) {
            r.place(kSaloon, 1, r.z(), 18);
            r.place(kHatch, 3, r.z(), 18);
        }
        float left = -1, arrived = -1, fastest = 0;
        bool calmSeen = false, quickSeen = false;
        for (int f = 0; f < 20 * 60 && arrived < 0; ++f) {
            r.h.frame();
            const float x = r.vt->rb->position().x;
            if (left < 0 && std::fabs(x - kLanes[2]) > 0.3f) left = f / 60.0f;
            if (left < 0) continue;
            (r.pilot->calm ? calmSeen : quickSeen) = true;
            fastest = std::max(fastest, std::fabs(r.vt->rb->velocity().x));
            if (r.pilot->targetlane != 2 && std::fabs(x - kLanes[size_t(r.pilot->targetlane)]) < 0.3f) arrived = f / 60.0f;
        }
        ASSERT_GE(arrived, 0) << "changed lanes";
        EXPECT_NE(calmSeen, quickSeen) << "one pace for the whole change";
        EXPECT_EQ(calmSeen, c.calm);
        EXPECT_EQ(r.pilot->calmchanges, c.calm ? 1 : 0);
        if (c.calm) {
            EXPECT_GT(arrived - left, 0.4f);
            EXPECT_LT(fastest, autopilot::tuning::kTiltCalmSideSpeed + 0.5f);
        } else {
            EXPECT_LT(arrived - left, 0.25f);
            EXPECT_GT(fastest, 2 * autopilot::tuning::kTiltCalmSideSpeed);
        }
        EXPECT_EQ(r.log->contacts, 0);
    }
}

// Four cars abreast at 10.5 m/s on a long level: a wall. Following it to the finish would take
// far longer than creeping until it is out of sight, so it creeps, then drives on.
TEST(AutopilotDriving, WaitsOutAWallOnALongLevel) {
    Staged r;
    r.begin(1, "000", 20);
    r.vt->kalanzaman = 1000;  // the level's distance matters here, not its clock
    const int wall[4] = {kSaloon, kHatch, kEstate, kSaloon2};
    for (int lane = 0; lane < 4; ++lane) r.place(wall[lane], lane, 150, 10.5f);
    r.h.seconds(40);
    EXPECT_EQ(r.pilot->mode, "waiting out a wall");
    EXPECT_EQ(r.pilot->walls, 1);
    EXPECT_NEAR(r.vt->rb->velocity().z, 9, 0.3) << "creeping";
    bool drove = false;
    for (int f = 0; f < 200 * 60 && !drove; ++f) {
        r.h.frame();
        drove = r.pilot->mode == "driving";
    }
    EXPECT_TRUE(drove);
    EXPECT_GT(r.carZ(kEstate) - r.z(), autopilot::kSight - 10) << "the wall had drawn out of sight";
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
