// The lane planner on hand-made roads: four lanes, the own car at 70 m/s, bumpers at 0 and -4.7.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/autopilot/lane_planner.h"

using autopilot::Plan;
using autopilot::PlanCar;
using autopilot::PlanInput;

namespace {

constexpr unsigned lane(int i) { return 1u << unsigned(i); }

// A saloon whose rear is `rear` metres ahead of the own front bumper.
PlanCar saloon(unsigned lanes, float rear, float speed) { return {rear, rear + 4.6f, speed, lanes}; }

PlanInput road(int ownLane, std::vector<PlanCar> cars, float speed = 70) {
    PlanInput in;
    in.front = 0;
    in.rear = -4.7f;
    in.speed = speed;
    in.accel = 1.5f;
    in.brakeDecel = 34;
    in.laneCount = 4;
    in.lane = in.target = ownLane;
    in.changeTime = 0.3f;
    in.cars = std::move(cars);
    return in;
}

}  // namespace

constexpr int kAny = 9;

TEST(LanePlanner, PlansThroughTheTrafficOrBrakes) {
    struct Case {
        const char* what;
        PlanInput in;
        bool fullGas;       // a sequence survives at full gas
        int move;           // the first move (kAny: any)
        int finalLane;      // kAny: any
    } cases[] = {
        {"open road: full gas in its lane", road(1, {}), true, 0, 1},
        {"a slow car ahead, the left open, the right blocked far ahead: left now",
         road(1, {saloon(lane(1), 60, 15), saloon(lane(2), 120, 15)}), true, -1, 0},
        // At 40 m/s, a slow car ahead, cars beside in lanes 0 and 3; in lane 2 the nearest car
        // is nearly as fast: lane 2 is the way, unless a slow car stands behind that one.
        {"the right lane's nearest car is fast: right now",
         road(1, {saloon(lane(1), 50, 15), saloon(lane(0), -3, 40), saloon(lane(3), -3, 40), saloon(lane(2), 30, 38)}, 40),
         true, 1, kAny},
        {"a slow car behind the right lane's nearest one shuts the right too",
         road(1, {saloon(lane(1), 50, 15), saloon(lane(0), -3, 40), saloon(lane(3), -3, 40), saloon(lane(2), 30, 38),
                  saloon(lane(2), 80, 10)},
              40),
         false, kAny, kAny},
        // Boxed in: a slow car ahead and a car beside on either side.
        {"cars beside on both sides: it brakes and keeps its lane for now",
         road(1, {saloon(lane(1), 60, 15), saloon(lane(0), -3, 70), saloon(lane(2), -3, 70)}), false, 0, kAny},
        // A change under way is finished, not turned back, while both lanes are free.
        {"a change under way is finished",
         [] {
             PlanInput in = road(1, {saloon(lane(1), 150, 20)});
             in.target = 2;
             in.changeLeft = 0.15f;
             return in;
         }(),
         true, 0, kAny},
        {"a wall across three lanes far ahead: it keeps to the open lane",
         road(3, {saloon(lane(0), 90, 12), saloon(lane(1), 90, 12), saloon(lane(2), 90, 12)}), true, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Plan p = autopilot::planLanes(c.in);
        ASSERT_TRUE(p.found);
        EXPECT_EQ(p.brakeFor == 0, c.fullGas);
        if (c.move != kAny) {
            EXPECT_EQ(p.move, c.move);
        }
        if (c.finalLane != kAny) {
            EXPECT_EQ(p.finalLane, c.finalLane);
        }
        EXPECT_GE(p.room, -1e-3f) << "it ends where it can still brake to the pace ahead";
    }
}

// No sequence at all when a crashed car stands close ahead in every lane it could reach.
TEST(LanePlanner, FindsNothingWhenEveryLaneIsShutClose) {
    std::vector<PlanCar> cars;
    for (int i = 0; i < 4; ++i) cars.push_back(saloon(lane(i), 8, 0));
    EXPECT_FALSE(autopilot::planLanes(road(1, cars)).found);
}

// The same input gives the same plan, whatever the order the cars were seen in.
TEST(LanePlanner, IsDeterministicAndIndependentOfTheOrderOfTheCars) {
    std::vector<PlanCar> cars = {saloon(lane(1), 60, 15), saloon(lane(2), 35, 30), saloon(lane(0), 90, 20),
                                 saloon(lane(3), 20, 25), saloon(lane(2), 100, 10)};
    const Plan a = autopilot::planLanes(road(1, cars));
    std::reverse(cars.begin(), cars.end());
    const Plan b = autopilot::planLanes(road(1, cars));
    EXPECT_TRUE(a.found);
    EXPECT_EQ(a.move, b.move);
    EXPECT_EQ(a.brakeFor, b.brakeFor);
    EXPECT_EQ(a.finalLane, b.finalLane);
    EXPECT_FLOAT_EQ(a.room, b.room);
}
