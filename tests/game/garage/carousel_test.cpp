// The carousel: arrows and their ends, the owned and locked views, colour locks between cars,
// the unlock indicators, and the front wheels following tilt.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/resources/resources.h"
#include "game/garage/menuaracsesleri.h"
#include "menu_fixture.h"

using namespace garagetest;

TEST(Carousel, ArrowsStopAtBothEndsWithoutCallingTheCarChange) {
    SceneHarness h;
    openMenuAfterIntro(h);
    enterGarage(h);
    garage::clicksolsag& c = carousel(h);
    const int clicks = menu(h).clicksound->playCount();
    // Called directly instead of tapped, so it is the handler's own end check that is tested and
    // not the disabled button. The click sound is the trace a car change leaves, so an unchanged
    // play count means none took place.
    c.solClicked();  // at car 1
    EXPECT_EQ(c.suankiaraba, 1);
    EXPECT_EQ(menu(h).clicksound->playCount(), clicks);
    EXPECT_FALSE(menu(h).solbuton->interactable);

    browseTo(h, 18);
    EXPECT_EQ(UIManagerMenu::hangiaraba, 18);
    EXPECT_FALSE(menu(h).sagbuton->interactable);
    EXPECT_TRUE(menu(h).solbuton->interactable);
    const int before = menu(h).clicksound->playCount();
    c.sagClicked();
    EXPECT_EQ(c.suankiaraba, 18);
    EXPECT_EQ(menu(h).clicksound->playCount(), before);
    // Car n is at index n - 1. Exactly one of the eighteen may be active, or two bodies would
    // stand in the same garage.
    for (int n = 1; n <= 18; ++n) EXPECT_EQ(c.arabalar[n - 1]->activeSelf(), n == 18) << n;
}

TEST(Carousel, LockedCarTwoWithoutAVideoShowsItsPriceAndCities) {
    SceneHarness h;
    openMenuAfterIntro(h);
    enterGarage(h);
    tapAndSettle(h, "sagClicked");
    UIManagerMenu& m = menu(h);
    EXPECT_TRUE(active(h, "kilitresmi"));
    EXPECT_TRUE(active(h, "goldimagebuy"));
    EXPECT_FALSE(active(h, "arabaikivideobutton"));
    // The price is shown with a dot between the thousands.
    EXPECT_EQ(m.aracfiyatlaritext->text, "4.000");
    EXPECT_EQ(m.kilitgpssayi->text, "2");
    // A locked car puts the colour, next and share buttons through their "tersi" clips; an owned
    // one gets colorbuttonduzu instead, as the next test shows.
    EXPECT_EQ(m.coloranim->lastPlayed(), "colorbuttontersi");
    EXPECT_EQ(m.nextanim->lastPlayed(), "nextbuttontersi");
    EXPECT_EQ(m.sharebuttonanim->lastPlayed(), "sharebuttontersi");
    EXPECT_FALSE(active(h, "garagebutton"));  // no way to the map with a locked car
}

TEST(Carousel, OneIndicatorAtATimeFromCarEighteenDownToFourteen) {
    SceneHarness h;
    openMenuAfterIntro(h, [](engine::PrefsStore& p) {
        // One character for each car, with car n at index n - 1: the ones at 14, 15 and 16 are
        // cars 15 to 17. Cars 18 and 14 stay locked, so their indicators have a reason to show.
        p.setString("hangiarabalaracik", "100000000000001110");  // 15, 16, 17 owned
        p.setInt("kacwheelfortune", 7);
        p.setInt("kacvideo", 37);
    });
    enterGarage(h);
    browseTo(h, 18);
    EXPECT_TRUE(active(h, "sonarabawheelfortune"));
    EXPECT_EQ(menu(h).sonarabawheeltext->text, "7/10");
    for (const char* other : {"videoimagebuy", "goldimagebuy", "arabaikivideobutton"}) EXPECT_FALSE(active(h, other)) << other;
    // Owned cars between the two locked ones: the lock must go away on 17 and come back on 14.
    for (int n : {17, 16, 15}) {
        browseTo(h, n);
        EXPECT_FALSE(active(h, "kilitresmi")) << n;
        EXPECT_EQ(menu(h).coloranim->lastPlayed(), "colorbuttonduzu") << n;
        EXPECT_FALSE(menu(h).boyabutton->interactable) << n;  // cars 14 to 18 are never painted
    }
    browseTo(h, 14);
    EXPECT_TRUE(active(h, "videoimagebuy"));
    EXPECT_EQ(menu(h).videoimagetext->text, "37/100");
    for (const char* other : {"sonarabawheelfortune", "goldimagebuy", "arabaikivideobutton"}) EXPECT_FALSE(active(h, other)) << other;
    EXPECT_EQ(menu(h).menukameraanim->lastPlayed(), "menukameraanimationduzu");
    browseTo(h, 13);
    // The camera clip changes between cars 14 and 13, so one step across that border is enough to
    // see the other clip.
    EXPECT_EQ(menu(h).menukameraanim->lastPlayed(), "menukameraanimationtersi");
}

TEST(Carousel, ColourLocksFollowTheShownCar) {
    SceneHarness h;
    openMenuAfterIntro(h, [](engine::PrefsStore& p) {
        // Car 2 has to be owned as well, because the test goes on to buy a colour for it.
        p.setString("hangiarabalaracik", "111000000000000000");
        p.setString("aracrenkleri1", "10010000");  // black and red bought for car 1
        p.setInt("money", 1000);
    });
    enterGarage(h);
    UIManagerMenu& m = menu(h);
    // The lock is the inverse of the colour's character: "10010000" has colours 0 and 3 bought, so
    // locks 0 and 3 are hidden and the other six show.
    auto locks = [&] {
        std::vector<bool> shown;
        for (auto* l : m.renkkilitleri) shown.push_back(l->activeSelf());
        return shown;
    };
    EXPECT_EQ(locks(), (std::vector<bool>{false, true, true, false, true, true, true, true}));
    tapAndSettle(h, "sagClicked");  // car 2: nothing bought
    // No aracrenkleri2 has been stored yet, and a missing string must count as eight locked
    // colours, not as an empty list.
    EXPECT_EQ(locks(), std::vector<bool>(8, true));
    EXPECT_EQ(m.aracrenkleristring, "00000000");
    tapAndSettle(h, "renkbutton");
    tapAndSettle(h, "turuncurenk");
    EXPECT_EQ(locks(), (std::vector<bool>{true, false, true, true, true, true, true, true}));
    // The purchase goes under the shown car's own key. Car 1's string is checked too, since
    // writing the current colours to the wrong car would lose what was bought there.
    EXPECT_EQ(h.prefs().getString("aracrenkleri2"), "01000000");
    EXPECT_EQ(h.prefs().getString("aracrenkleri1"), "10010000");
    tapAndSettle(h, "solClicked");
    EXPECT_EQ(locks(), (std::vector<bool>{false, true, true, false, true, true, true, true}));
    EXPECT_EQ(m.sonmenu, 0);  // the car change closed the colour sub-menu
    EXPECT_EQ(m.renkanim->lastPlayed(), "renklertersi");
}

TEST(Carousel, FrontWheelsFollowTiltFromTheFrameAfterACarIsShown) {
    SceneHarness h;
    openMenuAfterIntro(h, [](engine::PrefsStore& p) { p.setString("hangiarabalaracik", "110000000000000000"); });
    enterGarage(h);
    h.tilt(0.5f);
    h.seconds(1);
    garage::clicksolsag& c = carousel(h);
    ASSERT_EQ(c.ontakimlar.size(), 2u);
    // Full tilt is worth 40 degrees, so 0.5 gives 20. Below, -0.25 gives -10, which reads back as
    // 350. The second of waiting lets the wheels settle, as they turn in steps.
    for (auto* w : c.ontakimlar) EXPECT_NEAR(w->transform().localEulerAngles().y, 20, 0.01f);
    h.tilt(-0.25f);
    h.seconds(1);
    for (auto* w : c.ontakimlar) EXPECT_NEAR(w->transform().localEulerAngles().y, 350, 0.01f);

    // A new car: its wheels are found on the next frame and turn from then on.
    c.sagClicked();
    EXPECT_TRUE(c.ontakimlar.empty());
    h.frame();
    ASSERT_EQ(c.ontakimlar.size(), 2u);
    // The parent check shows that these are car 2's wheels and not the two kept from car 1.
    EXPECT_EQ(&c.ontakimlar[0]->transform().parent()->gameObject(), c.arabalar[1]);
    const float before = c.ontakimlar[0]->transform().localEulerAngles().y;
    h.frame();
    const float after = c.ontakimlar[0]->transform().localEulerAngles().y;
    EXPECT_NEAR(before, 0, 0.01f);
    // The raw angles are compared: a step from 0 to about -3.3 reads as 356.7, which is well over
    // the limit as well.
    EXPECT_GT(std::abs(after - before), 1.0f);  // a frame's step of 1/3 towards -10 degrees
}

TEST(Carousel, OpensOnTheSelectedCarAfterARun) {
    SceneHarness h;
    openMenuAfterIntro(h, [](engine::PrefsStore& p) {
        p.setString("hangiarabalaracik", "101000000000000000");
        p.setString("aracrenkleri3", "00000011");
    });
    enterGarage(h);
    browseTo(h, 3);
    // Back from a run: a new menu scene in the same process.
    h.load(2);
    h.frame();
    h.seconds(0.5);
    EXPECT_EQ(UIManagerMenu::hangiaraba, 3);
    EXPECT_EQ(carousel(h).suankiaraba, 3);
    EXPECT_TRUE(carousel(h).arabalar[2]->activeSelf());
    EXPECT_FALSE(carousel(h).arabalar[0]->activeSelf());
    // The stats count cars from 0, so car 3 is 2 here but 3 in the menu and the carousel.
    EXPECT_EQ(stats(h).hangiaraba, 2);
    EXPECT_EQ(menu(h).aracrenkleristring, "00000011");
    enterGarage(h);
    // Car 3 is at neither end, so both arrows must work; a carousel opened as if on car 1 would
    // have the left one disabled.
    EXPECT_TRUE(menu(h).solbuton->interactable);
    EXPECT_TRUE(menu(h).sagbuton->interactable);
}

TEST(GarageEngineSound, PlaysTheShownCarsEngineFadedInAndOut) {
    SceneHarness h;
    openMenuAfterIntro(h);
    auto* sounds = h.find<garage::menuaracsesleri>();
    ASSERT_NE(sounds, nullptr);
    auto* src = sounds->gameObject().getComponent<engine::AudioSource>();
    sounds->aracsayisi(5);
    EXPECT_EQ(src->clip, engine::Resources::loadClip("aracmotorsesleri/motorseslerihazir5"));
    EXPECT_TRUE(src->isPlaying());
    h.frame();
    // One frame after the start the clip is already playing but still quiet, so the sound fades in
    // instead of starting at full volume.
    EXPECT_LT(src->volume, 0.2f);
    h.seconds(1);
    EXPECT_FLOAT_EQ(src->volume, sounds->fullVolume);
    sounds->motorsesikapat();
    h.seconds(1);
    EXPECT_FLOAT_EQ(src->volume, 0);
    // The source is stopped once the fade is over, not left playing at volume 0.
    EXPECT_FALSE(src->isPlaying());
}
