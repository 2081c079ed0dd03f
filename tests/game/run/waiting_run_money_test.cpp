// A run's money saved as waiting once the results have it: a game closed before the results pay
// it (during the count-up, with the four-times offer up, under its video) is paid the run's money
// once at the next menu start; the normal ways out pay as ever and leave nothing waiting.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>

#include "game/menu/menu_rest_fixture.h"
#include "run_end_fixture.h"
#include "support/relaunch.h"
#include "waiting_money_check.h"
#include "support/wide_int_store.h"

namespace {

constexpr int kBefore = 1000;  // the balance before the run

// Frames until the results hold the run's money (at most 10 s after the run ended).
void untilMoneyIsKnown(RunEnd& r) {
    for (int i = 0; i < 10 * 60 && r.vt->totalmoney == 0; ++i) r.h.frame(1);
    ASSERT_GT(r.vt->totalmoney, 0.0f);
}

struct CutOff {
    const char* what;
    bool videoReady;
    std::function<void(RunEnd&)> upTo;  // from the run's start to the moment the game is closed
    bool waiting;                       // the run's money was saved as waiting by then
};

TEST(WaitingRunMoney, AGameClosedBeforeTheResultsPayIsPaidOnceAtTheNextMenuStart) {
    const CutOff cases[] = {
        {"during the count-up", false,
         [](RunEnd& r) {
             r.timeOut();
             untilMoneyIsKnown(r);
             ASSERT_FALSE(r.vt->countUpFinished);
         },
         true},
        {"with the four-times offer up after a crash", true,
         [](RunEnd& r) {
             r.crash();
             r.h.frame(2);
             r.h.tap("nothanksbutton");
             r.untilCountUpEnds();
             ASSERT_TRUE(r.shown("ikikatkazan"));
         },
         true},
        {"under the four-times video after a finish", true,
         [](RunEnd& r) {
             r.finish();
             r.untilCountUpEnds();
             r.h.tap("ikikatkazan");
             r.h.frame(2);
             ASSERT_TRUE(r.h.ads().rewarded.playing);
         },
         true},
        {"after the four-times video was skipped", true,
         [](RunEnd& r) {
             r.timeOut();
             r.h.tap("nothanksbutton");
             r.untilCountUpEnds();
             r.h.tap("ikikatkazan");
             r.h.frame(2);
             r.h.ads().rewarded.closeEarly();
             r.h.frame(2);
         },
         true},
        {"with the continue offer up: the run may still go on, nothing is final", true,
         [](RunEnd& r) {
             r.crash();
             r.h.frame(2);
             ASSERT_TRUE(r.shown("rewardedgui"));
         },
         false},
    };
    for (const CutOff& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = std::make_unique<RunEnd>();
        r->h.prefs().setInt("money", kBefore);
        r->start(c.videoReady);
        r->standAt(700);  // 140 of distance money, and nothing else
        c.upTo(*r);
        const int total = int(r->vt->totalmoney);
        EXPECT_EQ(r->money(), kBefore);
        EXPECT_EQ(r->h.prefs().getInt("bekleyenpara"), c.waiting ? total : 0);
        EXPECT_EQ(r->h.prefs().getInt("kacvideo"), 0);
        SceneHarness next;  // the next launch, on the save the closed one left
        relaunchFrom(r->h, next);
        r.reset();
        const int paid = kBefore + (c.waiting ? total : 0);
        if (c.waiting) {
            EXPECT_GT(total, 0);
        }
        expectPaidOnceAtTheNextMenuStart(next, paid, c.waiting);
    }
}

// A waiting amount the game never writes (negative, more than any run pays, past the int range,
// another type) pays nothing at the menu start, plays nothing and stays as it is.
TEST(WaitingRunMoney, AnAmountTheGameNeverWritesPaysNothing) {
    enum Kind { Int, Wide, Text, Float };
    struct Case { Kind kind; int64_t value; const char* text; } cases[] = {
        {Int, -1, ""}, {Int, INT_MIN, ""}, {Int, 10'000'001, ""}, {Int, INT_MAX, ""},
        {Wide, (int64_t(1) << 32) + 500, ""},  // reads as 500 if wrapped
        {Text, 0, "500"}, {Text, 0, "garbage"}, {Float, 500, ""},
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.value) + c.text;
        SCOPED_TRACE(what);
        SceneHarness h;
        if (c.kind == Wide) WideIntStore::install(h, "bekleyenpara", c.value);
        garagetest::openMenuAfterIntro(h, [&](engine::PrefsStore& p) {
            p.setInt("money", kBefore);
            if (c.kind == Int) p.setInt("bekleyenpara", int(c.value));
            if (c.kind == Text) p.setString("bekleyenpara", c.text);
            if (c.kind == Float) p.setFloat("bekleyenpara", float(c.value));
        });
        EXPECT_EQ(h.prefs().getInt("money"), kBefore);
        EXPECT_EQ(garagetest::menu(h).money, kBefore);
        EXPECT_EQ(menutest::plays(h, "award1sound"), 0u);
        if (c.kind == Int) {
            EXPECT_EQ(h.prefs().getInt("bekleyenpara"), int(c.value));
        }
    }
}

}  // namespace
