// The whole loop from the splash on a new store: the intro, the garage, the city map, city 1
// driven to its end (by the autopilot, through the on-screen controls), the game-over screen's
// main-menu button, and back in the garage with the run's money added once.
#include <gtest/gtest.h>

#include <cmath>

#include "game/autopilot/autopilot_setup.h"
#include "game/run/velocitytest.h"
#include "menu_rest_fixture.h"

using namespace menutest;

namespace {

// Runs frames until `done` holds or `limit` seconds have passed; whether it held.
bool runUntil(SceneHarness& h, double limit, const std::function<bool()>& done) {
    for (int f = 0; f < int(limit * 60); ++f) {
        if (done()) return true;
        h.frame();
    }
    return done();
}

TEST(WholeLoop, SplashIntroGarageCityOneRunAndBackWithTheMoneyAddedOnce) {
    SceneHarness h;
    autopilot::attach(h.engine(), {});
    h.load(0);
    ASSERT_TRUE(runUntil(h, 10, [&] { return h.scene().buildIndex() == 2; }));
    h.seconds(0.5);
    EXPECT_TRUE(active(h, "touchtostart"));
    h.touch(engine::InputEvent::Type::TouchDown, 1, {640, 400});
    h.frame();
    h.touch(engine::InputEvent::Type::TouchUp, 1, {640, 400});
    h.seconds(0.5);
    enterGarage(h);
    tapAndSettle(h, "garagebutton");
    ASSERT_TRUE(active(h, "citybuttons/1"));
    h.tap("citybuttons/1");
    ASSERT_TRUE(runUntil(h, 2, [&] { return h.scene().buildIndex() == 8; }));
    EXPECT_EQ(h.prefs().getInt("hangibolumyuklenecek"), 4);
    ASSERT_TRUE(runUntil(h, 10, [&] { return h.scene().buildIndex() == 4; }));

    // The run, to its end (finish, crash or time-out), and the game-over count-up.
    velocitytest* run = h.find<velocitytest>();
    ASSERT_NE(run, nullptr);
    ASSERT_TRUE(runUntil(h, 200, [&] { return run->countUpFinished; }));
    const int earned = int(std::trunc(run->totalmoney));
    EXPECT_GT(earned, 0);
    ASSERT_TRUE(runUntil(h, 5, [&] { return active(h, "mainmenu"); }));
    h.tap("mainmenu");
    ASSERT_TRUE(runUntil(h, 10, [&] { return h.scene().buildIndex() == 2; }));
    h.seconds(0.5);
    EXPECT_FALSE(active(h, "touchtostart"));  // no second intro in one launch
    enterGarage(h);
    EXPECT_TRUE(active(h, "solClicked"));
    EXPECT_EQ(h.prefs().getInt("money"), earned);
    EXPECT_EQ(menu(h).money, earned);
    EXPECT_EQ(menu(h).moneytext->text, std::to_string(earned));
    EXPECT_EQ(h.prefs().getInt("multiplayeroyunmu"), 2);
}

}  // namespace
