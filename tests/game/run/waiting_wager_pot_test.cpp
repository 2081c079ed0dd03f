// A won wager race's pot saved as waiting from the finish, when the outcome is known: a game
// closed before the result screen's count pays it is paid the pot once at the next menu start;
// a count that ends pays as ever and leaves nothing waiting; a lost race records nothing.
#include <gtest/gtest.h>

#include <memory>

#include "run_end_fixture.h"
#include "support/relaunch.h"
#include "waiting_money_check.h"

namespace {

constexpr int kBefore = 500;  // the balance after the lobby took the stake
constexpr int kStake = 3, kPot = kStake * 2000;

struct Race {
    const char* what;
    bool rivalAhead;  // the second car is past the finish: the race is lost
    float closedAfter;  // seconds after the finish the game is closed; < 0 lets the count end
    int waiting;        // the waiting record when the game is closed
    int moneyClosed;    // the balance then
};

TEST(WaitingWagerPot, AWonRaceCutOffDuringItsCountIsPaidOnceAtTheNextMenuStart) {
    const Race cases[] = {
        {"won, closed at the finish", false, 0, kPot, kBefore},
        {"won, closed with the purses counting", false, 4, kPot, kBefore},
        {"won, the count ended", false, -1, 0, kBefore + kPot},
        {"lost, closed with the purses counting", true, 4, 0, kBefore},
        {"lost, the count ended", true, -1, 0, kBefore},
    };
    for (const Race& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = std::make_unique<RunEnd>();
        r->h.prefs().setInt("hangimulti", kStake);
        r->h.prefs().setInt("money", kBefore);
        r->start(true, 4, 3);
        if (c.rivalAhead) r->vt->multiplayerzkonum = 10000;
        r->finish();
        ASSERT_TRUE(r->vt->finishmi);
        ASSERT_EQ(r->vt->multiplayerkimkazandi, !c.rivalAhead);
        if (c.closedAfter < 0) {
            r->untilCountUpEnds();
        } else {
            r->h.seconds(c.closedAfter);
            ASSERT_FALSE(r->vt->countUpFinished);
        }
        EXPECT_EQ(r->money(), c.moneyClosed);
        EXPECT_EQ(r->h.prefs().getInt("bekleyenpara"), c.waiting);
        const int paid = c.rivalAhead ? kBefore : kBefore + kPot;
        SceneHarness next;  // the next launch, on the save the closed one left
        relaunchFrom(r->h, next);
        r.reset();
        expectPaidOnceAtTheNextMenuStart(next, paid, c.waiting != 0);
    }
}

}  // namespace
