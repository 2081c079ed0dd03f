// Menu start-up: what the menu rebuilds from the store, the intro and the money operations.
#include <gtest/gtest.h>

#include <climits>

#include "game/services/AdmobAds.h"
#include "platform/overlay/overlay.h"
#include "menu_fixture.h"

using namespace garagetest;
using engine::InputEvent;

// Each of the eighteen cars has one flag at its car number minus one, so a fresh start owns index
// 0 alone. The owned string stays out of the store until a car is obtained, which is why later
// tests read it back as empty.
TEST(MenuStartup, FirstLaunchShowsMoneyZeroCarOneAndWritesTheMenuKeys) {
    SceneHarness h;
    openMenu(h);
    UIManagerMenu& m = menu(h);
    EXPECT_EQ(UIManagerMenu::Instance, &m);
    EXPECT_EQ(m.money, 0);
    EXPECT_EQ(m.moneytext->text, "0");
    std::vector<int> onlyFirst(18, 0);
    onlyFirst[0] = 1;
    EXPECT_EQ(UIManagerMenu::hangiarabalaracik, onlyFirst);
    EXPECT_FALSE(h.prefs().hasKey("hangiarabalaracik"));  // nothing written until a car is obtained
    EXPECT_EQ(h.prefs().getInt("money"), 0);
    EXPECT_EQ(h.prefs().getInt("multiplayeroyunmu"), 2);
    EXPECT_EQ(h.prefs().getInt("kacinciaraba"), 1);
    EXPECT_EQ(h.prefs().getInt("menukacincigiris"), 1);
    EXPECT_EQ(h.prefs().getInt("kacvideo"), 0);
    EXPECT_EQ(h.prefs().getInt("starttobeginmi"), 2);
    // Prices are texts with a dot between thousands, indexed like the flags: index 1 is car 2 at
    // 4000 and index 17 is car 18 at 300000.
    EXPECT_EQ(UIManagerMenu::aracfiyatlari.at(1), "4.000");
    EXPECT_EQ(UIManagerMenu::aracfiyatlari.at(17), "300.000");
}

TEST(MenuStartup, IntroStaysUntilATouchBeginsAndAMovingTouchDoesNotPassIt) {
    SceneHarness h;
    // A finger already down before the menu opens: it only moves and ends here.
    h.touch(InputEvent::Type::TouchDown, 1, {300, 300});
    h.frame();
    openMenu(h);
    // Finger 1 went down before the menu existed, so the menu sees only its move and its release.
    // Neither may count as the start touch, or a finger left on the screen while loading would
    // skip the intro.
    h.touch(InputEvent::Type::TouchMove, 1, {500, 320});
    h.seconds(1);
    h.touch(InputEvent::Type::TouchUp, 1, {500, 320});
    h.seconds(2);
    UIManagerMenu& m = menu(h);
    EXPECT_FALSE(m.bikeregirismenu);
    EXPECT_TRUE(active(h, "supercarlogo"));
    EXPECT_TRUE(active(h, "touchtostart"));
    EXPECT_FALSE(active(h, "girispanel"));

    // A new finger that begins its touch passes the intro within one frame. The four slide-in
    // clips are already the last ones played at that point, before any time is given for them to
    // run.
    h.touch(InputEvent::Type::TouchDown, 2, {640, 360});
    h.frame();
    EXPECT_TRUE(m.bikeregirismenu);
    EXPECT_FALSE(active(h, "supercarlogo"));
    EXPECT_FALSE(active(h, "touchtostart"));
    EXPECT_EQ(m.anim->lastPlayed(), "girispanelduzu");
    EXPECT_EQ(m.anim2->lastPlayed(), "ustimageduzu");
    EXPECT_EQ(m.nextanim->lastPlayed(), "nextbuttonduzu");
    EXPECT_EQ(m.hediyeanim->lastPlayed(), "hediyebuttonduzu");
    h.seconds(0.5);
    EXPECT_TRUE(active(h, "garagebutton"));
}

// A system dialog over the intro (the games service's sign-in at the first start) takes the
// touches that land on it; one beside it still passes the intro.
TEST(MenuStartup, ATouchOnASystemDialogDoesNotPassTheIntro) {
    SceneHarness h;
    openMenu(h);
    UIManagerMenu& m = menu(h);
    platform::OverlayWindow dialog(h.engine(), "testdialog", 600, 300);
    dialog.title("Sign in");
    h.frame();
    // The touch lands at the same point as the one after the dialog closes, so the dialog alone
    // explains why the first is ignored and the second passes the intro.
    h.touch(InputEvent::Type::TouchDown, 1, {640, 300});  // on the panel, off any button
    h.frame();
    h.touch(InputEvent::Type::TouchUp, 1, {640, 300});
    h.frame();
    EXPECT_FALSE(m.bikeregirismenu);
    EXPECT_TRUE(active(h, "touchtostart"));
    // The frame after closing comes before the next touch, so that touch meets a menu with no
    // dialog over it.
    dialog.close();
    h.frame();
    h.touch(InputEvent::Type::TouchDown, 2, {640, 300});
    h.frame();
    EXPECT_TRUE(m.bikeregirismenu);
}

TEST(MenuStartup, ComingBackFromARunSkipsTheIntroAndCountsTheVisit) {
    SceneHarness h;
    // A stored starttobeginmi of 2, the value the first launch leaves behind, makes the menu open
    // past the intro with no touch at all.
    openMenu(h, [](engine::PrefsStore& p) {
        p.setInt("starttobeginmi", 2);
        p.setInt("menukacincigiris", 4);
        p.setInt("money", 1234);
    });
    UIManagerMenu& m = menu(h);
    EXPECT_TRUE(m.bikeregirismenu);
    EXPECT_FALSE(active(h, "supercarlogo"));
    EXPECT_EQ(m.anim->lastPlayed(), "girispanelduzu");
    // The member keeps the count as it was read, 4, while the store already holds 5 for the next
    // opening. Code that compares the two must expect them to differ by one.
    EXPECT_EQ(m.menukacincigiris, 4);
    EXPECT_EQ(h.prefs().getInt("menukacincigiris"), 5);
    EXPECT_EQ(m.moneytext->text, "1234");
}

TEST(MenuStartup, AHundredVideosUnlockCarFourteen) {
    // The limit is inclusive: 99 leaves car 14 locked and 100 unlocks it, as does any count past
    // it such as 140.
    for (int videos : {99, 100, 140}) {
        SceneHarness h;
        openMenu(h, [&](engine::PrefsStore& p) { p.setInt("kacvideo", videos); });
        EXPECT_EQ(UIManagerMenu::hangiarabalaracik[13], videos >= 100 ? 1 : 0) << videos;
        // The unlock writes all eighteen flags at once, with a 1 at places 1 and 14. At 99 nothing
        // is obtained, so the key is still missing and reads as empty.
        EXPECT_EQ(h.prefs().getString("hangiarabalaracik"), videos >= 100 ? "100000000000010000" : "") << videos;
        EXPECT_EQ(menu(h).textvideoust->text, std::to_string(videos));
    }
}

TEST(MenuStartup, FrontViewFlagIsOpenBelowSeventyAndAboveTwoNinety) {
    struct Case { float yaw; bool front; };
    // Both limits are outside the front range, so 70 and 290 give false. Angles are taken round
    // the circle first: -10 counts as 350 and is front, while 430 counts as 70 and is not, though
    // as a plain number it is above 290.
    const Case cases[] = {{0, true}, {69.9f, true}, {70, false}, {180, false}, {290, false}, {290.1f, true},
                          {359.9f, true}, {-10, true}, {430, false}};
    for (const Case& c : cases) EXPECT_EQ(UIManagerMenu::frontView(c.yaw), c.front) << c.yaw;

    SceneHarness h;
    openMenu(h);
    UIManagerMenu& m = menu(h);
    // The flag follows the local yaw of kameratakip and is worked out again on a frame, so each
    // turn needs one frame before the check.
    m.kameratakip->transform().setLocalEulerAngles({0, 150, 0});
    h.frame();
    EXPECT_FALSE(m.faryansinmi);
    m.kameratakip->transform().setLocalEulerAngles({0, 300, 0});
    h.frame();
    EXPECT_TRUE(m.faryansinmi);
}

TEST(MenuStartup, MoneyOperationsKeepStoreAndDisplayInStepAndNeverWrap) {
    SceneHarness h;
    openMenu(h, [](engine::PrefsStore& p) { p.setInt("money", 500); });
    UIManagerMenu& m = menu(h);
    // A payment changes the store, the member and the label together: 500 + 250 = 750, then 750 -
    // 700 = 50.
    m.moneydatabase(250);
    EXPECT_EQ(h.prefs().getInt("money"), 750);
    EXPECT_EQ(m.money, 750);
    EXPECT_EQ(m.moneytext->text, "750");
    m.moneydatabaseeksilt(700);
    EXPECT_EQ(h.prefs().getInt("money"), 50);
    EXPECT_EQ(m.moneytext->text, "50");
    // The balance is 50 here, so adding INT_MAX would overflow an int. The sum stops at INT_MAX
    // instead of turning negative.
    m.moneydatabase(INT_MAX);
    EXPECT_EQ(h.prefs().getInt("money"), INT_MAX);
    EXPECT_EQ(m.money, INT_MAX);
}

TEST(MenuStartup, SavesTheGameNeverWritesOpenTheMenuWithFallbacks) {
    // Each case is a save the game itself would not produce. inUse is an index from zero, so 5
    // means car 6, which the owned string does not list, while 40 and -2 lie outside the eighteen
    // cars.
    struct Case {
        const char* owned;
        const char* colours;
        int inUse;
        int money;
    };
    const Case cases[] = {
        {"1x1", "1z0", 5, -300},                     // non-digits, a locked car in use, money below zero
        {"0", "1111111111111", 40, INT_MAX},         // car 1 marked locked, a long colour string
        {"", "", -2, INT_MIN},
    };
    for (const Case& c : cases) {
        SceneHarness h;
        openMenuAfterIntro(h, [&](engine::PrefsStore& p) {
            p.setString("hangiarabalaracik", c.owned);
            p.setString("aracrenkleri1", c.colours);
            p.setInt("kullanilanaraba", c.inUse);
            p.setInt("money", c.money);
        });
        UIManagerMenu& m = menu(h);
        // Car 1 is owned whatever the string says, even when it is "0", so there is always a car
        // for the index in use to fall back to.
        EXPECT_EQ(UIManagerMenu::hangiarabalaracik[0], 1);
        EXPECT_EQ(UIManagerMenu::kullanilanaraba, 0);
        // The colour string comes out at eight places whether the save held three, thirteen or
        // none, so code that indexes a colour stays in range.
        EXPECT_EQ(m.aracrenkleristring.size(), 8u);
        // Odd balances are kept as stored, not reset to zero.
        EXPECT_EQ(m.money, c.money);
        enterGarage(h);
        tapAndSettle(h, "sagClicked");
        tapAndSettle(h, "buybutton");  // car 2 needs cities and money either way
        // No city is done in these saves, so the purchase is refused even with INT_MAX money, and
        // INT_MIN is not lowered any further.
        EXPECT_EQ(h.prefs().getInt("money"), c.money) << c.owned;
        EXPECT_TRUE(active(h, "uyarimesaji")) << "the cities are said first";
    }
}

TEST(MenuStartup, TheCityAfterTheLastShowsTheLastCitysDistanceAndTime) {
    SceneHarness h;
    // The level tables live on the services object that scene 0 creates. It has to be loaded
    // before the menu, because the stored city number is built from the size of those tables.
    h.load(0);  // the splash's services object with its level tables
    h.frame();
    ASSERT_NE(AdmobAds::Instance, nullptr);
    const int levels = static_cast<int>(AdmobAds::Instance->bolumkackm.size());
    openMenu(h, [&](engine::PrefsStore& p) { p.setInt("kacinciharitaacik", levels + 1); });
    UIManagerMenu& m = menu(h);
    EXPECT_EQ(m.kacinciharitaacik, levels + 1);
    // The two labels part here: gorevkonum shows the stored number, one past the last city, while
    // gpskacincisehir stops at the last one. Distance and time come from the last table entries,
    // since an index past them would read out of range.
    EXPECT_EQ(m.gorevkonum->text, std::to_string(levels + 1));
    EXPECT_EQ(m.gpskacincisehir->text, std::to_string(levels));
    // The units are localised (the fake reads a key as itself), and follow a change of language.
    const std::string km = std::to_string(AdmobAds::Instance->bolumkackm.back());
    const std::string seconds = std::to_string(AdmobAds::Instance->bolumsure.back());
    EXPECT_EQ(m.gorevyol->text, km + " unit_km");
    EXPECT_EQ(m.gorevsure->text, seconds + " unit_seconds");
    h.localisation().tables = {{"tr", {{"unit_km", "KM"}, {"unit_seconds", "SANİYE"}}}};
    h.localisation().setLanguage("tr");
    // Changing the language does not by itself promise new label texts; dilayarla writes them
    // again, keeping the numbers and replacing the units.
    m.dilayarla();
    EXPECT_EQ(m.gorevyol->text, km + " KM");
    EXPECT_EQ(m.gorevsure->text, seconds + " SANİYE");
    // The limit applies to what is shown. The stored number stays one past the last city.
    EXPECT_EQ(h.prefs().getInt("kacinciharitaacik"), levels + 1);
}

// A phone's back key (and the pad's) does nothing in the menu; Escape is the desktop's way back.
TEST(MenuStartup, TheDevicesBackKeyDoesNothing) {
    SceneHarness h;
    openMenuAfterIntro(h);
    enterGarage(h);
    UIManagerMenu& m = menu(h);
    // The key is held for one frame and then released, with 0.3 seconds after it, so a reaction to
    // the press, to the release or a little later would show in the garage flags.
    for (const char* key : {"Back", "PadBack"}) {
        h.key(key, true);
        h.frame();
        h.key(key, false);
        h.seconds(0.3);
        EXPECT_FALSE(m.hanginext) << key;
        EXPECT_TRUE(m.hangiileri) << key;
        EXPECT_TRUE(active(h, "backbutton")) << key;
    }
}
