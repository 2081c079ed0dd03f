// The timed lane change: the chooser's window, lane bounds and clearances, the motion, the
// blinker, and what parking or a crash does to a change.
#include <cmath>

#include "traffic_fixture.h"

using namespace traffic_test;
using engine::Vec3;

namespace {
class LaneChange : public TrafficFixture {
protected:
    // Runs frames until the timed change ends; returns the number of frames it took.
    int framesUntilDone(int limit = 600) {
        int n = 0;
        while (t->seritdegistiriliyormu && n < limit) {
            h.frame();
            ++n;
        }
        return n;
    }
};
constexpr int kLeft = 0, kRight = 6;  // draws choosing the first side
}  // namespace

TEST_F(LaneChange, OnlyCarsStrictlyBetweenSixtyAndOneHundredFiftyAheadAreChosen) {
    struct Case { float d; bool chosen; };
    const Case cases[] = {{60, false}, {60.5f, true}, {149.5f, true}, {150, false}, {-30, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d);
        build();
        spawn(1, kLane[1], c.d);
        size_t before = draws.size();
        script = {kLeft};
        t->seritdegistirme();
        EXPECT_EQ(t->seritdegistiriliyormu, c.chosen);
        EXPECT_EQ(t->seritdegistirmeislemi, !c.chosen);
        EXPECT_EQ(draws.size() - before, c.chosen ? 1u : 0u) << "one draw per car in the window";
        if (c.chosen) {
            EXPECT_EQ(t->hangiaracserit, 1);
            EXPECT_FALSE(t->seritsolsag);
        }
        script.clear();
    }
}

// Car 0 sits in an outer lane at 61 m and draws toward the outside with road and that side
// clear: the bound refuses it without trying the other side, and car 4 further on is chosen.
TEST_F(LaneChange, LaneBoundOnTheFirstSideSkipsToTheNextCar) {
    struct Case { const char* what; int lane; int draw; };
    const Case cases[] = {{"rightmost draws right", 3, kRight}, {"leftmost draws left", 0, kLeft}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        build();
        spawn(0, kLane[c.lane], 61);
        spawn(4, kLane[1], 145);
        script = {c.draw, kLeft};
        t->seritdegistirme();
        EXPECT_TRUE(script.empty()) << "both cars examined";
        EXPECT_EQ(t->hangiaracserit, 4);
        EXPECT_FALSE(t->seritsolsag);
    }
}

TEST_F(LaneChange, BlockedFirstSideFallsBackToTheOtherAndABlockedRoadRefuses) {
    // Left first, a car alongside on the left: the change goes right.
    spawn(1, kLane[1], 100);
    put(3, kLane[0], 100);  // a parked car standing there: a collider, not a candidate
    script = {kLeft};
    t->seritdegistirme();
    EXPECT_TRUE(t->seritdegistiriliyormu);
    EXPECT_TRUE(t->seritsolsag);

    // Left first, a car on the left round the point where the side line starts, 40 m behind
    // the rear: the line starts inside it, so the left is blocked and the change goes right.
    build();
    spawn(1, kLane[1], 100);
    put(3, kLane[0], 100 - len(1) / 2 - 40);
    script = {kLeft};
    t->seritdegistirme();
    EXPECT_TRUE(t->seritdegistiriliyormu);
    EXPECT_TRUE(t->seritsolsag);

    // A lorry 20 m ahead in the lane: no change, though both sides are clear.
    build();
    spawn(1, kLane[1], 100);
    put(5, kLane[1], 100 + len(1) / 2 + 20 + len(5) / 2);
    script = {kRight};
    t->seritdegistirme();
    EXPECT_TRUE(script.empty());
    EXPECT_FALSE(t->seritdegistiriliyormu);
    EXPECT_TRUE(t->seritdegistirmeislemi);
}

TEST_F(LaneChange, MotionApproachesOneMetrePerSecondAndEndsPastThreeAndAQuarter) {
    spawn(1, kLane[1], 100, 20);
    script = {kLeft};
    t->seritdegistirme();
    h.frame(30);
    EXPECT_EQ(t->sinyalvarmi, 1);
    EXPECT_NEAR(vel(1).x, -(1 - std::pow(0.9, 30)), 1e-4) << "lerp toward -1 by 0.1 a frame";
    EXPECT_FLOAT_EQ(vel(1).z, 20) << "only vx is touched";
    EXPECT_FLOAT_EQ(t->ilkxkonumseritdegistirme, kLane[1]);
    int frames = 30 + framesUntilDone();
    EXPECT_GT(frames, 3.25 * 60);
    EXPECT_LT(frames, 3.8 * 60);
    EXPECT_LT(pos(1).x, kLane[1] - 3.25f);
    EXPECT_GT(pos(1).x, kLane[0] - 0.1f);
    EXPECT_EQ(vel(1).x, 0);
    EXPECT_EQ(t->sinyalvarmi, 0);
    EXPECT_FALSE(t->sinyalleracikmi);
    EXPECT_TRUE(t->seritdegistirmeislemi);
    EXPECT_FALSE(light(6) || light(7));
}

TEST_F(LaneChange, BlinkerFlashesTheRequestedIndicatorOnlyOnceTheMotionRuns) {
    spawn(1, kLane[1], 100);
    script = {kRight};
    t->seritdegistirme();
    t->sinyaller();
    EXPECT_FALSE(light(7)) << "no request before the first frame of motion";
    h.frame();
    const bool expected[] = {true, false, true, false};
    for (bool on : expected) {
        t->sinyaller();
        EXPECT_EQ(light(7), on);
        EXPECT_EQ(t->sinyalleracikmi, on);
        EXPECT_FALSE(light(6));
    }
}

TEST_F(LaneChange, ParkingTheCarMidChangeKeepsTheChange) {
    // Right change: the parked car creeps toward +x and no other change starts.
    spawn(1, kLane[1], 100);
    script = {kRight};
    t->seritdegistirme();
    h.frame(10);
    put(1, kLane[1], -30, 20);
    t->aracgeridekaldi();
    ASSERT_EQ(t->aktifarabalar[1], 0);
    h.frame(30);
    EXPECT_TRUE(t->seritdegistiriliyormu);
    EXPECT_GT(pos(1).x, 5);
    EXPECT_GT(vel(1).x, 0.9f);
    EXPECT_EQ(vel(1).z, 0);
    spawn(4, kLane[2], 100);
    size_t before = draws.size();
    t->seritdegistirme();
    EXPECT_EQ(draws.size(), before) << "the controller is still busy";

    // Left change: the row lies at smaller x than every lane, so it ends on the next frame.
    build();
    spawn(1, kLane[1], 100);
    script = {kLeft};
    t->seritdegistirme();
    h.frame(10);
    put(1, kLane[1], -30, 20);
    t->aracgeridekaldi();
    h.frame();
    EXPECT_FALSE(t->seritdegistiriliyormu);
    EXPECT_TRUE(t->seritdegistirmeislemi);
    EXPECT_EQ(vel(1).x, 0);
}

TEST_F(LaneChange, ACrashedCarIsChosenAndBrakesWhileItChanges) {
    spawn(1, kLane[1], 100, 30);
    t->carpisma(1);
    script = {kLeft};
    t->seritdegistirme();
    ASSERT_TRUE(t->seritdegistiriliyormu);
    h.seconds(1);
    EXPECT_LT(pos(1).x, kLane[1] - 0.3f);
    EXPECT_LT(vel(1).z, 20);
    EXPECT_TRUE(light(4) && light(5));
}
