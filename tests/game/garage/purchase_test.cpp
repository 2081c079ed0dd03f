// Buying a car: conditions, price, the owned view, paint reset and the grant of all cars.
#include <gtest/gtest.h>

#include "menu_fixture.h"

using namespace garagetest;

namespace {
void openWith(SceneHarness& h, int money, int citiesOpen) {
    openMenuAfterIntro(h, [&](engine::PrefsStore& p) {
        p.setInt("money", money);
        p.setInt("kacinciharitaacik", citiesOpen);
    });
}
}  // namespace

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
