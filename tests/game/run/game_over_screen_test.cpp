// The game-over screen as a player reads it: a headline that says how the run ended, the city a
// finish opened, and a tap that skips the count-up to exactly where a full count ends.
#include <gtest/gtest.h>

#include "engine/ui/ui.h"
#include "game/run/run_summary.h"
#include "run_end_fixture.h"

using namespace engine;

namespace {

// The headline says how the run ended; after a finish the line under the rows names the city
// that is open next and where to choose it, and it says nothing where no next city is open.
TEST(GameOver, TheHeadlineSaysHowTheRunEndedAndAFinishNamesTheOpenCity) {
    struct Case {
        const char* what;
        End end;
        int played, open;    // "kacinciharitaoynanan", "kacinciharitaacik"
        const char* headline;
        const char* nextCity;  // the line, or "" when hidden
    } cases[] = {
        {"crash", End::Crash, 2, 2, "run_crashed", ""},
        {"time-out", End::TimeOut, 2, 2, "run_times_up", ""},
        {"a finish that opens city 3", End::Finish, 2, 2, "run_city_done", "City 3 is open"},
        {"a finish of an earlier city", End::Finish, 1, 4, "run_city_done", "City 2 is open"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        RunEnd r;
        r.h.localisation().tables = {{"en", {{"next_city_open", "City {n} is open"}}}};
        r.h.prefs().setInt("kacinciharitaoynanan", k.played);
        r.h.prefs().setInt("kacinciharitaacik", k.open);
        r.start();
        endRun(r, k.end);
        r.untilCountUpEnds();
        r.h.seconds(0.5);
        EXPECT_EQ(r.h.object("gameoverbaslik")->getComponent<Text>()->text, k.headline);
        EXPECT_EQ(r.shown("nexticon"), *k.nextCity != 0);
        if (*k.nextCity) {
            EXPECT_EQ(r.h.object("nexticon")->getComponent<Text>()->text, k.nextCity);
        }
    }
}

// A tap on the screen jumps to the exact end of the count: the same rows, the same money paid
// once (or the same four-times offer), the same saved values and buttons as a count left to run.
TEST(GameOver, ATapSkipsTheCountToTheSameEndAsAFullCount) {
    struct Outcome {
        std::vector<std::string> texts;
        float totalmoney, gameoversayi;
        int money, waiting, open;
        bool offer, nextCity;
        std::string menuButton, restartButton;
    };
    auto outcome = [](RunEnd& r) {
        Outcome o;
        for (int i : {0, 1, 2, 3, 4, 5, 8, 9}) o.texts.push_back(r.text(i));
        o.totalmoney = r.vt->totalmoney;
        o.gameoversayi = r.vt->gameoversayi;
        o.money = r.money();
        o.waiting = r.h.prefs().getInt("bekleyenpara");
        o.open = r.h.prefs().getInt("kacinciharitaacik");
        o.offer = r.shown("ikikatkazan");
        o.nextCity = r.h.object("nexticon")->activeSelf();
        o.menuButton = r.entry(9)->lastPlayed();
        o.restartButton = r.entry(10)->lastPlayed();
        return o;
    };
    auto play = [&](End end, bool video, int level, double skipAt) {
        RunEnd r;
        r.h.prefs().setInt("money", 1000);
        r.start(video, level);
        r.vt->gidilecekmesafe = 10;
        r.standAt(2345);
        r.vt->toplamcombosayisi = 4;
        r.vt->highspeedtotal = 7.3f;
        r.vt->totalscore = 400;
        if (end == End::Finish) r.vt->gidilecekmesafe = 2.345f;
        endRun(r, end);
        if (video && end != End::Finish) r.h.tap("nothanksbutton");
        if (skipAt >= 0) {
            r.h.seconds(skipAt);
            EXPECT_FALSE(r.vt->countUpFinished);
            r.h.tap("sayimatla");
            r.h.frame(2);  // down, then up: the click
            EXPECT_TRUE(r.vt->countUpFinished) << "skipped at " << skipAt;
        }
        r.untilCountUpEnds();
        r.h.seconds(1);
        r.h.tap("sayimatla");  // after the end a tap changes nothing
        r.h.frame(2);
        return outcome(r);
    };
    for (End end : {End::Crash, End::TimeOut, End::Finish})
        for (bool video : {false, true})
            for (int level : {3, 5}) {  // without and with the oncoming lane's row
                const Outcome full = play(end, video, level, -1);
                for (double at : {0.5, 3.0, 4.6}) {  // before the rows, among them, while counting
                    SCOPED_TRACE(testing::Message() << "end " << int(end) << " video " << video << " level " << level
                                                    << " skipped at " << at);
                    const Outcome skipped = play(end, video, level, at);
                    EXPECT_EQ(skipped.texts, full.texts);
                    EXPECT_EQ(skipped.totalmoney, full.totalmoney);
                    EXPECT_EQ(skipped.gameoversayi, full.gameoversayi);
                    EXPECT_EQ(skipped.money, full.money);
                    EXPECT_EQ(skipped.waiting, full.waiting);
                    EXPECT_EQ(skipped.open, full.open);
                    EXPECT_EQ(skipped.offer, full.offer);
                    EXPECT_EQ(skipped.nextCity, full.nextCity);
                    EXPECT_EQ(skipped.menuButton, full.menuButton);
                    EXPECT_EQ(skipped.restartButton, full.restartButton);
                }
                EXPECT_EQ(full.money, 1000 + (video ? 0 : int(full.totalmoney)));
            }
}

}  // namespace

// After a time-out or a finish the car rolls on behind the results; the rows, the total, the
// money paid and the summary's distance all count where the car was when the distance row came.
TEST(GameOver, ACarRollingOnBehindTheResultsChangesNoneOfTheirFigures) {
    for (End end : {End::TimeOut, End::Finish}) {
        SCOPED_TRACE(end == End::TimeOut ? "time-out" : "finish");
        RunEnd r;
        r.start();
        r.vt->gidilecekmesafe = end == End::Finish ? 2.0f : 10.0f;
        r.standAt(2000);
        r.vt->toplamcombosayisi = 3;
        r.vt->highspeedtotal = 12.5f;
        endRun(r, end);
        // The distance row comes 2.8 s after the end; the car coasts 40 m further before the
        // money row and 40 m more while the money counts up.
        r.h.seconds(3.0);
        r.standAt(2040);
        r.h.seconds(1.5);
        r.standAt(2080);
        r.untilCountUpEnds();
        EXPECT_EQ(r.text(0), "2");
        EXPECT_EQ(r.text(1), "400");
        EXPECT_EQ(std::stoll(r.text(1)) + std::stoll(r.text(3)) + std::stoll(r.text(5)),
                  std::stoll(r.text(9)));
        EXPECT_EQ(r.text(9), "632");
        EXPECT_EQ(r.money(), 632);
        EXPECT_NE(run::summary(r.h.engine()).find("distance 2.00 of"), std::string::npos)
            << run::summary(r.h.engine());
    }
}
