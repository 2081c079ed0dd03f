// The pause menu, pausing when the window loses the focus, and held buttons across a hidden HUD.
#include <gtest/gtest.h>

#include "game/menu/menuodagi.h"
#include "platform/platform.h"
#include "run_end_fixture.h"

using namespace engine;

namespace {

float engineVolume(const RunEnd& r) { return r.vt->audiosourceler[2]->volume; }

// Paused: time stopped, the engine silent, the pause menu over a hidden HUD; running: the reverse.
void expectPaused(const RunEnd& r, bool paused) {
    EXPECT_EQ(Time::timeScale(), paused ? 0.0f : 1.0f);
    EXPECT_FLOAT_EQ(engineVolume(r), paused ? 0.0f : 0.2f);
    EXPECT_NE(r.shown("gameplaycanvas"), paused);
    EXPECT_EQ(r.shown("pausecanvas"), paused);
}

TEST(Pause, ThePauseMenuStopsTimeAndContinueGivesItBack) {
    RunEnd r;
    r.start();
    r.h.tap("pausebutton");
    r.h.frame(2);
    expectPaused(r, true);
    const float clock = r.vt->kalanzaman, z = r.vt->transform().position().z;
    r.h.seconds(2);
    EXPECT_EQ(r.vt->kalanzaman, clock);
    EXPECT_EQ(r.vt->transform().position().z, z);
    r.h.tap("pausecontiune");
    r.h.frame(2);
    expectPaused(r, false);
    r.h.frame(1);
    EXPECT_LT(r.vt->kalanzaman, clock);
}

TEST(Pause, RestartAndMainMenuLeaveAtNormalSpeed) {
    struct Case { const char* button; int city; int scene; int level; int interstitials; };
    const Case cases[] = {
        {"pauserestart", 7, 8, 5, 1},    // city 7: level scene 7 mod 5 + 3
        {"pauserestart", -3, 8, 5, 1},   // a negative city still names a level scene
        {"pausemainmenu", 7, 1, -1, 0},  // an ordinary run's pause menu shows none on the way out
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.button);
        RunEnd r;
        r.h.prefs().setInt("kacincisehir", k.city);
        r.start();
        r.h.tap("pausebutton");
        r.h.seconds(0.5);
        r.h.tap(k.button);
        r.untilScene(k.scene);
        EXPECT_EQ(Time::timeScale(), 1.0f);
        if (k.level > 0) {
            EXPECT_EQ(r.h.prefs().getInt("hangibolumyuklenecek"), k.level);
        }
        EXPECT_EQ(r.money(), 0);  // leaving from the pause menu pays nothing
        EXPECT_EQ(r.interstitialsShown(), k.interstitials);
    }
}

TEST(Pause, LosingTheFocusDuringARunOpensThePauseMenuAndNothingAfterTheEnd) {
    RunEnd r;
    r.start();
    r.h.engine().setApplicationFocus(false);
    expectPaused(r, true);
    r.h.engine().setApplicationFocus(true);
    EXPECT_TRUE(r.shown("pausecanvas"));  // the player resumes by the menu
    r.h.seconds(0.5);                     // the menu comes in
    r.h.tap("pausecontiune");
    r.h.frame(2);
    r.timeOut();
    r.untilCountUpEnds();
    r.h.engine().setApplicationFocus(false);
    EXPECT_FALSE(r.shown("pausecanvas"));
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

// A full-screen ad takes the focus as a phone's does: the HUD's video (a continue offered in
// the first 200 m) no longer lets the run drive on blind under it, the gas held, the clock
// running. The run waits in the pause menu; the video's 60 s are added all the same.
TEST(Pause, AFullScreenAdShownDuringTheRunPausesIt) {
    RunEnd r;
    r.start();
    platform::SandboxAdNetwork net(r.h.engine(), platform::AdsMode::Ready);
    platform::RewardedVideoAd& video = net.rewardedVideo();
    int rewarded = 0;
    video.onAdRewarded = [&](const std::string&, double) { ++rewarded; };
    video.loadAd({}, "unit");
    r.h.seconds(1.1);
    ASSERT_TRUE(video.isLoaded());
    expectPaused(r, false);
    video.show();
    r.h.frame(2);
    EXPECT_FALSE(r.h.engine().hasApplicationFocus());
    expectPaused(r, true);
    const float clock = r.vt->kalanzaman;
    r.h.seconds(8.5);  // the video plays to its end and closes
    EXPECT_EQ(rewarded, 1);
    EXPECT_TRUE(r.h.engine().hasApplicationFocus());
    EXPECT_EQ(r.vt->kalanzaman, clock);
    EXPECT_TRUE(r.shown("pausecanvas")) << "the player resumes by the menu";
}

TEST(Pause, LosingTheFocusWhileTheContinueOfferWaitsLeavesTheOfferAlone) {
    RunEnd r;
    r.start(true);
    r.crash();
    r.h.frame(2);
    ASSERT_TRUE(r.shown("rewardedgui"));
    r.h.engine().setApplicationFocus(false);
    EXPECT_FALSE(r.shown("pausecanvas"));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    r.h.tap("nothanksbutton");
    r.untilCountUpEnds();
    EXPECT_TRUE(r.shown("gameovercanvas"));
}

TEST(Pause, GasHeldThroughAHiddenHudIsReleasedOnlyByTheRealTouchUp) {
    {
        RunEnd r;
        r.start();
        r.h.press("oyungazui");
        r.h.frame(2);
        ASSERT_TRUE(r.vt->hizdugmesi);
        r.h.tap("pausebutton");
        r.h.frame(2);
        EXPECT_TRUE(r.vt->hizdugmesi);
        EXPECT_EQ(engineVolume(r), 0.0f);  // as the pause set it
        r.h.release("oyungazui");
        r.h.frame(2);
        EXPECT_FALSE(r.vt->hizdugmesi);
        EXPECT_FLOAT_EQ(engineVolume(r), 0.2f);
    }
    RunEnd g;  // the same at a game over (one engine at a time): the end's engine volume of 0 stays
    g.start();
    g.h.press("oyungazui");
    g.h.frame(2);
    g.timeOut();
    g.h.frame(5);
    EXPECT_FALSE(g.shown("gameplaycanvas"));
    EXPECT_TRUE(g.vt->hizdugmesi);
    EXPECT_EQ(engineVolume(g), 0.0f);
}

}  // namespace

// The keys and a pad reach the run's screens: Escape pauses and Escape continues; a first Return
// on the pause menu presses CONTINUE, its first button, at once; while driving the arrows and
// Return keep no focus.
TEST(Pause, KeysPauseAndContinueWithoutTheMouse) {
    RunEnd r;
    r.start();
    auto key = [&](const char* name) {
        r.h.key(name, true);
        r.h.frame();
        r.h.key(name, false);
        r.h.frame(2);
    };
    auto* focus = r.h.find<mainmenu::menuodagi>();
    ASSERT_NE(focus, nullptr);
    key("Right");
    key("Return");
    EXPECT_EQ(focus->odak(), nullptr) << "driving: no focus on the HUD's buttons";
    key("Escape");
    expectPaused(r, true);
    r.h.seconds(0.5);  // the menu slides in
    key("Escape");
    expectPaused(r, false);
    key("Escape");
    expectPaused(r, true);
    r.h.seconds(0.5);
    key("Return");
    expectPaused(r, false);
    EXPECT_EQ(focus->odak(), nullptr) << "driving again: the focus is dropped";
    key("Escape");
    r.h.seconds(0.5);
    key("Up");  // shows the focus, on CONTINUE
    ASSERT_NE(focus->odak(), nullptr);
    EXPECT_EQ(focus->odak()->name(), "pausecontiune");
    key("Down");
    EXPECT_EQ(focus->odak()->name(), "pauserestart");
    key("Up");
    key("PadA");
    expectPaused(r, false);
    EXPECT_EQ(focus->odak(), nullptr);
}
