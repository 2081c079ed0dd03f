// The menu with the keys or a pad: the intro passed by a key, the focus walking only over buttons
// a finger could press, a key press acting as a touch, sliders moved by left and right.
#include <gtest/gtest.h>

#include <functional>

#include "game/menu/menuodagi.h"
#include "menu_rest_fixture.h"
#include "platform/overlay/overlay.h"

using namespace menutest;

namespace {

void key(SceneHarness& h, const char* name) {
    h.key(name, true);
    h.frame();
    h.key(name, false);
    h.seconds(0.4);
}

mainmenu::menuodagi& focus(SceneHarness& h) { return *h.find<mainmenu::menuodagi>(); }
std::string focused(SceneHarness& h) { return focus(h).odak() ? focus(h).odak()->name() : ""; }

TEST(MenuKeys, AKeyPassesTheIntroAndArrowsReachTheNextButtonWhichAKeyPresses) {
    for (const char* confirm : {"Return", "PadA"}) {
        SceneHarness h;
        openMenu(h);
        key(h, confirm);
        EXPECT_TRUE(menu(h).bikeregirismenu) << confirm;
        h.seconds(0.3);
        for (int i = 0; i < 8 && focused(h) != "garagebutton"; ++i) key(h, i % 2 ? "Down" : "PadRight");
        ASSERT_EQ(focused(h), "garagebutton") << confirm;
        EXPECT_TRUE(focus(h).halka->activeSelf());
        key(h, confirm);
        EXPECT_TRUE(menu(h).hangiileri) << confirm;  // in the garage
        EXPECT_TRUE(active(h, "solClicked"));
    }
}

TEST(MenuKeys, TheFocusOnlyLandsOnWhatAFingerCouldPress) {
    SceneHarness h;
    openMenuAfterIntro(h, [](engine::PrefsStore& p) { p.setInt("kacinciharitaacik", 3); });
    openCityMap(h);
    std::vector<engine::GameObject*> all = focus(h).candidates();
    ASSERT_FALSE(all.empty());
    bool sawCity = false;
    for (engine::GameObject* o : all) {
        EXPECT_TRUE(o->activeInHierarchy()) << o->name();
        EXPECT_NE(o->name(), "garagebutton");  // the next button has left with the garage
        EXPECT_NE(o->name(), "citybuttons/40") << "scrolled out of view";
        sawCity |= o->name() == "citybuttons/3";
    }
    EXPECT_TRUE(sawCity);
    for (int i = 0; i < 12; ++i) {
        key(h, i < 6 ? "Right" : "Left");
        ASSERT_NE(focus(h).odak(), nullptr);
        EXPECT_TRUE(focus(h).odak()->activeInHierarchy()) << focused(h);
    }
}

TEST(MenuKeys, LeftAndRightMoveAFocusedSlider) {
    SceneHarness h;
    openMenuAfterIntro(h);
    tapAndSettle(h, "settingbuton");
    focus(h).odakla(&menu(h).sSlider->gameObject());
    const float before = menu(h).sSlider->value();
    key(h, "Left");
    EXPECT_NEAR(menu(h).sSlider->value(), before - 0.1f, 1e-5);
    EXPECT_NEAR(h.prefs().getFloat("sSlider"), before - 0.1f, 1e-5);
    EXPECT_EQ(focused(h), "sSlider");
    key(h, "Up");
    EXPECT_NE(focused(h), "sSlider");  // up and down leave the slider
}

// A system window (the sign-in dialog, an ad panel) destroys its buttons when it closes: a focus
// left on one is dropped, not followed into freed memory, and the next arrow finds a new one.
TEST(MenuKeys, AFocusedElementThatIsDestroyedLeavesNoFocusBehind) {
    SceneHarness h;
    openMenuAfterIntro(h);
    engine::GameObject& window = h.scene().create("dialog", &h.object("menucanvas")->transform());
    engine::GameObject& yes = h.scene().create("dialogyes", &window.transform());
    auto& rt = yes.addComponent<engine::RectTransform>();
    rt.sizeDelta = {200, 100};
    yes.addComponent<engine::Image>();
    yes.addComponent<engine::Button>();
    h.frame();
    focus(h).odakla(&yes);
    h.frame();
    ASSERT_EQ(focused(h), "dialogyes");
    EXPECT_TRUE(focus(h).halka->activeSelf());
    h.scene().destroy(window);
    h.seconds(0.2);  // the objects are freed at the end of the frame; the menu keeps drawing
    EXPECT_EQ(focus(h).odak(), nullptr);
    EXPECT_FALSE(focus(h).halka->activeSelf());
    // Objects made since then never inherit the old focus.
    engine::GameObject& later = h.scene().create("later", &h.object("menucanvas")->transform());
    later.addComponent<engine::RectTransform>();
    h.frame();
    EXPECT_EQ(focus(h).odak(), nullptr);
    key(h, "Right");
    ASSERT_NE(focus(h).odak(), nullptr);
    EXPECT_TRUE(focus(h).odak()->activeInHierarchy()) << focused(h);
}

// The launch's first menu start shows the games service's sign-in dialog over the intro. The
// keys reach it: a first confirm shows the focus on one of its buttons (the ring drawn over the
// dialog), the arrows move it, and a confirm presses the button. A keyboard or pad alone could
// not leave the dialog: the confirm was taken as the intro's touch, which the dialog swallows.
TEST(MenuKeys, TheKeysAnswerASystemDialogOverTheIntro) {
    SceneHarness h;
    openMenu(h);
    ASSERT_TRUE(focus(h).girisekrani->activeInHierarchy());
    std::string answer;
    platform::OverlayWindow dialog(h.engine(), "signindialog", 640, 420);
    dialog.title("Sign in");
    dialog.button("signinyes", "Sign in", true, [&] { answer = "yes"; });
    dialog.button("signinno", "Not now", false, [&] { answer = "no"; });
    h.frame();
    key(h, "Return");
    ASSERT_NE(focus(h).odak(), nullptr) << "the first confirm shows the focus";
    EXPECT_TRUE(focused(h) == "signinyes" || focused(h) == "signinno") << focused(h);
    EXPECT_TRUE(focus(h).halka->activeSelf());
    const engine::Canvas* ring = focus(h).gameObject().getComponent<engine::Canvas>();
    ASSERT_NE(ring, nullptr);
    EXPECT_GT(ring->sortingOrder, dialog.root()->getComponent<engine::Canvas>()->sortingOrder) << "drawn over the dialog";
    EXPECT_EQ(answer, "");
    for (int i = 0; i < 3 && focused(h) != "signinno"; ++i) key(h, "Left");
    ASSERT_EQ(focused(h), "signinno");
    key(h, "Return");
    EXPECT_EQ(answer, "no");
    EXPECT_TRUE(focus(h).girisekrani->activeInHierarchy()) << "the intro is still to be passed";
    dialog.close();
    h.seconds(0.2);
    key(h, "Return");
    EXPECT_TRUE(menu(h).bikeregirismenu) << "then a confirm passes the intro";
}

// Escape closes the topmost panel, as its own close button would, and in the garage and the map
// it is the back button.
TEST(MenuKeys, EscapeClosesTheTopPanel) {
    struct Case { const char* name; std::function<void(SceneHarness&)> open; const char* panel; const char* after; } cases[] = {
        {"settings", [](SceneHarness& h) { tapAndSettle(h, "settingbuton"); }, "panel2setting", "girispanel"},
        {"daily", [](SceneHarness& h) { tapAndSettle(h, "gunlukgiris"); }, "gunlukpanel", "girispanel"},
        {"gift", [](SceneHarness& h) { tapAndSettle(h, "hediyebutton"); }, "hediyepaneli", "girispanel"},
        {"lobby", [](SceneHarness& h) { tapAndSettle(h, "multiplayerpaneliac"); }, "multiplayerpanel", "girispanel"},
        {"shop over the lobby", [](SceneHarness& h) {
             tapAndSettle(h, "multiplayerpaneliac");
             tapAndSettle(h, "multiplayerbutton/50");
         }, "inappobject", "multiplayerpanel"},
        {"garage", [](SceneHarness& h) { enterGarage(h); }, "garagebuttons", "girispanel"},
        {"city map", [](SceneHarness& h) { openCityMap(h); }, "scroolview", "garagebuttons"},
        {"rate prompt over the map", [](SceneHarness& h) {
             menu(h).menukacincigiris = 1;  // the second menu start of the player's history
             openCityMap(h);
         }, "ratepleaseobject", "scroolview"},
    };
    for (const Case& c : cases) {
        SceneHarness h;
        openMenuAfterIntro(h, [](engine::PrefsStore& p) { p.setInt("money", 100); });
        c.open(h);
        ASSERT_TRUE(active(h, c.panel)) << c.name;
        key(h, "Escape");
        h.seconds(0.4);
        EXPECT_FALSE(active(h, c.panel)) << c.name;
        EXPECT_TRUE(active(h, c.after)) << c.name;
    }
}

// The desktop has a Quit in the settings and asks for a click or a touch; a phone has neither.
TEST(MenuKeys, QuitAndTheStartPromptFollowTheDevice) {
    for (bool desktop : {true, false}) {
        SceneHarness h;
        useGameTexts(h);
        int quits = 0;
        if (desktop) h.engine().service<platform::DeviceService>() = {true, [&quits] { ++quits; }};
        openMenu(h);
        EXPECT_EQ(menu(h).touchtostarttext->text, desktop ? "Click or touch to start" : "Touch to start");
        key(h, "Return");  // past the intro
        tapAndSettle(h, "settingbuton");
        EXPECT_EQ(active(h, "quitbutton"), desktop);
        if (desktop) {
            tapAndSettle(h, "quitbutton");
            EXPECT_EQ(quits, 1);
        }
    }
}

}  // namespace
