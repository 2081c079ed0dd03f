// The desktop sandboxes of both ad services: a second to fill, full-screen panels whose close
// rules and countdowns decide the reward, the banner strip, the --ads modes, and panels that
// stay up over a scene change.
#include <gtest/gtest.h>

#include "engine/ui/ui.h"
#include "platform/platform.h"
#include "support/scene_harness.h"

using namespace platform;

namespace {

constexpr int kStillScene = 2;  // the menu: stays put while a test waits

// Writes each event as one line of text, so a test compares a whole sequence, order included. An
// error's message is dropped and only the fact kept.
struct Events : PlacementAdsListener {
    std::vector<std::string> log;
    void onAdsReady(const std::string& p) override { log.push_back("ready " + p); }
    void onAdsError(const std::string&) override { log.push_back("error"); }
    void onAdsStart(const std::string& p) override { log.push_back("start " + p); }
    void onAdsFinish(const std::string& p, ShowResult r) override {
        log.push_back("finish " + p + (r == ShowResult::Finished ? " finished" : r == ShowResult::Skipped ? " skipped" : " failed"));
    }
};

bool panelUp(SceneHarness& h) { return h.scene().find("adsandboxpanel") != nullptr; }

// A rewarded video of the primary network from load to close: who closes it and when decides
// whether it pays.
TEST(AdSandbox, ARewardedVideoPaysOnlyWhenWatchedToItsEnd) {
    // tapAt is in seconds after show, with -1 for no tap at all. closesBy is a deadline with a
    // little slack: an ad that runs to its end closes about 8 seconds after show, one in Skip mode
    // after about 1.
    struct Case { AdsMode mode; double tapAt; bool loads; double closesBy; bool rewarded; } cases[] = {
        {AdsMode::Ready, -1, true, 8.05, true},
        {AdsMode::Skip, -1, true, 1.05, false},
        {AdsMode::Person, 2.0, true, 2.1, false},   // closed early by the person
        {AdsMode::Person, 8.5, true, 8.6, true},    // closed after the countdown
        {AdsMode::None, -1, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        SceneHarness h;
        h.load(kStillScene);
        SandboxAdNetwork net(h.engine(), c.mode);
        RewardedVideoAd& video = net.rewardedVideo();
        int loaded = 0, rewarded = 0, closed = 0;
        video.onAdLoaded = [&] { ++loaded; };
        video.onAdRewarded = [&](const std::string&, double) { ++rewarded; };
        video.onAdClosed = [&] { ++closed; };
        video.loadAd({}, "unit");
        // 0.9 and then 0.2 seconds put one check on each side of the full second.
        h.seconds(0.9);
        EXPECT_EQ(loaded, 0) << "a request takes about a second";
        h.seconds(0.2);
        EXPECT_EQ(loaded, c.loads ? 1 : 0);
        EXPECT_EQ(video.isLoaded(), c.loads);
        // With no ad loaded there is nothing to show, so the closing columns of this case go
        // unread.
        if (!c.loads) continue;
        video.show();
        EXPECT_FALSE(video.isLoaded());
        EXPECT_EQ(closed, 0) << "nothing is raised inside the call";
        const double shownAt = h.engine().time().unscaledTime;
        h.frame();
        EXPECT_TRUE(panelUp(h));
        EXPECT_NE(h.scene().find("adsandboxclose"), nullptr) << "a video can be closed from the start";
        // Stops at the deadline even when nothing has closed, so a panel that hangs fails the
        // check below instead of looping for good.
        while (h.engine().time().unscaledTime - shownAt < c.closesBy && closed == 0) {
            // The window is half a 60 fps frame, 0.0083 seconds, on either side of tapAt, which at
            // that rate catches about one frame and so gives one tap.
            if (c.tapAt >= 0 && std::abs(h.engine().time().unscaledTime - shownAt - c.tapAt) < 0.5 / 60)
                h.tap("adsandboxclose");
            h.frame();
        }
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(rewarded, c.rewarded ? 1 : 0);
        // The lower bound, against closing too soon: 8.05 less 0.12 asks for at least 7.93 seconds
        // in the first case.
        EXPECT_GE(h.engine().time().unscaledTime - shownAt, c.closesBy - 0.12);
        h.frame();
        EXPECT_FALSE(panelUp(h));
    }
}

TEST(AdSandbox, AnInterstitialOffersItsCloseButtonOnlyAfterTheCountdown) {
    SceneHarness h;
    h.load(kStillScene);
    SandboxAdNetwork net(h.engine(), AdsMode::Person);
    auto ad = net.createInterstitial("unit");
    ad->loadAd({});
    h.seconds(1.1);
    ASSERT_TRUE(ad->isLoaded());
    ad->show();
    h.frame();
    ASSERT_TRUE(panelUp(h));
    EXPECT_EQ(h.scene().find("adsandboxclose"), nullptr);
    h.tap("adsandboxclose");  // not there yet: nothing closes
    // The panel still standing shows that the tap did nothing. With the 0.6 below, 3.1 seconds
    // have gone by, and by then the button has to be there.
    h.seconds(2.5);
    EXPECT_TRUE(panelUp(h));
    h.seconds(0.6);
    ASSERT_NE(h.scene().find("adsandboxclose"), nullptr);
    h.seconds(5);
    EXPECT_TRUE(panelUp(h)) << "a person closes it; nothing else does";
    h.tap("adsandboxclose");
    h.frame(3);
    EXPECT_FALSE(panelUp(h));
    EXPECT_FALSE(ad->isLoaded()) << "a shown interstitial is used up";
}

TEST(AdSandbox, APanelStaysUpOverASceneChange) {
    SceneHarness h;
    h.load(kStillScene);
    SandboxAdNetwork net(h.engine(), AdsMode::Ready);
    auto ad = net.createInterstitial("unit");
    ad->loadAd({});
    h.seconds(1.1);
    ad->show();
    h.frame();
    // The panel is looked up in whatever scene is current, so finding it afterwards means that it
    // is present in the new one too.
    h.load(1);  // the menu loading screen, as a run's end does right after its interstitial
    h.frame();
    EXPECT_TRUE(panelUp(h));
    // In Ready mode the panel closes without a tap, and the scene change must not stop that.
    h.seconds(3);
    EXPECT_FALSE(panelUp(h));
}

TEST(AdSandbox, ABannerIsAStripThatShowsOnceLoadedAndGoesWhenDestroyed) {
    for (AdsMode mode : {AdsMode::Person, AdsMode::None}) {
        SceneHarness h;
        h.load(kStillScene);
        SandboxAdNetwork net(h.engine(), mode);
        auto banner = net.createBanner("unit", BannerSize::Standard, AdPosition::Top);
        int loaded = 0, failed = 0;
        banner->onAdLoaded = [&] { ++loaded; };
        banner->onAdFailedToLoad = [&] { ++failed; };
        banner->loadAd({});
        h.seconds(1.1);
        // Looked up anew at each call, since hide and destroy take the strip out of the scene's
        // reach and a kept pointer could be stale.
        auto strip = [&] { return h.scene().find("adsandboxbanner"); };
        if (mode == AdsMode::None) {
            EXPECT_EQ(failed, 1);
            EXPECT_EQ(strip(), nullptr);
            continue;
        }
        EXPECT_EQ(loaded, 1);
        ASSERT_NE(strip(), nullptr);
        auto rect = strip()->getComponent<engine::RectTransform>()->rect();
        EXPECT_NEAR(rect.y, 0, 0.5) << "on the top edge";
        // 640 is the middle of a view 1280 wide.
        EXPECT_NEAR(rect.x + rect.w / 2, 640, 1) << "centred";
        banner->hide();
        EXPECT_EQ(strip(), nullptr);
        banner->show();
        EXPECT_NE(strip(), nullptr);
        banner->destroy();
        // A destroyed banner stays gone: a later show is accepted and brings nothing back.
        banner->show();
        h.frame();
        EXPECT_EQ(strip(), nullptr);
    }
}

TEST(AdSandbox, TheSecondServiceAnnouncesItsPlacementsAndReportsEachResult) {
    // afterShow is the whole log from show on: start, one result, then ready again, as the
    // placement loads its next ad without being asked.
    struct Case { AdsMode mode; std::vector<std::string> afterShow; } cases[] = {
        {AdsMode::Ready, {"start rewardedVideo", "finish rewardedVideo finished", "ready rewardedVideo"}},
        {AdsMode::Skip, {"start rewardedVideo", "finish rewardedVideo skipped", "ready rewardedVideo"}},
        {AdsMode::None, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        SceneHarness h;
        h.load(kStillScene);
        SandboxPlacementAds ads(h.engine(), c.mode);
        Events ev;
        // Added before initialize, so the listener is there for the first ready or error.
        ads.addListener(&ev);
        ads.initialize("1000005", false);
        h.seconds(1.1);
        if (c.mode == AdsMode::None) {
            EXPECT_EQ(ev.log, std::vector<std::string>{"error"});
            EXPECT_FALSE(ads.isReady("rewardedVideo"));
            continue;
        }
        EXPECT_EQ(ev.log, (std::vector<std::string>{"ready video", "ready rewardedVideo"}));
        EXPECT_TRUE(ads.isReady());
        // Drops the two ready lines, so the log below starts at show.
        ev.log.clear();
        ads.show("rewardedVideo");
        EXPECT_TRUE(ev.log.empty()) << "nothing is raised inside the call";
        h.seconds(10);
        EXPECT_EQ(ev.log, c.afterShow);
        ads.removeListener(&ev);
    }
}

}  // namespace
