// The game opened on a scene other than the splash (a tester's --scene 2) starts the launch's
// services there, once: the menu has the store's prices and the videos a launch gives it, and a
// launch through the splash still starts them only there.
#include <gtest/gtest.h>

#include "game/services/AdmobAds.h"
#include "scenes/scenes.h"
#include "services_fixture.h"

using namespace servicestest;

namespace {

// The harness registers the bare scenes; the game registers them as it runs them.
void asTheGameRunsThem(SceneHarness& h) { scenes::registerGameScenes(h.engine().scenes()); }

size_t servicesObjects(SceneHarness& h) { return h.scene().findComponents<AdmobAds>().size(); }

// A start of the services asks the store once and listens to the second ad service once.
void expectStartedOnce(SceneHarness& h) {
    ASSERT_NE(AdmobAds::Instance, nullptr);
    ASSERT_NE(InAppStore::Instance, nullptr);
    EXPECT_TRUE(h.ads().initialized);
    EXPECT_EQ(h.purchasing().initializeCalls, 1);
    EXPECT_EQ(h.secondAds().listeners.size(), 1u);
    EXPECT_EQ(servicesObjects(h), 1u);
}

TEST(FirstScene, AMenuOrLoadingScreenOpenedDirectlyStartsTheServicesOnceForTheProcess) {
    for (int first : {1, 2, 8}) {
        SCOPED_TRACE(first);
        SceneHarness h;
        asTheGameRunsThem(h);
        h.prefs().setInt("starttobeginmi", 2);
        h.load(first);
        h.frame();
        expectStartedOnce(h);
        // Later scenes find them alive and start nothing again.
        for (int next : {1, 2, 8, 2}) {
            h.load(next);
            h.seconds(0.2);
            expectStartedOnce(h);
        }
    }
}

TEST(FirstScene, ALaunchStartsTheServicesInItsSplashOnly) {
    SceneHarness h;
    asTheGameRunsThem(h);
    h.load(0);
    h.seconds(5);  // the splash loads the menu loading screen, which loads the menu
    ASSERT_EQ(h.scene().buildIndex(), 2);
    expectStartedOnce(h);
}

TEST(FirstScene, TheMenuOpenedDirectlyShowsTheStoresPricesAndOffersAReadyVideo) {
    SceneHarness h;
    asTheGameRunsThem(h);
    h.prefs().setInt("starttobeginmi", 2);
    h.load(2);
    h.frame();
    h.purchasing().finishInitialization();
    h.ads().rewarded.finishLoad();
    h.seconds(0.5);
    tapAndSettle(h, "inappbutton");
    EXPECT_EQ(h.object("inapp5fiyat")->getComponent<engine::Text>()->text, "$0.99");
    EXPECT_TRUE(menu(h).inappvideobutton->interactable) << "the money video a launch offers";
}

TEST(FirstScene, ALevelOpenedDirectlyStaysWithoutServices) {
    SceneHarness h;
    asTheGameRunsThem(h);
    h.load(4);
    h.frame();
    EXPECT_EQ(AdmobAds::Instance, nullptr);
    EXPECT_FALSE(h.ads().initialized);
}

}  // namespace
