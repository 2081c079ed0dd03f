// Buying a car: conditions, price, the owned view, paint reset and the grant of all cars.
#include <gtest/gtest.h>

#include "menu_fixture.h"

using namespace garagetest;

namespace {
// citiesOpen is the number of the city on offer, so the cities finished are one fewer: 3 means two
// are done. Both values are stored before the menu opens, because it reads them at start-up.
void openWith(SceneHarness& h, int money, int citiesOpen) {
    openMenuAfterIntro(h, [&](engine::PrefsStore& p) {
        p.setInt("money", money);
        p.setInt("kacinciharitaacik", citiesOpen);
    });
}
}  // namespace

// With two cities done the city condition of car 2 is met, so money alone decides. Exactly 4000
// buys it and leaves 0; at 3999 the balance stays, the owned key is still unwritten and the shop
// opens over the locked view.
TEST(CarPurchase, ExactlyThePriceBuysCarTwoAndOneLessOpensThePurchasePanel) {
    for (int money : {4000, 3999}) {
        SceneHarness h;
        openWith(h, money, 3);
        enterGarage(h);
        tapAndSettle(h, "sagClicked");
        tapAndSettle(h, "buybutton");
        const bool bought = money == 4000;
        EXPECT_EQ(h.prefs().getInt("money"), bought ? 0 : 3999);
        EXPECT_EQ(h.prefs().getString("hangiarabalaracik"), bought ? "110000000000000000" : "");
        EXPECT_EQ(UIManagerMenu::hangiarabalaracik[1], bought ? 1 : 0);
        EXPECT_EQ(active(h, "inappobject"), !bought);
        EXPECT_EQ(active(h, "kilitresmi"), !bought);
        EXPECT_EQ(menu(h).moneytext->text, bought ? "0" : "3999");
    }
}

// A car that cannot be bought says why. Money is the one reason the shop mends: it opens saying
// so; a city still to finish, or car 14 (won by videos only), is said instead of the shop.
TEST(CarPurchase, ARefusalSaysWhyAndOpensTheShopOnlyForMoney) {
    // The order of the checks shows in the cases: 11000 would pay for car 2 but the city refuses
    // it, and with both short the city is named. Only the first case, short of money alone, opens
    // the shop.
    struct Case { int car, money, citiesOpen; const char* line; bool shop; } cases[] = {
        {2, 3999, 3, "Not enough money", true},
        {2, 11000, 2, "Finish city 2 first", false},  // one city done, two needed
        {3, 7000, 4, "Finish city 4 first", false},
        {3, 100, 4, "Finish city 4 first", false},    // both short: the city first, money cannot mend it
        {14, 1000000, 40, "Watch 100 videos", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "car " << c.car << ", money " << c.money);
        SceneHarness h;
        useGameTexts(h);
        openWith(h, c.money, c.citiesOpen);
        enterGarage(h);
        browseTo(h, c.car);
        // The count is taken just before the attempt, so error sounds from browsing are left out
        // and exactly one is expected for the refusal.
        const uint64_t errors = menu(h).errorsound->playCount();
        if (c.car == 14) menu(h).buybutton();  // its locked view offers videos, not a buy button
        else h.tap("buybutton");
        h.frame(3);
        EXPECT_EQ(UIManagerMenu::hangiarabalaracik[size_t(c.car - 1)], 0);
        EXPECT_EQ(h.prefs().getInt("money"), c.money);
        EXPECT_EQ(menu(h).errorsound->playCount(), errors + 1);
        EXPECT_EQ(active(h, "inappobject"), c.shop);
        EXPECT_EQ(active(h, "inappsebep"), c.shop);
        EXPECT_EQ(active(h, "uyarimesaji"), !c.shop);
        // The reason goes to a different label in each case: inappsebep inside the shop,
        // uyarimesaji over the garage. The other one has to stay hidden.
        EXPECT_EQ((c.shop ? menu(h).inappsebep : menu(h).uyarimesaji)->text, c.line);
        h.seconds(3);
        EXPECT_FALSE(active(h, "uyarimesaji")) << "the line goes by itself";
    }
}

// The shop opened by the player's choice gives no reason, also after a refusal opened it.
TEST(CarPurchase, TheShopOpenedByChoiceGivesNoReason) {
    SceneHarness h;
    useGameTexts(h);
    openWith(h, 100, 3);
    // Calling errorcal directly opens the shop with a reason, which leaves a line behind that the
    // next opening by choice must hide.
    menu(h).errorcal();
    ASSERT_TRUE(active(h, "inappsebep"));
    tapAndSettle(h, "inappcarpi");
    tapAndSettle(h, "inappbutton");
    EXPECT_TRUE(active(h, "inappobject"));
    EXPECT_FALSE(active(h, "inappsebep"));
}

TEST(CarPurchase, NewCarGetsCleanWhitePaintButCarSixteenKeepsItsOwn) {
    SceneHarness h;
    openWith(h, 1000000, 40);
    // 7 is a marker set after the menu has opened. A purchase that resets the paint stores 1 over
    // it, so a 7 that survives shows that car 16 skipped the reset.
    h.prefs().setInt("arabarengi", 7);
    enterGarage(h);
    UIManagerMenu& m = menu(h);
    engine::MaterialPtr paint16 = m.arabarenkmaterials[15];
    const engine::Color before16 = paint16->getColor("_Color");
    browseTo(h, 16);
    tapAndSettle(h, "buybutton");
    EXPECT_EQ(UIManagerMenu::hangiarabalaracik[15], 1);
    EXPECT_EQ(paint16->getColor("_Color"), before16);
    EXPECT_EQ(h.prefs().getInt("arabarengi"), 7);
    EXPECT_FALSE(m.boyabutton->interactable);

    // The paint is made red first, so that the white found after buying car 5 must come from the
    // purchase and not from the material's starting colour.
    m.arabarenkmaterials[4]->setColor("_Color", engine::Color{1, 0, 0, 1});
    browseTo(h, 5);
    tapAndSettle(h, "buybutton");
    EXPECT_EQ(h.prefs().getInt("arabarengi"), 1);
    EXPECT_EQ(m.arabarenkmaterials[4]->getColor("_Color"), (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(m.arabarenkmaterials[4]->getColor("_SpecColor"), engine::Color::fromBytes(62, 62, 62, 128));
    EXPECT_EQ(m.arabarenkmaterials[4]->getColor("_ReflectColor"), (engine::Color{0.7f, 0.7f, 0.7f, 1}));
    EXPECT_TRUE(m.boyabutton->interactable);
    // Both prices come off one balance: 1000000 - 200000 for car 16 - 13000 for car 5 = 787000.
    EXPECT_EQ(h.prefs().getInt("money"), 1000000 - 200000 - 13000);
    EXPECT_EQ(m.coloranim->lastPlayed(), "colorbuttonduzu");
    EXPECT_EQ(m.nextanim->lastPlayed(), "nextbuttonduzu");
}

TEST(CarPurchase, AnOwnedCarIsNeverChargedAgain) {
    SceneHarness h;
    openWith(h, 10000, 3);
    enterGarage(h);
    UIManagerMenu& m = menu(h);
    tapAndSettle(h, "sagClicked");
    m.buybutton();
    // The first call took 4000 of the 10000. The car on show now counts as owned, so this one must
    // leave the 6000 alone.
    m.buybutton();  // a second tap before the view redraws
    EXPECT_EQ(h.prefs().getInt("money"), 6000);
    m.butunarabalariac();
    // Setting the car number directly skips the browsing and its redraw. The handler therefore has
    // to go by the owned flags, which the grant has just filled, and not by what the view shows.
    UIManagerMenu::hangiaraba = 3;
    m.buybutton();
    EXPECT_EQ(h.prefs().getInt("money"), 6000);
    EXPECT_EQ(m.money, 6000);
}

TEST(CarPurchase, GrantOfAllCarsOwnsEveryCarButLeavesTheShownViewAlone) {
    SceneHarness h;
    // With no money and no city finished no car could be bought here, so the full string of ones
    // can only come from the grant, which asks for neither.
    openWith(h, 0, 1);
    enterGarage(h);
    tapAndSettle(h, "sagClicked");
    menu(h).butunarabalariac();
    h.seconds(0.5);
    EXPECT_EQ(h.prefs().getString("hangiarabalaracik"), "111111111111111111");
    EXPECT_EQ(UIManagerMenu::hangiarabalaracik, std::vector<int>(18, 1));
    EXPECT_TRUE(active(h, "kilitresmi"));  // redrawn at the next car change
    // Moving on to car 3 redraws the view from the flags, and the lock goes away.
    tapAndSettle(h, "sagClicked");
    EXPECT_FALSE(active(h, "kilitresmi"));
}

TEST(CarPurchase, TheRefusalSoundsTheErrorAndThePanelCloses) {
    SceneHarness h;
    openWith(h, 100, 3);
    enterGarage(h);
    tapAndSettle(h, "sagClicked");
    UIManagerMenu& m = menu(h);
    const int errors = m.errorsound->playCount();
    tapAndSettle(h, "buybutton");
    EXPECT_EQ(m.errorsound->playCount(), errors + 1);
    // The shop comes with its backdrop haritaarkaplan, and closing it has to hide both. The buy
    // button is still there afterwards because the car stays locked.
    EXPECT_TRUE(active(h, "haritaarkaplan"));
    EXPECT_TRUE(active(h, "inappobject"));
    tapAndSettle(h, "inappcarpi");
    EXPECT_FALSE(active(h, "haritaarkaplan"));
    EXPECT_FALSE(active(h, "inappobject"));
    EXPECT_TRUE(active(h, "buybutton"));
}
