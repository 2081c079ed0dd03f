// Where the run's end screens stand on a wide, a small and a tall screen: the banner strip at the
// top edge (60 units high, where the advertising banner stands over the run from the level
// loader on) covers nothing of them, every part stays on screen, and the result rows (with the
// oncoming-lane row of a level that has one, and a finish's next-city line) sit inside the panel
// without touching each other.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "run_end_fixture.h"

namespace {

constexpr float kBannerStrip = 60;

void expectClearOfTheBannerAndOnScreen(RunEnd& r, const char* canvas, std::initializer_list<const char*> parts) {
    const engine::Vec2 size = r.h.object(canvas)->getComponent<engine::Canvas>()->logicalSize();
    for (const char* name : parts) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(r.shown(name));
        const engine::Rect rc = r.h.object(name)->getComponent<engine::RectTransform>()->rect();
        EXPECT_GE(rc.y, kBannerStrip);
        EXPECT_GE(rc.x, 0);
        EXPECT_LE(rc.x + rc.w, size.x + 0.01f);
        EXPECT_LE(rc.y + rc.h, size.y + 0.01f);
    }
}

bool overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

void expectRowsInsideThePanelApart(RunEnd& r) {
    const char* rows[] = {"gameoverscore", "gameoverdistance", "gameovernearmiss", "gameoveroverspeed",
                          "gameoveropposite", "gameovermoney", "nexticon"};
    const engine::Rect panel = r.h.object("gameoverpanel")->getComponent<engine::RectTransform>()->rect();
    std::vector<engine::Rect> seen;
    for (const char* name : rows) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(r.shown(name));
        const engine::Rect rc = r.h.object(name)->getComponent<engine::RectTransform>()->rect();
        EXPECT_GE(rc.y, panel.y);
        EXPECT_LE(rc.y + rc.h, panel.y + panel.h);
        for (const engine::Rect& other : seen) EXPECT_FALSE(overlap(rc, other));
        seen.push_back(rc);
    }
}

TEST(RunEndLayout, GameOverPauseAndContinueOfferKeepClearOfTheBannerOnEveryScreen) {
    const struct { int w, h; } sizes[] = {{1280, 720}, {800, 480}, {2400, 1080}, {2560, 600}, {600, 1000}};
    for (auto sz : sizes) {
        SCOPED_TRACE(testing::Message() << sz.w << "x" << sz.h);
        RunEnd r;
        engine::Screen::setSize(sz.w, sz.h);
        r.start(/*videoReady=*/true, /*buildIndex=*/5);  // a level with the oncoming lane
        r.h.tap("pausebutton");
        r.h.frame(30);
        expectClearOfTheBannerAndOnScreen(r, "pausecanvas", {"pausepanel"});
        r.h.tap("pausecontiune");
        r.h.frame(30);

        r.crash();
        r.h.seconds(1);
        expectClearOfTheBannerAndOnScreen(r, "rewardedgui", {"rewardedpanel"});
        r.h.tap("nothanksbutton");
        r.untilCountUpEnds();
        r.h.seconds(1);
        expectClearOfTheBannerAndOnScreen(r, "gameovercanvas",
                                          {"gameoverpanel", "gameoverbaslik", "mainmenu", "ikikatkazan", "restartbutton"});
        r.vt->nexticon->setActive(true);  // the finish's next-city line, in its place under the rows
        expectRowsInsideThePanelApart(r);
    }
}

}  // namespace
