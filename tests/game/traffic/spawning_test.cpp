// Spawning, the cap, recycling, per-frame braking and the crashed mark.
#include "traffic_fixture.h"

using namespace traffic_test;
using engine::Vec3;

namespace {

class Spawning : public TrafficFixture {};

class Schedule : public TrafficFixture {
    void SetUp() override { build(true); }
};

int spawnAttempts(const std::vector<std::pair<int, int>>& draws) {
    int n = 0;
    for (auto& d : draws) n += d == std::pair<int, int>{0, 17};
    return n;
}

}  // namespace

TEST_F(Schedule, StartUpMovesNothingAndTheFirstAttemptComesAfterOneSecond) {
    std::vector<Vec3> parked;
    for (int i = 0; i < trafikolusturma::kPool; ++i) parked.push_back(pos(i));
    // Six attempts, each a full spawn (car, lane, speed); some may be withdrawn, all count.
    for (int a = 0; a < 6; ++a) script.insert(script.end(), {a, a % 4, 5});
    h.seconds(0.95);
    EXPECT_TRUE(draws.empty());
    for (int i = 0; i < trafikolusturma::kPool; ++i) EXPECT_EQ(pos(i), parked[i]) << "car " << i;
    h.seconds(0.1);  // 1.05 s: the attempt at 1.0 s
    EXPECT_EQ(spawnAttempts(draws), 1);
    EXPECT_EQ(t->kacarabaaktif, 1);
    EXPECT_NEAR(pos(0).z, 200, 1.0) << "placed 200 m ahead at 1.0 s, driven since";
    EXPECT_FLOAT_EQ(pos(0).x, kLane[0]);
    EXPECT_FLOAT_EQ(vel(0).z, 15);
    h.seconds(1.0);  // 2.05 s: attempts at 1.2, 1.4, 1.6, 1.8, 2.0
    EXPECT_EQ(spawnAttempts(draws), 6);
    for (const char* m : {"aracgeridekaldi", "aracolustur", "seritdegistirme", "sinyaller", "sinyallerkorna"})
        EXPECT_TRUE(t->isInvoking(m)) << m;
}

TEST_F(Spawning, CapFollowsThePlayersSpeedAroundTwoHundred) {
    struct Case { float speed; int before; int after; };
    const Case cases[] = {
        {0, 10, 13},        // the first frame of a run: the initial 10 never limits
        {199.9f, 18, 13},
        {200.1f, 13, 18},
        {200, 13, 13},      // exactly 200 keeps the cap
        {200, 18, 18},
    };
    for (const Case& c : cases) {
        t->maxarac = c.before;
        playerSpeed(c.speed);
        t->update();
        EXPECT_EQ(t->maxarac, c.after) << "speed " << c.speed << " from " << c.before;
    }
}

TEST_F(Spawning, LoweringTheCapRemovesNoCarButStopsSpawning) {
    for (int i = 0; i < 15; ++i) spawn(i, kLane[i % 4], 20 + 12.0f * i);
    playerSpeed(150);
    t->update();
    EXPECT_EQ(t->maxarac, 13);
    EXPECT_EQ(t->kacarabaaktif, 15);
    size_t before = draws.size();
    t->aracolustur();
    EXPECT_EQ(draws.size(), before) << "an attempt at the cap draws nothing";
    EXPECT_EQ(t->kacarabaaktif, 15);
}

TEST_F(Spawning, DrawingAnActiveCarLosesTheAttempt) {
    spawn(3, kLane[1], 60);
    script = {3};
    t->aracolustur();
    EXPECT_EQ(draws.size(), 4u) << "three draws for the spawn, one for the lost attempt";
    EXPECT_EQ(t->rasgelekacinci, 3);
    EXPECT_EQ(t->kacarabaaktif, 1);
    EXPECT_FLOAT_EQ(pos(3).z, 60);
}

// Car 0 (saloon) already on the road; car 1 (hatchback) enters at z = 200 in lane 1. Two
// cars closer than 12 m bumper to bumper in the same lane overlap.
TEST_F(Spawning, OverlapWindowWithdrawsTheNewCarOnlyInTheSameLane) {
    struct Case { const char* what; int lane; float gapAhead; bool overlaps; };
    const Case cases[] = {
        {"side by side", 1, -1, true},
        {"11.9 m ahead", 1, 11.9f, true},
        {"12.1 m ahead", 1, 12.1f, false},
        {"11.9 m behind", 1, -11.9f, true},
        {"12.1 m behind", 1, -12.1f, false},
        {"neighbouring lane, level", 2, -1, false},
        {"neighbouring lane, left", 0, 0.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        build();
        float half0 = len(0) / 2, half1 = len(1) / 2;
        float z0 = 200;  // side by side unless a gap says otherwise
        if (c.gapAhead > 0) z0 = 200 + half1 + c.gapAhead + half0;
        if (c.gapAhead < -2) z0 = 200 - half1 + c.gapAhead - half0;
        spawn(0, kLane[c.lane], z0);
        script = {1, 1, 7};
        t->aracolustur();
        EXPECT_EQ(t->aktifarabalar[1], c.overlaps ? 0 : 1);
        EXPECT_EQ(t->kacarabaaktif, c.overlaps ? 1 : 2);
        if (c.overlaps) {
            EXPECT_EQ(pos(1), (Vec3{5, pos(1).y, 0})) << "back to its place in the row";
            EXPECT_EQ(vel(1), Vec3{});
        } else {
            EXPECT_EQ(pos(1), (Vec3{kLane[1], pos(1).y, 200}));
            EXPECT_FLOAT_EQ(vel(1).z, 17);
        }
    }
}

TEST_F(Spawning, RecyclingParksCarsPastTwentyBehindOrTwoHundredThirtyAhead) {
    struct Case { float z; bool parked; };
    const Case cases[] = {{-20, false}, {-20.5f, true}, {230, false}, {230.5f, true}, {100, false}};
    for (int i = 0; i < 5; ++i) {
        int car = 2 * i + 1;
        spawn(car, kLane[i % 4], cases[i].z);
        t->carpisma(car);
        for (int l = 0; l < 4; ++l) t->aracisiklari[4 * car + l]->setActive(true);
    }
    t->aracgeridekaldi();
    int active = 0;
    for (int i = 0; i < 5; ++i) {
        int car = 2 * i + 1;
        SCOPED_TRACE(cases[i].z);
        const Case& c = cases[i];
        active += !c.parked;
        EXPECT_EQ(t->aktifarabalar[car], c.parked ? 0 : 1);
        EXPECT_EQ(t->kazaliarabalar[car], c.parked ? 0 : 1) << "crashed mark cleared only on parking";
        for (int l = 0; l < 4; ++l) EXPECT_EQ(light(4 * car + l), !c.parked) << "light " << l;
        if (c.parked) {
            EXPECT_EQ(pos(car), (Vec3{5.0f * car, pos(car).y, 0}));
            EXPECT_EQ(vel(car), Vec3{});
        }
    }
    EXPECT_EQ(t->kacarabaaktif, active);
}

TEST_F(Spawning, CrashedMarkSurvivesASpawnAndOutOfPoolIndicesAreIgnored) {
    t->carpisma(4);
    t->carpisma(-1);
    t->carpisma(18);
    spawn(4, kLane[2], 80);
    EXPECT_EQ(t->kazaliarabalar[4], 1);
    int marked = 0;
    for (int v : t->kazaliarabalar) marked += v;
    EXPECT_EQ(marked, 1);
}

// Car 6 (hatchback) at 30 m/s behind an obstacle in its lane; one frame of driving.
TEST_F(Spawning, BrakingBehindAnObstacle) {
    struct Case { const char* what; int obstacle; float gap; float speed; float expect; bool lights; };
    const Case cases[] = {
        // A saloon 4 m ahead of the bumper: straight down to 10, no brake lights.
        {"saloon 4 m ahead", 0, 4, 30, 10, false},
        // 0.5 m ahead: the probe point lies inside the saloon, which still blocks.
        {"saloon 0.5 m ahead", 0, 0.5f, 30, 10, false},
        {"saloon touching", 0, 0, 30, 10, false},
        // Every kind is wider than the side lines 1 m either side: 15 m ahead, gradual braking.
        {"saloon 15 m ahead", 0, 15, 30, engine::lerp(30, 10, 0.02f), true},
        {"hatchback 15 m ahead", 1, 15, 30, engine::lerp(30, 10, 0.02f), true},
        {"lorry 15 m ahead", 5, 15, 30, engine::lerp(30, 10, 0.02f), true},
        {"lorry 15 m ahead at 10.5", 5, 15, 10.5f, 10.5f, false},
        {"lorry 15 m ahead at 10", 5, 15, 10, 10, false},
        {"lorry 25 m ahead", 5, 25, 30, 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        build();
        spawn(6, kLane[1], 100);
        put(6, kLane[1], 100, c.speed);
        float obstacleZ = 100 + len(6) / 2 + c.gap + len(c.obstacle) / 2;
        put(c.obstacle, kLane[1], obstacleZ, 0);  // parked where it stands: a collider only
        t->aracisiklari[24]->setActive(!c.lights);  // the frame must set them either way
        t->update();
        EXPECT_FLOAT_EQ(vel(6).z, c.expect);
        EXPECT_EQ(light(24), c.lights);
        EXPECT_EQ(light(25), c.lights);
        EXPECT_FLOAT_EQ(t->aracbaslangickonum.z, 100 + len(6) / 2 + 1);
    }
}

TEST_F(Spawning, TrafficBrakesBehindASlowPlayerInItsLane) {
    playerSpeed(5);
    float playerRear = -kPlayerBoxSize.z / 2;
    spawn(7, kLane[2], playerRear - 3 - len(7) / 2, 30);
    spawn(9, kLane[3], playerRear - 3 - len(9) / 2, 30);  // the next lane: not slowed
    t->update();
    EXPECT_FLOAT_EQ(vel(7).z, 10);
    EXPECT_FLOAT_EQ(vel(9).z, 30);
}

TEST_F(Spawning, CrashedCarSlowsTowardFiveWithBrakeLightsOn) {
    spawn(2, kLane[0], 100, 30);
    t->carpisma(2);
    h.frame();
    EXPECT_TRUE(light(8) && light(9));
    EXPECT_LT(vel(2).z, 30);
    h.seconds(3);
    EXPECT_NEAR(vel(2).z, 5, 0.01);
    EXPECT_TRUE(light(8) && light(9));
    EXPECT_FALSE(light(10) || light(11)) << "indicators are not touched";
}

TEST_F(Spawning, APoolCarKeepsItsSpeedOnAClearRoad) {
    spawn(11, kLane[3], 50, 23);
    float y = pos(11).y;
    h.seconds(5);
    EXPECT_FLOAT_EQ(vel(11).z, 23);
    EXPECT_NEAR(pos(11).z, 50 + 23 * 5, 0.5);
    EXPECT_FLOAT_EQ(pos(11).y, y);
    EXPECT_FLOAT_EQ(pos(11).x, kLane[3]);
}
