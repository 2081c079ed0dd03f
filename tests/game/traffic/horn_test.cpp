// The horn-provoked lane change: which calls are refused, the chooser's two paths and how it
// runs beside a timed change.
#include "traffic_fixture.h"

using namespace traffic_test;

namespace {
// Presses the horn at one car through kornaserit and checks whether a lane change starts, to which
// side, and how it runs beside the timed change of seritdegistirme. The fixture places cars and
// scripts the draw that picks the first side. The horn keeps its own state in the fields ending in
// korna, so both changes can run together. They meet in hangiaracserit, the car of the last timed
// change, which the horn refuses.
class Horn : public TrafficFixture {};
// Draws that make the chooser try the left or the right side first; they are not lane indexes.
constexpr int kLeft = 0, kRight = 6;
}  // namespace

TEST_F(Horn, RefusesCarZeroBeforeAnyTimedChangeAndTheCarOfTheLastOne) {
    spawn(0, kLane[1], 50);
    spawn(3, kLane[1], 100);
    t->kornaserit(0);
    EXPECT_TRUE(t->seritdegistirmeislemikorna);
    EXPECT_EQ(draws.size(), 6u) << "no draw for a refused press";

    script = {kLeft};
    t->seritdegistirme();  // car 0 is outside the window: car 3 changes
    ASSERT_EQ(t->hangiaracserit, 3);
    h.seconds(4);
    ASSERT_TRUE(t->seritdegistirmeislemi) << "the timed change is over";
    // hangiaracserit still holds 3 after the change has ended, so car 3 stays refused.
    t->kornaserit(3);
    EXPECT_TRUE(t->seritdegistirmeislemikorna);
    EXPECT_EQ(t->hangiaracseritkorna, 0);

    script = {kLeft};
    // Car 0 is accepted now that the last timed change belongs to car 3: the refusal compares with
    // hangiaracserit and is not tied to index 0.
    t->kornaserit(0);
    EXPECT_EQ(t->hangiaracseritkorna, 0);
    EXPECT_TRUE(t->seritdegistiriliyormukorna);
    EXPECT_FALSE(t->seritsolsagkorna);
}

TEST_F(Horn, ASecondPressDuringAChangeIsIgnored) {
    spawn(2, kLane[1], 40);
    spawn(4, kLane[2], 60);
    script = {kLeft};
    t->kornaserit(2);
    ASSERT_TRUE(t->seritdegistiriliyormukorna);
    size_t before = draws.size();
    t->kornaserit(4);
    EXPECT_EQ(t->hangiaracseritkorna, 2);
    EXPECT_EQ(draws.size(), before);
    // Car 2's change is still running, and these two indexes must leave its record alone as well.
    t->kornaserit(-1);
    t->kornaserit(18);
    EXPECT_EQ(t->hangiaracseritkorna, 2);
}

// Car 1 at 60 m in the given lane; an optional lorry ahead in its lane at `ahead` metres from
// the bumper and optional parked cars alongside in the neighbouring lanes.
TEST_F(Horn, ChooserPaths) {
    enum Result { None, Left, Right };
    struct Case {
        const char* what; int lane; int draw; float ahead; bool leftBlocked; bool rightBlocked; Result result;
    };
    // With a left draw, a lorry at 25 m permits the left change but not the switch to the right,
    // and at 15 m nothing. With a right draw, 25 m already refuses both sides. On a clear road a
    // blocked first side leads to the other one, but a draw towards the road's edge ends the
    // attempt.
    const Case cases[] = {
        {"left first, clear for 20 but not 30", 1, kLeft, 25, false, false, Left},
        {"left first, blocked at 25 and on the left: no try right", 1, kLeft, 25, true, false, None},
        {"left first, blocked at 15", 1, kLeft, 15, false, false, None},
        {"right first, blocked at 25", 1, kRight, 25, false, false, None},
        {"left first, left blocked: right", 1, kLeft, 0, true, false, Right},
        {"right first, right blocked: left", 1, kRight, 0, false, true, Left},
        {"right first, both clear", 2, kRight, 0, false, false, Right},
        {"leftmost lane draws left: nothing, right clear", 0, kLeft, 0, false, false, None},
        {"rightmost lane draws right: nothing, left clear", 3, kRight, 0, false, false, None},
        {"leftmost lane, right first, right blocked: nothing", 0, kRight, 0, false, true, None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh traffic for each case, so no running change or last car carries over.
        build();
        spawn(1, kLane[c.lane], 60);
        float z = 60;
        // Turns the bumper gap into a distance between centres by adding half of each car's
        // length. An ahead of 0 means no lorry.
        if (c.ahead > 0) put(5, kLane[c.lane], z + len(1) / 2 + c.ahead + len(5) / 2);
        if (c.leftBlocked) put(3, kLane[c.lane] - 3.25f, z);
        if (c.rightBlocked) put(9, kLane[c.lane] + 3.25f, z);
        script = {c.draw};
        t->kornaserit(1);
        EXPECT_TRUE(script.empty()) << "one draw per call";
        EXPECT_EQ(t->seritdegistiriliyormukorna, c.result != None);
        EXPECT_EQ(t->seritdegistirmeislemikorna, c.result == None);
        // The car is recorded even when no side is found, unlike a refused press, which leaves the
        // old index.
        EXPECT_EQ(t->hangiaracseritkorna, 1);
        if (c.result != None) {
            EXPECT_EQ(t->seritsolsagkorna, c.result == Right);
        }
    }
}

TEST_F(Horn, ACrashedCarChangesAndBothMachinesCanRunAtOnce) {
    spawn(1, kLane[1], 60, 30);
    spawn(6, kLane[2], 100, 30);
    t->carpisma(1);
    script = {kLeft};
    t->kornaserit(1);
    ASSERT_TRUE(t->seritdegistiriliyormukorna);
    script = {kRight};
    t->seritdegistirme();  // car 1 is outside the window; car 6 goes right
    ASSERT_EQ(t->hangiaracserit, 6);
    h.frame();
    EXPECT_EQ(t->sinyalvarmikorna, 1);
    EXPECT_EQ(t->sinyalvarmi, 2);
    t->sinyallerkorna();
    t->sinyaller();
    // Each car has four lights, with the left indicator at offset 2 and the right at 3: car 1 uses
    // light 6 and car 6 light 27, the two checked again at the end.
    EXPECT_TRUE(light(4 * 1 + 2));
    EXPECT_TRUE(light(4 * 6 + 3));
    h.seconds(4);
    EXPECT_FALSE(t->seritdegistiriliyormukorna);
    EXPECT_FALSE(t->seritdegistiriliyormu);
    EXPECT_LT(pos(1).x, kLane[0] + 0.3f);
    EXPECT_GT(pos(6).x, kLane[3] - 0.3f);
    EXPECT_FALSE(light(6) || light(27)) << "indicators off at the end";
    // The change steers x while the crash goes on braking z, from 30 down to about 5.
    EXPECT_NEAR(vel(1).z, 5, 0.3) << "the crashed car kept slowing";
}
