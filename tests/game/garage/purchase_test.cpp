// Buying a car: conditions, price, the owned view, paint reset and the grant of all cars.
#include <gtest/gtest.h>

#include "menu_fixture.h"

using namespace garagetest;

namespace {
// Sets only the money and the number of open cities. The list of owned cars is left out, so car 1
// is the only one owned at the start.
void openWith(SceneHarness& h, int money, int citiesOpen) {
    openMenuAfterIntro(h, [&](engine::PrefsStore& p) {
        p.setInt("money", money);
        p.setInt("kacinciharitaacik", citiesOpen);
    });
}
}  // namespace

TEST(CarPurchase, ExactlyThePriceBuysCarTwoAndOneLessOpensThePurchasePanel) {
    // The limit itself and one below it, with the cities condition met in both, so money alone
    // decides. The price is taken in full: 4000 leaves 0.
    for (int money : {4000, 3999}) {
        SceneHarness h;
        openWith(h, money, 3);
        enterGarage(h);
        tapAndSettle(h, "sagClicked");
        tapAndSettle(h, "buybutton");
        const bool bought = money == 4000;
        EXPECT_EQ(h.prefs().getInt("money"), bought ? 0 : 3999);
        // The list is first written when a car is obtained, so after a refusal the key still reads
        // as empty.
        EXPECT_EQ(h.prefs().getString("hangiarabalaracik"), bought ? "110000000000000000" : "");
        EXPECT_EQ(UIManagerMenu::hangiarabalaracik[1], bought ? 1 : 0);
        EXPECT_EQ(active(h, "inappobject"), !bought);
        EXPECT_EQ(active(h, "kilitresmi"), !bought);
        EXPECT_EQ(menu(h).moneytext->text, bought ? "0" : "3999");
    }
}

TEST(CarPurchase, CarThreeNeedsFourCompletedCities) {
    // The stored number is that of the city now open, so 4 means three completed and 5 means four.
    // The money, 7000, is exactly the price, so only the cities can cause the refusal.
    for (int open : {4, 5}) {
        SceneHarness h;
        openWith(h, 7000, open);
        enterGarage(h);
        browseTo(h, 3);
        tapAndSettle(h, "buybutton");
        const bool sold = open == 5;
        EXPECT_EQ(UIManagerMenu::hangiarabalaracik[2], sold ? 1 : 0) << open;
        EXPECT_EQ(h.prefs().getInt("money"), sold ? 0 : 7000) << open;
        EXPECT_EQ(active(h, "inappobject"), !sold) << open;
    }
}

TEST(CarPurchase, CarFourteenIsNeverSoldForMoney) {
    SceneHarness h;
    openWith(h, 1000000, 40);
    UIManagerMenu& m = menu(h);
    // The car is chosen by its number, counted from 1, and the handler is called directly, without
    // going through the buttons on screen. A million in money and 40 open cities rule out both
    // usual reasons for a refusal.
    UIManagerMenu::hangiaraba = 14;
    m.buybutton();
    EXPECT_EQ(UIManagerMenu::hangiarabalaracik[13], 0);
    EXPECT_EQ(h.prefs().getInt("money"), 1000000);
    EXPECT_TRUE(active(h, "inappobject"));
}

TEST(CarPurchase, NewCarGetsCleanWhitePaintButCarSixteenKeepsItsOwn) {
    SceneHarness h;
    openWith(h, 1000000, 40);
    // A stored paint of 7 shows the difference later: car 16 must leave it alone, while car 5 must
    // set it to 1, white.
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
    // Car 16 keeps its own paint, so the way into the paint shop is off while it is shown. It is
    // on again for car 5.
    EXPECT_FALSE(m.boyabutton->interactable);

    // Car 5 is made red beforehand, so the white found after the purchase comes from the reset and
    // not from the material's starting colour.
    m.arabarenkmaterials[4]->setColor("_Color", engine::Color{1, 0, 0, 1});
    browseTo(h, 5);
    tapAndSettle(h, "buybutton");
    EXPECT_EQ(h.prefs().getInt("arabarengi"), 1);
    EXPECT_EQ(m.arabarenkmaterials[4]->getColor("_Color"), (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(m.arabarenkmaterials[4]->getColor("_SpecColor"), engine::Color::fromBytes(62, 62, 62, 128));
    EXPECT_EQ(m.arabarenkmaterials[4]->getColor("_ReflectColor"), (engine::Color{0.7f, 0.7f, 0.7f, 1}));
    EXPECT_TRUE(m.boyabutton->interactable);
    // Both purchases are charged: 200000 for car 16 and 13000 for car 5, which leaves 787000.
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
    // The first call buys car 2 and takes 10000 down to 6000. The second finds it owned and must
    // take nothing, even though 6000 would pay for it again.
    m.buybutton();
    m.buybutton();  // a second tap before the view redraws
    EXPECT_EQ(h.prefs().getInt("money"), 6000);
    m.butunarabalariac();
    UIManagerMenu::hangiaraba = 3;
    m.buybutton();
    EXPECT_EQ(h.prefs().getInt("money"), 6000);
    EXPECT_EQ(m.money, 6000);
}

TEST(CarPurchase, GrantOfAllCarsOwnsEveryCarButLeavesTheShownViewAlone) {
    SceneHarness h;
    openWith(h, 0, 1);
    enterGarage(h);
    tapAndSettle(h, "sagClicked");
    // The grant changes the list of owned cars and the store but not the view, so the lock on car
    // 2 stays on screen even after half a second.
    menu(h).butunarabalariac();
    h.seconds(0.5);
    EXPECT_EQ(h.prefs().getString("hangiarabalaracik"), "111111111111111111");
    EXPECT_EQ(UIManagerMenu::hangiarabalaracik, std::vector<int>(18, 1));
    EXPECT_TRUE(active(h, "kilitresmi"));  // redrawn at the next car change
    tapAndSettle(h, "sagClicked");
    EXPECT_FALSE(active(h, "kilitresmi"));
}

TEST(CarPurchase, TheRefusalSoundsTheErrorAndThePanelCloses) {
    SceneHarness h;
    // Three open cities are enough for car 2, so the refusal comes from the money alone.
    openWith(h, 100, 3);
    enterGarage(h);
    tapAndSettle(h, "sagClicked");
    UIManagerMenu& m = menu(h);
    // Only the difference counts, so sounds played on the way into the garage do not matter.
    const int errors = m.errorsound->playCount();
    tapAndSettle(h, "buybutton");
    EXPECT_EQ(m.errorsound->playCount(), errors + 1);
    // The panel and the background behind it open together, and the close button must take both
    // away and leave the buy button showing.
    EXPECT_TRUE(active(h, "haritaarkaplan"));
    EXPECT_TRUE(active(h, "inappobject"));
    tapAndSettle(h, "inappcarpi");
    EXPECT_FALSE(active(h, "haritaarkaplan"));
    EXPECT_FALSE(active(h, "inappobject"));
    EXPECT_TRUE(active(h, "buybutton"));
}
