// The summary a headless run prints: what the run came to, and how it ended, in words.
#include "game/run/run_summary.h"
#include "run_fixture.h"

// Sets the end flags by hand after four seconds of driving, so the summary is checked for every
// ending without playing one out. A fresh fixture per case keeps saved values and flags apart.
TEST(RunSummary, NamesLevelCarDistanceScoreMoneyAndHowTheRunEnded) {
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
        // A std::string makes the comparisons below compare text; two char pointers would compare
        // addresses.
        const std::string flag = c.flag;
        f.vt->kazami = flag == "kazami";
        f.vt->finishmi = flag == "finishmi";
        f.vt->surebittimi = flag == "surebittimi";
        const std::string s = run::summary(f.h.engine());
        SCOPED_TRACE(s);
        EXPECT_NE(s.find("level 3, scene level2, car 5\n"), std::string::npos);
        EXPECT_NE(s.find("distance 0.0"), std::string::npos);  // tens of metres in 4 s
        // The trailing comma ends the number, so a HUD score of 12 cannot match a printed 123.
        EXPECT_NE(s.find("score " + f.vt->gameplaycanvastext[2]->text + ","), std::string::npos)
            << "the score the HUD shows";
        EXPECT_NE(s.find("money 4200\n"), std::string::npos);
        EXPECT_NE(s.find(std::string(c.end) + "\n"), std::string::npos);
    }
}
