// Into and out of the garage and between its sub-menus.
#include <gtest/gtest.h>

#include "menu_fixture.h"

using namespace garagetest;

TEST(GarageNavigation, FirstNextPressOpensTheGarage) {
    SceneHarness h;
    openMenuAfterIntro(h);
    UIManagerMenu& m = menu(h);
    enterGarage(h);
    EXPECT_TRUE(m.hangiileri);
    EXPECT_FALSE(m.hanginext);
    EXPECT_EQ(m.hangimenu, 0);
    EXPECT_TRUE(active(h, "menuvideobutton"));
    // Car 1 is the first in the row, so there is nothing to its left and only the right arrow can
    // be pressed.
    EXPECT_FALSE(m.solbuton->interactable);
    EXPECT_TRUE(m.sagbuton->interactable);
    // Each animator with the clip it must have played last. Entering the garage brings its own
    // controls in and sends the main panel's away, so both directions are in the list.
    const std::pair<engine::Animator*, const char*> played[] = {
        {m.solbutonsaga, "solbutonsagaduzu"}, {m.sagbutonsola, "sagbutonsoladuzu"}, {m.coloranim, "colorbuttonduzu"},
        {m.anim, "girispaneltersi"},          {m.hediyeanim, "hediyebuttontersi"}, {m.backbutonanim, "backbuttonduzu"},
        {m.sharebuttonanim, "sharebuttonduzu"}};
    for (auto [a, s] : played) EXPECT_EQ(a->lastPlayed(), s);
    EXPECT_TRUE(active(h, "solClicked"));
    EXPECT_FALSE(active(h, "girispanel"));
}

TEST(GarageNavigation, SubMenusReplaceEachOther) {
    SceneHarness h;
    openMenuAfterIntro(h);
    enterGarage(h);
    UIManagerMenu& m = menu(h);
    struct Step { const char* tap; int sonmenu; std::vector<std::string> shown, hidden; };
    // sonmenu holds the number of the open sub-menu, and 0 means none. The last step goes back to
    // the first sub-menu, so one that has been replaced must also be able to open again.
    const Step steps[] = {
        {"renkbutton", 1, {"renkler", "reflective"}, {"manevra", "korna"}},
        {"motorbutton", 2, {"manevra"}, {"renkler", "reflective", "korna"}},
        {"farbutton", 3, {"korna"}, {"renkler", "reflective", "manevra"}},
        {"renkbutton", 1, {"renkler", "reflective"}, {"manevra", "korna"}},
    };
    for (const Step& s : steps) {
        tapAndSettle(h, s.tap);
        EXPECT_EQ(m.sonmenu, s.sonmenu) << s.tap;
        for (const auto& n : s.shown) EXPECT_TRUE(active(h, n)) << s.tap << " " << n;
        for (const auto& n : s.hidden) EXPECT_FALSE(active(h, n)) << s.tap << " " << n;
    }
    // The clip name alone cannot show a replay, because it was the last one played already. The
    // count must go up by exactly one.
    const int shows = m.renkanim->playCount();
    tapAndSettle(h, "renkbutton");  // already open: shown again, nothing hidden
    EXPECT_EQ(m.renkanim->playCount(), shows + 1);
    EXPECT_EQ(m.renkanim->lastPlayed(), "renklerduzu");
    EXPECT_NE(m.manevraanim->lastPlayed(), "manevraduzu");
}

// Next from the garage opens the city map with the sub-menu closed, so it cannot show through.
TEST(GarageNavigation, TheCityMapClosesAnOpenSubMenu) {
    // A fresh menu for each sub-menu, so that one left open by an earlier pass cannot affect the
    // next.
    for (const char* sub : {"renkbutton", "motorbutton", "farbutton"}) {
        SceneHarness h;
        openMenuAfterIntro(h);
        enterGarage(h);
        UIManagerMenu& m = menu(h);
        tapAndSettle(h, sub);
        // Makes sure a sub-menu really is open; otherwise the checks after the map opens would
        // pass without anything having been closed.
        ASSERT_NE(m.sonmenu, 0) << sub;
        tapAndSettle(h, "garagebutton");
        EXPECT_EQ(m.hangimenu, 1) << sub;
        EXPECT_EQ(m.sonmenu, 0) << sub;
        for (const char* panel : {"renkler", "reflective", "manevra", "korna"}) EXPECT_FALSE(active(h, panel)) << sub << " " << panel;
    }
}

TEST(GarageNavigation, BackFromTheGarageReturnsToTheCarInUse) {
    SceneHarness h;
    openMenuAfterIntro(h, [](engine::PrefsStore& p) {
        // Cars 1 to 3 are owned, so car 3 can be browsed to as an owned car that is not the one in
        // use. Leaving must still go back to car 1.
        p.setString("hangiarabalaracik", "111000000000000000");
        p.setString("aracrenkleri1", "00000001");
    });
    enterGarage(h);
    UIManagerMenu& m = menu(h);
    browseTo(h, 3);
    tapAndSettle(h, "motorbutton");
    tapAndSettle(h, "backbutton");
    EXPECT_TRUE(m.hanginext);
    EXPECT_FALSE(m.hangiileri);
    EXPECT_EQ(m.sonmenu, 0);
    // The same car in two countings: the menu and the carousel count from 1, the stats from 0.
    EXPECT_EQ(UIManagerMenu::hangiaraba, 1);
    EXPECT_EQ(carousel(h).suankiaraba, 1);
    EXPECT_EQ(stats(h).hangiaraba, 0);
    // The colours in hand are those of car 1 again, not of car 3. The last of the eight digits is
    // 1, so the lock at index 7 must be hidden.
    EXPECT_EQ(m.aracrenkleristring, "00000001");
    EXPECT_FALSE(m.renkkilitleri[7]->activeSelf());
    EXPECT_TRUE(active(h, "girispanel"));
    EXPECT_FALSE(active(h, "manevra"));
    EXPECT_FALSE(active(h, "solClicked"));
    EXPECT_EQ(h.prefs().getInt("multiplayeroyunmu"), 2);
    // And in again: car 1 with its arrows.
    enterGarage(h);
    EXPECT_FALSE(m.solbuton->interactable);
}

// A locked car on show when the menu opens enters the garage in its locked view. The shop's
// grant reloads the menu on the car being looked at (car 3, whose buy button had opened the
// shop); the garage then showed the paint, tune and lights of an owned car, and its upgrades
// and colours took the money of a car the player did not own.
TEST(GarageNavigation, ALockedCarOnShowWhenTheMenuOpensEntersTheGarageLocked) {
    SceneHarness h;
    openMenuAfterIntro(h, [](engine::PrefsStore& p) { p.setInt("money", 100000); });
    enterGarage(h);
    browseTo(h, 3);
    ASSERT_TRUE(active(h, "kilitresmi"));
    h.load(2);  // the grant's reload
    h.frame();
    h.seconds(0.5);
    ASSERT_EQ(UIManagerMenu::hangiaraba, 3);
    enterGarage(h);
    EXPECT_TRUE(active(h, "kilitresmi")) << "the buy panel";
    tapAndSettle(h, "motorbutton");
    tapAndSettle(h, "powerbutton");
    tapAndSettle(h, "renkbutton");
    tapAndSettle(h, "siyahrenk");
    EXPECT_EQ(h.prefs().getInt("money"), 100000);
    EXPECT_FALSE(h.prefs().hasKey("kacincikademe2"));
    EXPECT_FALSE(h.prefs().hasKey("aracrenkleri3"));
    tapAndSettle(h, "garagebutton");  // the garage's next button, hidden for a car not owned
    EXPECT_NE(menu(h).hangimenu, 1) << "no city map";
    // An owned car shows its own view again.
    browseTo(h, 1);
    EXPECT_FALSE(active(h, "kilitresmi"));
    tapAndSettle(h, "motorbutton");
    tapAndSettle(h, "powerbutton");
    EXPECT_LT(h.prefs().getInt("money"), 100000);
}

// The paint, tune and lights row slides away when a locked car comes on show, and a tap in that
// moment still reaches it: nothing opens, and nothing is sold for the locked car.
TEST(GarageNavigation, TheRowSlidingAwayFromALockedCarOpensAndSellsNothing) {
    struct Case { const char* sub; const char* buy; } cases[] = {{"motorbutton", "powerbutton"}, {"renkbutton", "siyahrenk"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sub);
        SceneHarness h;
        openMenuAfterIntro(h, [](engine::PrefsStore& p) { p.setInt("money", 100000); });
        enterGarage(h);
        h.tap("sagClicked");
        for (int f = 0; f < 5 && UIManagerMenu::hangiaraba != 2; ++f) h.frame();
        ASSERT_EQ(UIManagerMenu::hangiaraba, 2);
        tapAndSettle(h, c.sub);  // at once: the row is still on its way out
        EXPECT_EQ(menu(h).sonmenu, 0);
        tapAndSettle(h, c.buy);
        // And the handlers themselves, however they are reached, sell nothing for it.
        stats(h).powerbutton();
        menu(h).siyahrenk();
        EXPECT_EQ(h.prefs().getInt("money"), 100000);
        EXPECT_FALSE(h.prefs().hasKey("kacincikademe1"));
        EXPECT_FALSE(h.prefs().hasKey("aracrenkleri2"));
    }
}

// Cars 14 to 18 take no paint: the paint menu open on car 13 closes as car 14 comes on show,
// and a colour tapped in that moment was sold for a car that never shows it.
TEST(GarageNavigation, AColourTappedAsAnUnpaintableCarComesOnShowIsNotSold) {
    SceneHarness h;
    openMenuAfterIntro(h, [](engine::PrefsStore& p) {
        p.setInt("money", 100000);
        p.setString("hangiarabalaracik", "111111111111111111");
    });
    enterGarage(h);
    browseTo(h, 13);
    tapAndSettle(h, "renkbutton");
    ASSERT_EQ(menu(h).sonmenu, 1);
    h.tap("sagClicked");
    for (int f = 0; f < 5 && UIManagerMenu::hangiaraba != 14; ++f) h.frame();
    ASSERT_EQ(UIManagerMenu::hangiaraba, 14);
    tapAndSettle(h, "siyahrenk");
    menu(h).kirmizirenk();
    EXPECT_EQ(h.prefs().getInt("money"), 100000);
    EXPECT_FALSE(h.prefs().hasKey("aracrenkleri14"));
}

// The next button says where it leads: the garage from the main panel, the city map from the
// garage, and the garage again once back; the icon buttons carry their words.
TEST(GarageNavigation, TheNextButtonSaysWhereItLeadsAndIconButtonsHaveWords) {
    SceneHarness h;
    useGameTexts(h);
    openMenuAfterIntro(h);
    UIManagerMenu& m = menu(h);
    ASSERT_NE(m.nextbuttontext, nullptr);
    EXPECT_EQ(m.nextbuttontext->text, "Garage");
    enterGarage(h);
    EXPECT_EQ(m.nextbuttontext->text, "City map");
    tapAndSettle(h, "backbutton");
    EXPECT_EQ(m.nextbuttontext->text, "Garage");
    struct Caption { const char* button; const char* text; } captions[] = {
        {"leaderbordgoster", "Records"}, {"ratebutton", "Rate"}, {"moregamesbutton", "Games"},
        {"korna", "Horn"}, {"far", "Flash"}, {"aracsayisi", "Engine"}};
    for (const Caption& c : captions) {
        engine::GameObject* t = h.object(std::string(c.button) + "_text");
        ASSERT_NE(t, nullptr) << c.button;
        EXPECT_EQ(t->getComponent<engine::Text>()->text, c.text) << c.button;
    }
}
