// The city map and the start of a run: which cities start, the keys handed to the run, the
// error answer, the start button, the rating prompt's place, and what back leads to.
#include <gtest/gtest.h>

#include <climits>

#include "game/menu/sehirbutonu.h"
#include "menu_rest_fixture.h"
#include "scenes/level_tables.h"

using namespace menutest;

namespace {

// The level follows from the city as city % 5 + 3: city 5 gives 3, city 6 gives 4 and city 3 gives
// 6. A city starts when it lies between 1 and the saved number of open cities, so 5 fails with
// four open, and 0 and -1 fail whatever is open.
TEST(CityMap, OpenCitiesStartTheirLevelAndOthersAnswerWithTheErrorSound) {
    struct Case { int open, city; bool starts; int level; } cases[] = {
        {1, 1, true, 4}, {6, 5, true, 3}, {6, 6, true, 4}, {6, 3, true, 6},
        {4, 5, false, 0}, {1, 2, false, 0}, {4, 0, false, 0}, {4, -1, false, 0},
    };
    for (const Case& c : cases) {
        SceneHarness h;
        openMenuAfterIntro(h, [&](engine::PrefsStore& p) { p.setInt("kacinciharitaacik", c.open); });
        openCityMap(h);
        // The play count keeps growing from the start of the scene, so the check further down
        // compares with this earlier value instead of expecting exactly 1.
        const uint64_t errors = plays(h, "errorsound");
        // Calling the handler directly lets the table pass numbers such as 0 and -1, which have no
        // card to tap.
        menu(h).citybuttons(c.city);
        if (c.starts) {
            // The load is finished some frames after the call, hence sceneAfterLoad. Scene 8 is
            // the one a run loads and 2 is the menu's own scene, which a refused city must not
            // leave.
            EXPECT_EQ(sceneAfterLoad(h), 8) << c.city;
            EXPECT_EQ(h.prefs().getInt("hangibolumyuklenecek"), c.level) << c.city;
            EXPECT_EQ(h.prefs().getInt("kacincisehir"), c.city);
            EXPECT_EQ(h.prefs().getInt("kacinciharitaoynanan"), c.city);
            EXPECT_EQ(h.prefs().getInt("multiplayeroyunmu"), 0);
            EXPECT_EQ(h.prefs().getInt("kacinciaraba"), 1);
        } else {
            EXPECT_EQ(plays(h, "errorsound"), errors + 1) << c.city;
            // The keys must be absent, not merely unchanged: a refusal that wrote them first would
            // hand a city to whatever run starts next.
            EXPECT_FALSE(h.prefs().hasKey("kacincisehir")) << c.city;
            EXPECT_FALSE(h.prefs().hasKey("hangibolumyuklenecek")) << c.city;
            EXPECT_EQ(sceneAfterLoad(h), 2) << c.city;
        }
    }
}

TEST(CityMap, ButtonsShowDoneOnOfferAndLockedAndATapStartsTheCity) {
    SceneHarness h;
    useGameTexts(h);
    openMenuAfterIntro(h, [](engine::PrefsStore& p) { p.setInt("kacinciharitaacik", 3); });
    openCityMap(h);
    // Asserted, not expected, because the lines below index into the list and would read past its
    // end if it were short. Cards are stored from 0, so city c sits at c - 1.
    ASSERT_EQ(menu(h).sehirbutonlari.size(), 50u);
    using D = mainmenu::sehirbutonu::Durum;
    // With three cities open, 1 and 2 lie behind the player, 3 is the highest open one and 4 is
    // the first still locked.
    const D want[5] = {D::Done, D::Done, D::OnOffer, D::Locked, D::Locked};
    for (int c = 1; c <= 5; ++c) EXPECT_EQ(menu(h).sehirbutonlari[size_t(c - 1)]->durum, want[c - 1]) << c;
    // The expected text is built from the level tables, so a change of distances or times there
    // does not break this test; the spacing and the units are what it pins down.
    const std::string city3 = std::to_string(scenes::levelKilometres()[2]) + " KM  " +
                              std::to_string(scenes::levelSeconds()[2]) + " SEC";  // city 3 of the tables
    EXPECT_EQ(menu(h).sehirbutonlari[2]->bilgi->text, city3);
    EXPECT_TRUE(menu(h).sehirbutonlari[3]->kilit->activeSelf());
    EXPECT_TRUE(menu(h).sehirbutonlari[0]->tik->activeSelf());
    h.tap("citybuttons/3");  // a real touch on the card on offer
    EXPECT_EQ(sceneAfterLoad(h), 8);
    // City 3 gives level 3 % 5 + 3 = 6, here reached through the card's own touch handling.
    EXPECT_EQ(h.prefs().getInt("hangibolumyuklenecek"), 6);
}

TEST(CityMap, OpensOnItsFirstCitiesScrolledOnlyToShowTheCityOnOfferAndTheNext) {
    for (int open : {1, 3, 5, 6, 20, 49, 50, 60, INT_MAX}) {  // INT_MAX: a hand-edited save
        SCOPED_TRACE(testing::Message() << "open " << open);
        SceneHarness h;
        openMenuAfterIntro(h, [&](engine::PrefsStore& p) { p.setInt("kacinciharitaacik", open); });
        openCityMap(h);
        UIManagerMenu& m = menu(h);
        const int cities = int(m.sehirbutonlari.size());
        const engine::Rect view = m.haritascroll->gameObject().getComponent<engine::RectTransform>()->rect();
        auto card = [&](int c) { return m.sehirbutonlari[size_t(c - 1)]->gameObject().getComponent<engine::RectTransform>()->rect(); };
        // A card counts as visible when both its edges lie inside the scroll view; the 0.01
        // absorbs float rounding at the borders.
        auto inView = [&](int c) { return card(c).x >= view.x - 0.01f && card(c).x + card(c).w <= view.x + view.w + 0.01f; };
        // The clamp to the number of cards comes before the + 1, so INT_MAX cannot overflow. With
        // 50 cards, open 49 wants 49 and 50 in view, while 50, 60 and INT_MAX want card 50 twice.
        const int offer = std::min(open, cities), next = std::min(offer + 1, cities);
        EXPECT_TRUE(inView(offer));
        EXPECT_TRUE(inView(next));
        // No further than that: at the start, or with the last card wanted at the right edge.
        if (m.haritascroll->offset.x > 0) {
            // Together with inView(next) this confines the right edge of the last wanted card to
            // the final 20 units of the view, so a scroll that runs too far fails as well.
            EXPECT_GT(card(next).x + card(next).w, view.x + view.w - 20);
        }
        // This tap loads another scene, so it has to stay after the checks that use the menu's
        // cards and scroll view.
        if (open == 3) {
            EXPECT_TRUE(inView(1)) << "the first city is one tap away";
            h.tap("citybuttons/1");
            EXPECT_EQ(sceneAfterLoad(h), 8);
            EXPECT_EQ(h.prefs().getInt("kacincisehir"), 1);
        }
    }
}

// No card is touched beforehand: the button picks the city by itself from the saved number of open
// cities.
TEST(CityMap, StartButtonAlwaysDrivesTheHighestOpenCity) {
    for (int open : {1, 7, 50}) {
        SceneHarness h;
        openMenuAfterIntro(h, [&](engine::PrefsStore& p) { p.setInt("kacinciharitaacik", open); });
        openCityMap(h);
        h.tap("startbutton");
        EXPECT_EQ(sceneAfterLoad(h), 8);
        EXPECT_EQ(h.prefs().getInt("kacincisehir"), open);
        // Open 1 gives level 4, open 7 gives 7 % 5 + 3 = 5, and open 50 gives 3.
        EXPECT_EQ(h.prefs().getInt("hangibolumyuklenecek"), open % 5 + 3);
    }
}

TEST(CityMap, RatingPromptOnlyOnTheSecondFourthAndSixthMenuStart) {
    for (int before = 0; before <= 7; ++before) {
        for (bool rated : {false, true}) {
            SceneHarness h;
            openMenuAfterIntro(h, [&](engine::PrefsStore& p) {
                // The saved value counts the starts before this one, so 1, 3 and 5 stand for the
                // second, fourth and sixth start. The loop runs from 0 to 7 to cover the even
                // values between them and the first ones past the end.
                p.setInt("menukacincigiris", before);
                if (rated) p.setInt("rateyapildimi", 1);
            });
            openCityMap(h);
            const bool shown = !rated && (before == 1 || before == 3 || before == 5);
            EXPECT_EQ(active(h, "ratepleaseobject"), shown) << before << " " << rated;
        }
    }
}

// The prompt sits on its own panel over the map and is modal: Drive, the city cards and the back
// button under it take no touch until the player answers it.
TEST(CityMap, TheRatePromptIsModal) {
    SceneHarness h;
    openMenuAfterIntro(h, [](engine::PrefsStore& p) { p.setInt("menukacincigiris", 1); });
    openCityMap(h);
    ASSERT_TRUE(active(h, "ratepleaseobject"));
    EXPECT_TRUE(active(h, "ratepleasepanel"));
    // Each of the three would give itself away if the touch got through: the first two would load
    // scene 8, and back would hide the map.
    for (const char* under : {"startbutton", "citybuttons/1", "backbutton"}) {
        tapAndSettle(h, under);
        EXPECT_EQ(h.scene().buildIndex(), 2) << under;
        EXPECT_TRUE(active(h, "scroolview")) << under;
    }
    tapAndSettle(h, "ratepleasekapat");
    EXPECT_FALSE(active(h, "ratepleaseobject"));
    // The same button that was dead a moment ago now starts a run, which shows that the prompt
    // held the touch back and not the button's own state.
    tapAndSettle(h, "startbutton");
    EXPECT_EQ(sceneAfterLoad(h), 8) << "answered, the map works again";
}

TEST(CityMap, BackLeadsToTheScreenTheMapWasOpenedFrom) {
    SceneHarness h;
    openMenuAfterIntro(h);
    openCityMap(h);
    EXPECT_EQ(menu(h).hangimenu, 1);
    tapAndSettle(h, "backbutton");
    EXPECT_EQ(menu(h).hangimenu, 0);
    EXPECT_FALSE(active(h, "scroolview"));
    EXPECT_TRUE(active(h, "solClicked"));  // the garage again
    // Starting a run from the map writes 0 here, so the 2 shows that going back has left no such
    // run chosen.
    EXPECT_EQ(h.prefs().getInt("multiplayeroyunmu"), 2);
    tapAndSettle(h, "backbutton");
    EXPECT_TRUE(active(h, "girispanel"));  // and the main panel
    EXPECT_TRUE(menu(h).hanginext);
}

// Cars 1, 2 and 3 are owned, and cars 1 and 3 get different colour strings, so the string held by
// the menu tells which car's locks were loaded last.
TEST(CityMap, BackFromTheGarageShowsTheCarInUseWithItsColourLocks) {
    SceneHarness h;
    openMenuAfterIntro(h, [](engine::PrefsStore& p) {
        p.setString("hangiarabalaracik", "111000000000000000");
        p.setString("aracrenkleri1", "10000000");
        p.setString("aracrenkleri3", "01000000");
    });
    enterGarage(h);
    browseTo(h, 3);
    EXPECT_EQ(UIManagerMenu::hangiaraba, 3);
    tapAndSettle(h, "backbutton");
    enterGarage(h);
    // Browsing to car 3 had moved hangiaraba to 3. Leaving the garage must undo that in the
    // carousel, in the static field and in the colour locks together, or the garage would show one
    // car with another's colours.
    EXPECT_EQ(carousel(h).suankiaraba, 1);
    EXPECT_EQ(UIManagerMenu::hangiaraba, 1);
    EXPECT_EQ(menu(h).aracrenkleristring, "10000000");
}

TEST(CityMap, WithCar15TheMapAndBackLeaveThePaintButtonDisabled) {
    SceneHarness h;
    // Every car is owned here, so a locked car cannot be the reason for the disabled paint button.
    openMenuAfterIntro(h, [](engine::PrefsStore& p) { p.setString("hangiarabalaracik", "111111111111111111"); });
    enterGarage(h);
    browseTo(h, 15);
    ASSERT_FALSE(menu(h).boyabutton->interactable);
    tapAndSettle(h, "garagebutton");
    tapAndSettle(h, "backbutton");
    EXPECT_FALSE(menu(h).boyabutton->interactable);
    // Car 13 takes the same way to the map and back as a counter-check: its button ends up
    // enabled, so the trip alone does not disable it.
    browseTo(h, 13);
    tapAndSettle(h, "garagebutton");
    tapAndSettle(h, "backbutton");
    EXPECT_TRUE(menu(h).boyabutton->interactable);
}

TEST(CityMap, ARunNeverStartsInALockedCar) {
    SceneHarness h;
    openMenuAfterIntro(h, [](engine::PrefsStore& p) {
        p.setString("hangiarabalaracik", "100000000000000000");
        p.setInt("kacinciharitaacik", 2);
    });
    enterGarage(h);
    browseTo(h, 4);  // locked, on show
    // Called straight from the garage with locked car 4 on show; the run must be given car 1, the
    // one car owned, and not the one being looked at.
    menu(h).startbutton();
    EXPECT_EQ(sceneAfterLoad(h), 8);
    EXPECT_EQ(h.prefs().getInt("kacinciaraba"), 1);
}

// The phone's back key and the pad's buttons leave the map alone (Escape is the desktop's back).
TEST(CityMap, TheBackKeyDoesNothingInTheMenu) {
    SceneHarness h;
    openMenuAfterIntro(h);
    openCityMap(h);
    for (const char* key : {"Back", "PadB", "PadStart"}) {
        // The key is held for one frame and then given 0.4 s, so an effect that arrives late, such
        // as a panel closing, would still be caught below.
        h.key(key, true);
        h.frame();
        h.key(key, false);
        h.seconds(0.4);
    }
    EXPECT_EQ(menu(h).hangimenu, 1);
    EXPECT_TRUE(active(h, "scroolview"));
    EXPECT_EQ(h.scene().buildIndex(), 2);
}

}  // namespace

TEST(CityMap, TheRowOfCitiesKeepsClearOfTheHeadingAndTheDriveButton) {
    SceneHarness h;
    openMenuAfterIntro(h);
    openCityMap(h);
    auto rect = [&](const char* name) { return h.object(name)->getComponent<engine::RectTransform>()->rect(); };
    const engine::Rect row = rect("haritascroll"), drive = rect("startbutton"), heading = rect("haritabaslik");
    // Canvas y grows downwards: the heading above the row, the button below it.
    EXPECT_LE(heading.y + heading.h, row.y);
    EXPECT_LE(row.y + row.h, drive.y);
    // The card is measured as well as the row, since a card taller than its row could reach the
    // heading or the button although the row itself keeps clear.
    const engine::Rect card = h.object("citybuttons/1")->getComponent<engine::RectTransform>()->rect();
    EXPECT_GE(card.y, row.y);
    EXPECT_LE(card.y + card.h, row.y + row.h);
}
