// The paint shop: paid and free colours, the colour string, the reflection slider, and the
// headlight flash.
#include <gtest/gtest.h>

#include "engine/render/render.h"
#include "menu_fixture.h"

using namespace garagetest;
using engine::Color;

namespace {
// Opens the paint shop on car 3, owned through the third digit of the string. The stored paint is
// set to 6, so a test can tell an untouched value from one written by the colour it taps. With no
// colours given, the key for car 3 stays absent.
void openOnCar3(SceneHarness& h, int money, const std::string& colours = "") {
    openMenuAfterIntro(h, [&](engine::PrefsStore& p) {
        p.setString("hangiarabalaracik", "101000000000000000");
        p.setInt("money", money);
        p.setInt("arabarengi", 6);
        if (!colours.empty()) p.setString("aracrenkleri3", colours);
    });
    enterGarage(h);
    browseTo(h, 3);
    tapAndSettle(h, "renkbutton");
}
}  // namespace

TEST(PaintShop, BlackForCarThreeCostsTwoHundredOnceAndOneLessIsRefused) {
    // 200 is the exact price of black, so the purchase leaves 0. With 199 nothing may change: not
    // the money, the colour string, the paint or the lock.
    for (int money : {200, 199}) {
        SceneHarness h;
        openOnCar3(h, money);
        UIManagerMenu& m = menu(h);
        tapAndSettle(h, "siyahrenk");
        const bool bought = money == 200;
        EXPECT_EQ(h.prefs().getInt("money"), bought ? 0 : 199) << money;
        EXPECT_EQ(h.prefs().getString("aracrenkleri3"), bought ? "10000000" : "") << money;
        // The colour belongs to the car being shown, so the key of car 1 must not appear.
        EXPECT_FALSE(h.prefs().hasKey("aracrenkleri1"));
        EXPECT_EQ(h.prefs().getInt("arabarengi"), bought ? 2 : 6) << money;
        EXPECT_EQ(m.renkkilitleri[0]->activeSelf(), !bought) << money;
        EXPECT_EQ(active(h, "inappobject"), !bought) << money;
        // Materials are indexed from 0, so car 3 is at index 2.
        EXPECT_EQ(m.arabarenkmaterials[2]->getColor("_Color") == Color::fromBytes(71, 71, 71), bought) << money;
        if (!bought) continue;
        // Again: free, only the click.
        const auto cash = m.cashsound->playCount(), click = m.clicksound->playCount();
        tapAndSettle(h, "siyahrenk");
        EXPECT_EQ(h.prefs().getInt("money"), 0);
        EXPECT_EQ(m.cashsound->playCount(), cash);
        EXPECT_EQ(m.clicksound->playCount(), click + 1);
    }
}

TEST(PaintShop, WhiteIsAlwaysFree) {
    SceneHarness h;
    openOnCar3(h, 0);
    // Painted blue first, so that finding white afterwards proves the tap did the painting.
    menu(h).arabarenkmaterials[2]->setColor("_Color", Color{0, 0, 1, 1});
    tapAndSettle(h, "beyazrenk");
    EXPECT_EQ(h.prefs().getInt("arabarengi"), 1);
    EXPECT_EQ(h.prefs().getInt("money"), 0);
    EXPECT_FALSE(active(h, "inappobject"));
    EXPECT_EQ(menu(h).arabarenkmaterials[2]->getColor("_Color"), (Color{1, 1, 1, 1}));
}

TEST(PaintShop, EveryColourHasItsPriceFlagAndKeyValue) {
    // flag is the colour's place in the eight-digit string, price what it costs, and key the value
    // stored as the current paint. key is flag + 2, because white, which is free and has no flag,
    // takes the value 1.
    struct Case { const char* handler; int flag; int price; int key; Color paint; };
    const Case cases[] = {
        {"siyahrenk", 0, 200, 2, Color::fromBytes(71, 71, 71)},     {"turuncurenk", 1, 300, 3, Color::fromBytes(212, 118, 0)},
        {"pemberenk", 2, 400, 4, Color::fromBytes(212, 0, 153)},    {"kirmizirenk", 3, 500, 5, Color::fromBytes(240, 0, 0)},
        {"mavirenk", 4, 600, 6, Color::fromBytes(96, 17, 233)},     {"turkuazrenk", 5, 700, 7, Color::fromBytes(13, 202, 219)},
        {"yesilrenk", 6, 900, 8, Color::fromBytes(24, 234, 104)},   {"sarirenk", 7, 800, 9, Color::fromBytes(223, 234, 24)},
    };
    SceneHarness h;
    // 4400 is the sum of all eight prices, so every purchase is affordable only if none is charged
    // twice, and the money ends at exactly 0.
    openOnCar3(h, 4400);
    std::string expected = "00000000";
    int money = 4400;
    for (const Case& c : cases) {
        tapAndSettle(h, c.handler);
        money -= c.price;
        // The purchases add up on one car: each sets its own digit and must leave the earlier ones
        // at 1.
        expected[c.flag] = '1';
        EXPECT_EQ(h.prefs().getInt("money"), money) << c.handler;
        EXPECT_EQ(h.prefs().getString("aracrenkleri3"), expected) << c.handler;
        EXPECT_EQ(h.prefs().getInt("arabarengi"), c.key) << c.handler;
        EXPECT_EQ(menu(h).arabarenkmaterials[2]->getColor("_Color"), c.paint) << c.handler;
    }
    EXPECT_EQ(money, 0);
}

TEST(PaintShop, ColoursBoughtBeforeThisVisitAreKept) {
    // Car 1 is selected when the menu opens; its saved colours are the working string too.
    SceneHarness h;
    openMenuAfterIntro(h, [](engine::PrefsStore& p) {
        // Black is already owned and 300 is exactly the price of turuncurenk. If the working
        // string were not loaded at opening, saving the new colour would wipe the old one and give
        // 01000000.
        p.setString("aracrenkleri1", "10000000");
        p.setInt("money", 300);
    });
    EXPECT_EQ(menu(h).aracrenkleristring, "10000000");
    enterGarage(h);
    tapAndSettle(h, "renkbutton");
    tapAndSettle(h, "turuncurenk");
    EXPECT_EQ(h.prefs().getString("aracrenkleri1"), "11000000");
}

TEST(PaintShop, ReflectionSliderTintsThePaintOfTheShownCar) {
    SceneHarness h;
    openOnCar3(h, 0);
    UIManagerMenu& m = menu(h);
    // Setting the slider runs its handler at once, without a frame. The value goes into red, green
    // and blue alike while alpha stays 1, and none of it is saved.
    m.hSlider->setValue(0.25f);
    EXPECT_EQ(m.reflectivecolor, (std::array<float, 4>{0.25f, 0.25f, 0.25f, 1}));
    EXPECT_EQ(m.arabarenkmaterials[2]->getColor("_ReflectColor"), (Color{0.25f, 0.25f, 0.25f, 1}));
    EXPECT_FALSE(h.prefs().hasKey("reflectivecolor"));
}

namespace {
// The two kinds of light are switched differently: a flare by its brightness, a beam by whether
// its mesh is drawn. Neither object is deactivated.
float flare(engine::GameObject* o) { return o->getComponent<engine::LensFlare>()->brightness; }
bool beam(engine::GameObject* o) { return o->getComponent<engine::MeshRenderer>()->visible; }
}  // namespace

TEST(Headlights, FlaresOnlyFromTheFrontBeamsAlwaysForPointThreeSeconds) {
    // 35 degrees is inside the front range and 180 is outside it, so flares are expected only in
    // the first pass.
    for (float yaw : {35.0f, 180.0f}) {
        SceneHarness h;
        openMenuAfterIntro(h);
        enterGarage(h);
        UIManagerMenu& m = menu(h);
        m.kameratakip->transform().setLocalEulerAngles({0, yaw, 0});
        // The front-view flag is refreshed during a frame. Without this one, far() would still go
        // by the earlier camera angle.
        h.frame();
        const auto flares = h.scene().findAllWithTag("farlar");
        const auto beams = h.scene().findAllWithTag("lightbeam");
        ASSERT_EQ(flares.size(), 2u);
        ASSERT_EQ(beams.size(), 2u);
        m.far();
        const bool front = yaw < 70;
        for (auto* f : flares) EXPECT_FLOAT_EQ(flare(f), front ? 0.2f : 0.0f) << yaw;
        for (auto* b : beams) EXPECT_TRUE(beam(b)) << yaw;
        // Still lit after 0.25 seconds and dark after 0.35, which brackets the 0.3 second flash
        // without depending on the exact frame it ends in.
        h.seconds(0.25);
        for (auto* b : beams) EXPECT_TRUE(beam(b)) << yaw;
        h.seconds(0.1);
        for (auto* f : flares) EXPECT_FLOAT_EQ(flare(f), 0.0f) << yaw;
        for (auto* b : beams) EXPECT_FALSE(beam(b)) << yaw;
    }
}

TEST(Headlights, ACarChangeDuringTheFlashLeavesNoLightsOn) {
    SceneHarness h;
    openMenuAfterIntro(h);
    enterGarage(h);
    UIManagerMenu& m = menu(h);
    // The lights are looked up before the change, because a search afterwards could find those of
    // the next car instead.
    const auto firstFlares = h.scene().findAllWithTag("farlar");
    const auto firstBeams = h.scene().findAllWithTag("lightbeam");
    m.far();
    h.frame();
    // Called directly, one frame into the flash, so the car changes while the lights are still on.
    // The half second after it outlasts the flash.
    carousel(h).sagClicked();
    h.seconds(0.5);
    for (auto* f : firstFlares) EXPECT_FLOAT_EQ(flare(f), 0.0f);
    for (auto* b : firstBeams) EXPECT_FALSE(beam(b));
}

TEST(Headlights, FewerThanTwoLightsIsNotAnError) {
    SceneHarness h;
    openMenuAfterIntro(h);
    UIManagerMenu& m = menu(h);
    // Leaves no flare and just one beam active. far() must not count on finding a pair, and the
    // beam that remains still has to go on and off.
    for (auto* f : h.scene().findAllWithTag("farlar")) f->setActive(false);
    auto beams = h.scene().findAllWithTag("lightbeam");
    beams[1]->setActive(false);
    m.far();
    EXPECT_TRUE(beam(beams[0]));
    h.seconds(0.4);
    EXPECT_FALSE(beam(beams[0]));
}
