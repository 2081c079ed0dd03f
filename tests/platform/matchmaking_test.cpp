// The wager lobby's matchmaking: the sandbox's opponent comes a fixed wait after the search
// starts, never after a cancel or a scene change; the fake's only when the test announces one.
#include <gtest/gtest.h>

#include "platform/matchmaking/matchmaking.h"
#include "support/scene_harness.h"

using namespace platform;

namespace {

TEST(SandboxMatchmaking, TheOpponentArrivesOnceAfterTheWait) {
    SceneHarness h;
    h.load(2);  // the menu stays put; the splash moves on to it after 3 s
    SandboxMatchmaking m(h.engine(), 3.0);
    int arrivals = 0;
    double at = 0;
    h.seconds(1);
    const double started = h.engine().time().unscaledTime;
    m.findOpponent({}, [&](const Opponent&) {
        ++arrivals;
        at = h.engine().time().unscaledTime;
    });
    EXPECT_TRUE(m.searching());
    h.seconds(2.9);
    EXPECT_EQ(arrivals, 0);
    h.seconds(0.2);
    EXPECT_EQ(arrivals, 1);
    EXPECT_NEAR(at - started, 3.0, 1.0 / 60 + 1e-9);
    EXPECT_FALSE(m.searching());
    h.seconds(5);
    EXPECT_EQ(arrivals, 1);
}

TEST(SandboxMatchmaking, CancelAndASceneChangeEndTheSearch) {
    SceneHarness h;
    h.load(2);  // the menu stays put; the splash moves on to it after 3 s
    SandboxMatchmaking m(h.engine(), 1.0);
    int arrivals = 0;
    m.findOpponent({}, [&](const Opponent&) { ++arrivals; });
    m.cancel();
    h.seconds(2);
    EXPECT_EQ(arrivals, 0);
    m.findOpponent({}, [&](const Opponent&) { ++arrivals; });
    h.load(2);  // the menu stays put; the splash moves on to it after 3 s
    h.seconds(2);
    EXPECT_EQ(arrivals, 0);
    EXPECT_FALSE(m.searching());
    m.findOpponent({}, [&](const Opponent&) { arrivals += 10; });  // a new search replaces a running one
    m.findOpponent({}, [&](const Opponent&) { ++arrivals; });
    h.seconds(1.1);
    EXPECT_EQ(arrivals, 1);
}

TEST(FakeMatchmaking, OnlyTheTestAnnouncesTheOpponent) {
    FakeMatchmaking m;
    EXPECT_FALSE(m.announce());
    int arrivals = 0;
    m.findOpponent({}, [&](const Opponent&) { ++arrivals; });
    EXPECT_TRUE(m.searching());
    EXPECT_TRUE(m.announce());
    EXPECT_FALSE(m.announce());
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(m.searches, 1);
}

}  // namespace
