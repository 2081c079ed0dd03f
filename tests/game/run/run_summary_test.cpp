// The summary a headless run prints: the level as the player knows it, the car and why that one,
// what the run came to, whether its money is paid yet, and how it ended, in words.
#include "game/run/run_summary.h"
#include "run_end_fixture.h"
#include "run_fixture.h"

TEST(RunSummary, NamesCityCarDistanceScoreMoneyAndHowTheRunEnded) {
    struct Case { const char* flag; const char* end; } cases[] = {
        {"", "end: still driving when the session stopped"},
        {"kazami", "end: crashed"},
        {"finishmi", "end: reached the finish"},
        {"surebittimi", "end: ran out of time"},
    };
    for (const Case& c : cases) {
        RunFixture f;
        f.h.prefs().setInt("kacinciharitaoynanan", 3);
        f.h.prefs().setInt("money", 4200);
        f.start(5);
        f.h.press("oyungazui");
        f.h.seconds(4);
        const std::string flag = c.flag;
        f.vt->kazami = flag == "kazami";
        f.vt->finishmi = flag == "finishmi";
        f.vt->surebittimi = flag == "surebittimi";
        const std::string s = run::summary(f.h.engine());
        SCOPED_TRACE(s);
        EXPECT_NE(s.find("city 3, countryside (scene level2), car 5, the saved car\n"), std::string::npos);
        EXPECT_NE(s.find("distance 0.0"), std::string::npos);  // tens of metres in 4 s
        EXPECT_NE(s.find("score " + f.vt->gameplaycanvastext[2]->text + ","), std::string::npos)
            << "the score the HUD shows";
        EXPECT_NE(s.find("money 4200 in the save; a run's money is paid at its end"), std::string::npos);
        EXPECT_NE(s.find(std::string(c.end) + "\n"), std::string::npos);
    }
}

// A fresh save names no car: the summary says the run drove its own default and why, and that
// the menu would have saved car 1. Once the results have paid, it says the run's money is in.
TEST(RunSummary, SaysWhichCarAFreshSaveDrivesAndWhenTheMoneyIsPaid) {
    RunFixture fresh;
    fresh.start(0);
    const std::string s = run::summary(fresh.h.engine());
    EXPECT_NE(s.find("city 1, countryside (scene level2), car 6, the run's default: the save names no car "
                     "(the menu saves car 1 when it first starts)\n"),
              std::string::npos)
        << s;

    RunEnd r;
    r.start();
    r.standAt(500);
    r.timeOut();
    r.standAt(500);
    r.untilCountUpEnds();
    const std::string paid = run::summary(r.h.engine());
    EXPECT_NE(paid.find("money " + std::to_string(r.money()) + " in the save, this run's paid\n"), std::string::npos)
        << paid;
}
