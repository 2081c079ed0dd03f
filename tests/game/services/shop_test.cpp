// The purchase panel and the store's listener on the services object: what each product
// grants, exactly once per transaction, whenever and wherever the completion arrives.
#include <gtest/gtest.h>

#include "game/services/AdmobAds.h"
#include "platform/platform.h"
#include "services_fixture.h"

using namespace servicestest;
using platform::PurchaseAnswer;

namespace {

// Starts purchases through the panel's buttons or InAppStore::satinal, then hands completions to
// the fake store under chosen transaction ids and checks the listener's answer. Complete means
// granted now or granted before; Pending leaves an unknown product with the store. Grants go into
// the stored prefs, so they hold with the panel closed or the menu gone, and the next menu start
// reads them. The last test swaps the fake for the desktop sandbox. The string below is the
// ownership value with all eighteen cars owned.
const char* const kAllOwned = "111111111111111111";

TEST(Shop, EachProductGrantsItsPartAndTheMenuReloadsExceptForAdRemoval) {
    struct Case {
        const char* button;
        const char* product;
        int moneyBefore;  // -1: no money key
        int moneyAfter;
        bool allCars, noAds, reloads;
    } cases[] = {
        {"inapp2", "50.000gold", 1200, 51200, false, false, true},
        {"inapp3", "100.000gold", 0, 100000, false, false, true},
        {"inapp4", "500.000gold", 10, 500010, false, false, true},
        {"inapp5", "1.000.000gold", -1, 1000000, false, false, true},
        {"inappallcars", "allcars", 500, 500, true, false, true},
        {"noadsbutton", "removeads", 500, 500, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        SceneHarness h;
        openMenu(h);
        // Two cars owned beforehand, so a grant of all cars shows as a change and the other
        // products can be seen to leave the string short of it.
        h.prefs().setString("hangiarabalaracik", "110000000000000000");
        // The menu's own start wrote money 0; the case decides what the store holds now.
        if (c.moneyBefore < 0) {
            // Clears the whole store, the ownership string included, which is why that is written
            // again. A missing money key counts as 0: the product then leaves exactly 1000000.
            h.prefs().deleteAll();
            h.prefs().setString("hangiarabalaracik", "110000000000000000");
            ASSERT_FALSE(h.prefs().hasKey("money"));
        } else {
            h.prefs().setInt("money", c.moneyBefore);
        }
        tapAndSettle(h, "inappbutton");
        ASSERT_TRUE(active(h, "inappobject"));
        tapAndSettle(h, c.button);
        // The button must have asked the store for this product; the fake completes nothing until
        // deliver is called.
        ASSERT_EQ(h.purchasing().started, std::vector<std::string>{c.product});
        EXPECT_EQ(h.purchasing().deliver("t1", c.product), PurchaseAnswer::Complete);
        EXPECT_EQ(h.prefs().getInt("money"), c.moneyAfter);
        EXPECT_EQ(h.prefs().getString("hangiarabalaracik") == kAllOwned, c.allCars);
        EXPECT_EQ(h.prefs().hasKey("removeadsmi"), c.noAds);
        ASSERT_NE(AdmobAds::Instance, nullptr);
        EXPECT_EQ(AdmobAds::Instance->reklamsatinalindimi, c.noAds) << "the ads controller hears of it at once";
        // Checked last because it runs two seconds on and may replace the menu. The reload must
        // still be pending when the helper is called.
        EXPECT_EQ(menuReloads(h), c.reloads);
    }
}

TEST(Shop, ATransactionIsGrantedOnceAndEveryNewOneIsGrantedToo) {
    SceneHarness h;
    openMenu(h);
    h.prefs().setInt("money", 0);
    auto& store = h.purchasing();
    // Two unfinished purchases the store hands over at once, then one of them again.
    EXPECT_EQ(store.deliver("a", "50.000gold"), PurchaseAnswer::Complete);
    EXPECT_EQ(store.deliver("b", "50.000gold"), PurchaseAnswer::Complete);
    // Answered Complete again so that the store can close it, but not paid: a and b give 50000
    // each and the total stays 100000.
    EXPECT_EQ(store.deliver("a", "50.000gold"), PurchaseAnswer::Complete);
    EXPECT_EQ(h.prefs().getInt("money"), 100000);
    // A product this game does not sell stays with the store.
    EXPECT_EQ(store.deliver("c", "diamonds"), PurchaseAnswer::Pending);
    EXPECT_EQ(h.prefs().getInt("money"), 100000);
    // The mark's key ends in the transaction id. A purchase that was not granted must not leave
    // one.
    EXPECT_FALSE(h.prefs().hasKey("inappgranted.c"));
}

TEST(Shop, ACompletionWithTheMenuReloadingOrThePanelClosedStillGrantsOnce) {
    SceneHarness h;
    openMenu(h);
    h.prefs().setInt("money", 7);
    tapAndSettle(h, "inappbutton");
    tapAndSettle(h, "inapp4");
    tapAndSettle(h, "inappcarpi");
    EXPECT_FALSE(active(h, "inappobject"));
    EXPECT_EQ(h.purchasing().deliver("late", "500.000gold"), PurchaseAnswer::Complete);  // panel closed
    EXPECT_EQ(h.prefs().getInt("money"), 500007);
    // Long enough to reach the loading scene, short enough not to be back in the menu.
    h.seconds(0.1);
    ASSERT_EQ(h.scene().buildIndex(), 1) << "the menu is reloading";
    EXPECT_EQ(h.purchasing().deliver("late", "500.000gold"), PurchaseAnswer::Complete);  // re-sent meanwhile
    // A new id is paid even with no menu present: 7 + 500000 + 100000 = 600007, while the re-sent
    // one adds nothing.
    EXPECT_EQ(h.purchasing().deliver("other", "100.000gold"), PurchaseAnswer::Complete);
    EXPECT_EQ(h.prefs().getInt("money"), 600007);
    h.load(2);
    h.frame();
    EXPECT_EQ(menu(h).money, 600007);
    EXPECT_EQ(h.purchasing().initializeCalls, 1) << "the store is initialised once per process";
}

TEST(Shop, ButtonsBeforeTheStoreIsReadyStartNothingAndSoundTheError) {
    SceneHarness h;
    openMenu(h, {.storeReady = false});
    tapAndSettle(h, "inappbutton");
    // Silenced first, so that a sound left from earlier cannot satisfy the check below.
    menu(h).errorsound->stop();
    // A plain tap and two frames instead of tapAndSettle, to look at the sound right after the
    // click and not half a second later.
    h.tap("inapp5");
    h.frame(2);  // down, then up and click
    EXPECT_TRUE(h.purchasing().started.empty());
    EXPECT_TRUE(playing(menu(h).errorsound));
    h.seconds(0.5);
    // The panel stays open: the same button must work as soon as the store is ready.
    h.purchasing().finishInitialization();
    tapAndSettle(h, "inapp5");
    EXPECT_EQ(h.purchasing().started, std::vector<std::string>{"1.000.000gold"});
}

TEST(Shop, AllCarsAndAdRemovalStopBeingOfferedOnceOwned) {
    SceneHarness h;
    // Written before the menu scene loads, so ownership is already known when the menu starts.
    openMenu(h, {}, [](engine::PrefsStore& p) {
        p.setString("hangiarabalaracik", kAllOwned);
        p.setInt("removeadsmi", 1);
    });
    tapAndSettle(h, "inappbutton");
    EXPECT_FALSE(interactable(h, "inappallcars"));
    EXPECT_FALSE(interactable(h, "noadsbutton"));
    EXPECT_TRUE(interactable(h, "inapp2"));
    // Goes past the panel's buttons, so the refusal has to come from satinal itself; the empty
    // started list confirms that nothing reached the store.
    EXPECT_FALSE(InAppStore::Instance->satinal("allcars5dollar")) << "the wheel's offer ends too";
    EXPECT_TRUE(h.purchasing().started.empty());
}

TEST(Shop, AdRemovalAndAllCarsComeBackOnANewInstallButNotTwice) {
    SceneHarness h;
    openMenu(h);
    h.prefs().setInt("money", 0);
    // A new install: the store restores what the account owns.
    EXPECT_EQ(h.purchasing().deliver("owned-ads", "removeads", true), PurchaseAnswer::Complete);
    EXPECT_EQ(h.purchasing().deliver("owned-cars", "allcars", true), PurchaseAnswer::Complete);
    EXPECT_EQ(h.prefs().getInt("removeadsmi"), 1);
    EXPECT_EQ(h.prefs().getString("hangiarabalaracik"), kAllOwned);
    // The next launch restores them again: nothing changes.
    h.prefs().setString("hangiarabalaracik", "100000000000000001");  // (a car sold back by hand)
    // The id was granted above. A second grant would write eighteen ones, so the altered string
    // surviving shows that the delivery was answered without granting.
    EXPECT_EQ(h.purchasing().deliver("owned-cars", "allcars", true), PurchaseAnswer::Complete);
    EXPECT_EQ(h.prefs().getString("hangiarabalaracik"), "100000000000000001");
}

TEST(Shop, TheWheelsAllCarsOfferIsGrantedAfterAnAdRemovalInTheSameVisit) {
    SceneHarness h;
    openMenu(h);
    tapAndSettle(h, "inappbutton");
    tapAndSettle(h, "noadsbutton");
    h.purchasing().deliver("ads", "removeads");
    // The ad removal leaves this flag set without a menu reload, and the flag must not block the
    // next purchase in the same visit.
    EXPECT_TRUE(menu(h).inappbikere);
    // The wheel's offer is a product of its own, separate from the panel's allcars, but grants the
    // same full ownership string.
    ASSERT_TRUE(InAppStore::Instance->satinal("allcars5dollar"));
    EXPECT_EQ(h.purchasing().deliver("wheel", "allcars5dollar"), PurchaseAnswer::Complete);
    EXPECT_EQ(h.prefs().getString("hangiarabalaracik"), kAllOwned);
}

TEST(Shop, PanelShowsTheStoresPrices) {
    SceneHarness h;
    openMenu(h);
    tapAndSettle(h, "inappbutton");
    auto* price = h.object("inapp5fiyat")->getComponent<engine::Text>();
    EXPECT_EQ(price->text, "$0.99");  // the fake store's listing
}

}  // namespace

namespace {

// The desktop store behind the same buttons: the shipped catalogue, approved at once.
TEST(Shop, TheDesktopStoreSellsThroughThePanel) {
    const auto catalogue = platform::loadDeployment("assets/config/deployment.json").products;  // run from the tree
    SceneHarness h;
    auto store = platform::SandboxPurchasing::create(h.engine(), catalogue, platform::SandboxPurchasing::Mode::Approve, "");
    // Swapped in before the splash scene loads, because the services object initialises whichever
    // store it finds. openMenu is not used, since it answers the fake's initialisation.
    h.engine().service<platform::PurchasingService>().store = store;
    h.load(0);
    h.frame(2);  // the store answers its initialisation
    h.prefs().setInt("starttobeginmi", 2);
    h.load(2);
    h.frame();
    h.seconds(0.5);
    tapAndSettle(h, "inappbutton");
    EXPECT_EQ(h.object("inapp5fiyat")->getComponent<engine::Text>()->text, "$7.99");
    tapAndSettle(h, "noadsbutton");
    // No deliver call here: in Approve mode the purchase completes by itself while the tap
    // settles.
    EXPECT_EQ(h.prefs().getInt("removeadsmi"), 1);
    ASSERT_EQ(store->transactions().size(), 1u);
    // The finished mark shows that the listener's answer got back to the store, not merely that
    // the grant was written.
    EXPECT_TRUE(store->transactions()[0].finished);
    EXPECT_FALSE(interactable(h, "noadsbutton"));
}

}  // namespace
