// The wager race's side of a run: set-up from the stake, no time-out, every contact light, the
// finish with both purses counting, the payout of twice the stake, and no restart.
#include <gtest/gtest.h>

#include "run_end_fixture.h"

using namespace engine;

namespace {

struct Wager : RunEnd {
    void startWager(int stake) {
        h.prefs().setInt("hangimulti", stake);
        h.prefs().setInt("money", 500);
        start(true, 4, 3);
    }
    std::string player() const { return vt->multiaraba1text->text; }
    std::string rival() const { return vt->multiaraba2text->text; }
};

TEST(WagerRace, SetUpFromTheStakeWithAClockThatRunsBelowZeroWhileTheHudHoldsAtZero) {
    Wager w;
    w.startWager(3);
    EXPECT_EQ(w.vt->multiplayerkacparalikoyun, 3);
    EXPECT_FALSE(w.shown("videoiconartion"));
    EXPECT_TRUE(w.h.object("arabaimage2")->activeSelf());
    EXPECT_FLOAT_EQ(w.vt->gidilecekmesafe, 5);
    EXPECT_NEAR(w.vt->kalanzaman, 120 - 1 / 60.0f, 1e-4f);  // one frame has run
    w.vt->kalanzaman = 0.5f;
    w.h.seconds(1);
    EXPECT_LT(w.vt->kalanzaman, -0.4f);
    EXPECT_EQ(w.vt->gameplaycanvastext[4]->text, "0.00");  // never a negative time left
    w.h.seconds(10);
    EXPECT_LT(w.vt->kalanzaman, -10);
    EXPECT_EQ(w.vt->gameplaycanvastext[4]->text, "0.00");
    EXPECT_FALSE(w.vt->surebittimi);
    EXPECT_FALSE(w.shown("gameovercanvas"));
    w.crash();  // every contact is light
    EXPECT_FALSE(w.vt->kazami);
}

TEST(WagerRace, AStakeOfThreeCountsFromThreeThousandEachToSixThousandAndNought) {
    Wager w;
    w.startWager(3);
    w.vt->multiplayerkimkazandi = true;
    int calls = 0;
    std::vector<std::pair<std::string, std::string>> seen;
    while (!w.vt->countUpFinished && calls < 1000) {
        w.vt->sayimmultiplayer();
        seen.emplace_back(w.player(), w.rival());
        ++calls;
    }
    EXPECT_EQ(calls, 201);
    EXPECT_EQ(seen.front(), std::make_pair(std::string("3000"), std::string("3000")));
    EXPECT_EQ(seen[1], std::make_pair(std::string("3015"), std::string("2985")));
    EXPECT_EQ(seen[199], std::make_pair(std::string("5985"), std::string("15")));
    EXPECT_EQ(seen.back(), std::make_pair(std::string("6000"), std::string("0")));
    EXPECT_EQ(w.money(), 6500);
    w.vt->sayimmultiplayer();  // a stray call pays nothing more
    EXPECT_EQ(w.money(), 6500);
}

TEST(WagerRace, TheFinishPaysTwiceTheStakeOnceAndNeverOpensALevel) {
    Wager w;
    w.h.prefs().setInt("kacinciharitaacik", 1);
    w.startWager(2);
    w.finish();
    EXPECT_TRUE(w.vt->finishmi);
    EXPECT_TRUE(w.vt->multiplayerkimkazandi);  // the second car never left the start
    w.untilCountUpEnds();
    EXPECT_EQ(w.player(), "4000");
    EXPECT_EQ(w.rival(), "0");
    EXPECT_EQ(w.text(10), "youwin");  // the fake localisation reads every key as itself
    EXPECT_EQ(w.h.localisation().asked.count("youwin"), 1u);
    EXPECT_EQ(w.text(8), "");
    EXPECT_EQ(w.entry(15)->lastPlayed(), "multiplayeraracduzu");
    EXPECT_EQ(w.entry(16)->lastPlayed(), "multiplayeraracduzu");
    EXPECT_EQ(w.entry(9)->lastPlayed(), "gameovermainmenuduzu");
    EXPECT_EQ(w.money(), 4500);
    EXPECT_EQ(w.h.prefs().getInt("kacinciharitaacik"), 1);
    w.h.seconds(0.5);
    w.vt->restartbutton();  // does nothing in a wager race
    w.vt->restartgame();
    w.h.frame(5);
    EXPECT_EQ(w.h.scene().buildIndex(), 4);
    w.h.tap("mainmenu");
    w.untilScene(1);
    EXPECT_EQ(w.money(), 4500);  // no run money on top
}

// A tap skips the race's count too, to the same end as a count left to run: purses, result,
// the pot paid once (and nothing waiting), the menu button, both car rows in.
TEST(WagerRace, ATapSkipsTheCountToTheSameEndAsAFullCount) {
    auto play = [](bool won, double skipAt) {
        Wager w;
        w.startWager(2);
        if (!won) w.vt->multiplayerzkonum = 10000;
        w.finish();
        if (skipAt >= 0) {
            w.h.seconds(skipAt);
            EXPECT_FALSE(w.vt->countUpFinished);
            w.h.tap("sayimatla");
            w.h.frame(2);
            EXPECT_TRUE(w.vt->countUpFinished) << "skipped at " << skipAt;
        }
        w.untilCountUpEnds();
        w.h.seconds(1);  // the routine's remaining waits pass and change nothing
        return std::vector<std::string>{w.player(), w.rival(), w.text(10), std::to_string(w.money()),
                                        std::to_string(w.h.prefs().getInt("bekleyenpara")), w.entry(9)->lastPlayed(),
                                        w.entry(15)->lastPlayed(), w.entry(16)->lastPlayed()};
    };
    for (bool won : {true, false}) {
        const auto full = play(won, -1);
        EXPECT_EQ(full[3], won ? "4500" : "500");
        for (double at : {0.5, 2.2, 3.5})  // before the car rows, between them, while counting
            EXPECT_EQ(play(won, at), full) << "won " << won << " skipped at " << at;
    }
}

TEST(WagerRace, ARivalWhoLeftWhileAheadNeverTakesThePot) {
    Wager w;
    w.startWager(1);
    w.vt->multiplayerzkonum = 2000;
    w.vt->oyuncuayrildi();  // the rival's player left while ahead: its position no longer counts
    EXPECT_EQ(w.vt->multiplayerzkonum, 0);
    EXPECT_TRUE(w.shown("multiplayercarpiui"));
    w.finish();
    w.untilCountUpEnds();
    EXPECT_TRUE(w.vt->multiplayerkimkazandi);
    EXPECT_EQ(w.player(), "2000");
    EXPECT_EQ(w.rival(), "0");
    EXPECT_EQ(w.text(10), "youwin");
    EXPECT_EQ(w.money(), 2500);
}

TEST(WagerRace, TheFeedMovesTheRivalMarkerOnlyInAWagerRace) {
    {
        Wager w;
        w.startWager(1);
        w.vt->multiplayerarabadeger(2500);
        EXPECT_EQ(w.vt->multiplayerzkonum, 2500);
        EXPECT_FLOAT_EQ(w.h.object("arabaimage2")->transform().localPosition().x, 0.0f);
    }
    RunEnd ordinary;  // one engine at a time: the services object is process-wide
    ordinary.start();
    ordinary.vt->multiplayerarabadeger(2500);
    EXPECT_EQ(ordinary.vt->multiplayerzkonum, 0);
}

TEST(WagerRace, PauseRestartDoesNothingAndTheMainMenuShowsTheInterstitialPath) {
    Wager w;
    w.startWager(1);
    w.h.tap("pausebutton");
    w.h.seconds(0.5);
    ASSERT_TRUE(w.shown("pausecanvas"));
    w.h.tap("pauserestart");
    w.h.frame(5);
    EXPECT_EQ(w.h.scene().buildIndex(), 4);
    EXPECT_EQ(w.h.prefs().getInt("hangibolumyuklenecek"), 4) << "as the race's start named it";
    w.h.tap("pausemainmenu");
    w.untilScene(1);
    EXPECT_EQ(w.interstitialsShown(), 1);  // no video was watched
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(AdmobAds::Instance->kacincibolum, 2);
    EXPECT_EQ(w.money(), 500);
}

}  // namespace
