// The advertising half of the services object on the fake networks: first entry, ad removal,
// the alternation of both services with their turns, the second service's results, reward
// routing, and the banner and interstitial lifetimes.
#include <gtest/gtest.h>

#include <set>

#include "game/menu/UIManagerMenu.h"
#include "game/run/velocitytest.h"
#include "game/services/AdmobAds.h"
#include "game/services/reward_receiver.h"
#include "support/scene_harness.h"

using namespace platform;

namespace {

// The placement name the second service uses for rewarded videos. Its events move
// videohazirmiikinci, while kDefaultPlacement serves the interstitials, so tests must pass the
// right one to makeReady and finish.
constexpr const char* kRewarded = "rewardedVideo";

// Stands in for the menu in its reward slot and counts what it is paid.
struct CountingReceiver : rewards::RewardReceiver {
    // Not owned: the int has to outlive the receiver, since a reward may arrive for as long as the
    // receiver holds its slot.
    int* count;
    explicit CountingReceiver(int* c) : count(c) {}
    void videoizlendiadmobad() override { ++*count; }
};

struct AdsFixture : ::testing::Test {
    SceneHarness h;
    AdmobAds* ads = nullptr;
    int menuRewards = 0;
    CountingReceiver menu{&menuRewards};

    // Anything read at entry, such as the removeadsmi preference or the deployment, must be set
    // before this call. A failed ASSERT here returns from enter() only, not from the test that
    // called it. The counting receiver goes in last, so it is the holder of the menu slot when the
    // test body begins.
    void enter() {
        h.load(0);
        ads = AdmobAds::Instance;
        ASSERT_NE(ads, nullptr);
        ads->ilkgiris();
        rewards::setReceiver(rewards::Slot::Menu, &menu);
    }
    // The slot keeps a plain pointer, so it is emptied before the fixture's receiver is destroyed.
    // When another receiver holds the slot, or none does, the call changes nothing.
    void TearDown() override { rewards::clearReceiver(rewards::Slot::Menu, &menu); }

    // The newest interstitial, which is the one the controller works with after a request. A
    // replaced one stays in the list, so references taken earlier remain usable. The list is empty
    // before enter(), and back() must not be called then.
    FakeInterstitial& primaryInterstitial() { return *h.ads().interstitials.back(); }
    FakeBanner& lastBanner() { return *h.ads().banners.back(); }
    // Sums over every interstitial made so far, because a later request adds a new object whose
    // own count starts again; the newest one alone could make the total appear to fall.
    int primaryInterstitialShows() {
        int n = 0;
        for (const auto& i : h.ads().interstitials) n += i->shows;
        return n;
    }
    // Makes each service have an interstitial ready exactly when the case says so.
    void setInterstitials(bool primary, bool second) {
        // A used or unfinished interstitial cannot be shown, so a new one is requested and its
        // load completed. One that is already loaded is left alone, as interstialyukle would keep
        // it anyway.
        if (primary && !primaryInterstitial().isLoaded()) {
            ads->interstialyukle();
            primaryInterstitial().finishLoad();
        }
        // Shown directly on the fake and not through interstialgoster, so the ad is spent without
        // touching reklamsirasi. This raises the show count, which is why callers read their
        // "before" count after this helper.
        if (!primary && primaryInterstitial().isLoaded()) primaryInterstitial().show();  // used up elsewhere
        // Erasing first and adding back only when wanted gives the same state whatever the
        // previous turn left: the placement is listed once or not at all.
        std::erase(h.secondAds().ready, std::string(PlacementAdService::kDefaultPlacement));
        if (second) h.secondAds().makeReady(PlacementAdService::kDefaultPlacement);
    }
    // The same for rewarded videos, through the services' own events.
    void setVideos(bool primary, bool second) {
        // The controller's own flags decide whether an event is needed, and only events change
        // them here, so the flags and the fakes stay in step.
        if (primary && !ads->videohazirmi) h.ads().rewarded.finishLoad();
        // Closing early uses the video up without paying. The close also starts the next load, but
        // videohazirmi stays false until that load finishes.
        if (!primary && ads->videohazirmi) {
            h.ads().rewarded.show();
            h.ads().rewarded.closeEarly();
        }
        if (second && !ads->videohazirmiikinci) h.secondAds().makeReady(kRewarded);
        // A failed result clears the second service's readiness without paying, so preparing a
        // turn never adds to menuRewards.
        if (!second && ads->videohazirmiikinci) h.secondAds().finish(kRewarded, ShowResult::Failed);
    }
};

// The deployment is loaded before enter() because the ad unit ids are taken from it at entry.
// Comparing with the same object keeps the test independent of the ids in the file.
TEST_F(AdsFixture, FirstEntryStartsBothServicesWithTheDeploymentIdsOnce) {
    h.engine().service<DeploymentService>().deployment = loadDeployment("assets/config/deployment.json");
    enter();
    const Deployment& d = h.engine().service<DeploymentService>().deployment;
    EXPECT_TRUE(h.secondAds().initialized);
    EXPECT_FALSE(h.secondAds().testMode);
    EXPECT_EQ(h.secondAds().gameId, d.adsGameId);
    ASSERT_EQ(h.secondAds().listeners.size(), 1u);
    EXPECT_TRUE(h.ads().initialized);
    ASSERT_EQ(h.ads().banners.size(), 1u);
    EXPECT_EQ(lastBanner().adUnitId, d.bannerId);
    EXPECT_EQ(lastBanner().position, AdPosition::Top);
    EXPECT_EQ(lastBanner().loads, 0) << "the first banner is created, not loaded";
    ASSERT_EQ(h.ads().interstitials.size(), 1u);
    EXPECT_EQ(primaryInterstitial().adUnitId, d.interstitialId);
    EXPECT_TRUE(primaryInterstitial().loading);
    EXPECT_EQ(h.ads().rewarded.adUnitId, d.rewardedId);
    EXPECT_EQ(h.ads().rewarded.loads, 1);
    EXPECT_FALSE(ads->reklamsatinalindimi);

    // A repeated first entry has to leave the counts alone: another banner would be an extra
    // object to track, and a second listener would hear the same video results as the first.
    ads->ilkgiris();
    EXPECT_EQ(h.ads().banners.size(), 1u);
    EXPECT_EQ(h.ads().rewarded.loads, 1);
    EXPECT_EQ(h.secondAds().listeners.size(), 1u);
}

// Ad removal is read from the preference at launch and covers banners and interstitials only. The
// one banner counted is the one created at entry, and banneryukle must not add to it.
TEST_F(AdsFixture, AdsRemovedAtLaunchShowNoBannerOrInterstitialButVideosStillPay) {
    h.prefs().setInt("removeadsmi", 1);
    enter();
    EXPECT_TRUE(ads->reklamsatinalindimi);
    ads->banneryukle();
    EXPECT_EQ(h.ads().banners.size(), 1u) << "no banner is requested";
    ads->bannerac();
    EXPECT_EQ(h.ads().visibleBanners(), 0);
    // Both services have an interstitial ready, so silence after two calls comes from the ad
    // removal and not from an empty service.
    setInterstitials(true, true);
    ads->interstialgoster();
    ads->interstialgoster();
    EXPECT_EQ(primaryInterstitial().shows, 0);
    EXPECT_TRUE(h.secondAds().shown.empty());

    // Only the primary has a video, so it is the one that plays. bolumayarla is not called: the
    // receiver number the controller starts with already leads to the menu.
    setVideos(true, false);
    ASSERT_TRUE(ads->rewardedhazirmi());
    ads->rewardedgoster();
    h.ads().rewarded.watch();
    EXPECT_EQ(menuRewards, 1);
}

// Which service shows at each call, for what each service has ready at that call.
struct Turn { bool primary, second; char shows; };  // 'p' primary, 's' second, '-' nothing

struct AlternationCase {
    const char* name;
    std::vector<Turn> turns;
};

const std::vector<AlternationCase> kAlternation = {
    {"both ready: primary, second, primary, second",
     {{true, true, 'p'}, {true, true, 's'}, {true, true, 'p'}, {true, true, 's'}}},
    {"primary empty: the second shows and the turn stays",
     {{false, true, 's'}, {false, true, 's'}, {true, true, 'p'}, {true, true, 's'}}},
    {"second empty on its turn: the primary shows and the turn stays",
     {{true, true, 'p'}, {true, false, 'p'}, {true, false, 'p'}, {true, true, 's'}, {true, true, 'p'}}},
    {"nothing ready: nothing shows, the turn stays",
     {{false, false, '-'}, {true, true, 'p'}, {false, false, '-'}, {true, true, 's'}}},
};

TEST_F(AdsFixture, InterstitialsAlternateBetweenTheServices) {
    enter();
    for (const AlternationCase& c : kAlternation) {
        SCOPED_TRACE(c.name);
        // The controller lives through the whole loop, so the turn is put back to the primary. The
        // third case ends on a primary show, leaving the second next; without the reset the fourth
        // case would get 's' where it expects 'p'.
        ads->reklamsirasi = 0;
        for (size_t i = 0; i < c.turns.size(); ++i) {
            const Turn& t = c.turns[i];
            setInterstitials(t.primary, t.second);
            // Both counts are taken after the readiness is set, since setInterstitials may itself
            // show the primary to use it up.
            int primaryBefore = primaryInterstitialShows();
            size_t secondBefore = h.secondAds().shown.size();
            ads->interstialgoster();
            bool primaryShowed = primaryInterstitialShows() > primaryBefore;
            bool secondShowed = h.secondAds().shown.size() > secondBefore;
            EXPECT_EQ(primaryShowed ? 'p' : secondShowed ? 's' : '-', t.shows) << "call " << i + 1;
            if (secondShowed) {
                EXPECT_EQ(h.secondAds().shown.back(), PlacementAdService::kDefaultPlacement);
            }
        }
    }
}

TEST_F(AdsFixture, RewardedVideosAlternateBetweenTheServices) {
    enter();
    for (const AlternationCase& c : kAlternation) {
        SCOPED_TRACE(c.name);
        // Rewarded videos keep their own turn, apart from reklamsirasi, and it needs the same
        // reset before each case.
        ads->reklamsirasirewarded = 0;
        for (size_t i = 0; i < c.turns.size(); ++i) {
            const Turn& t = c.turns[i];
            setVideos(t.primary, t.second);
            int primaryBefore = h.ads().rewarded.shows;
            size_t secondBefore = h.secondAds().shown.size();
            ads->rewardedgoster();
            bool primaryShowed = h.ads().rewarded.shows > primaryBefore;
            bool secondShowed = h.secondAds().shown.size() > secondBefore;
            EXPECT_EQ(primaryShowed ? 'p' : secondShowed ? 's' : '-', t.shows) << "call " << i + 1;
            // Each shown video is watched to its end before the next call.
            if (primaryShowed) h.ads().rewarded.watch();
            // Finishing clears videohazirmiikinci, so the next setVideos starts from a settled
            // state and makes a new video ready only if its turn asks for one.
            if (secondShowed) {
                EXPECT_EQ(h.secondAds().shown.back(), kRewarded);
                h.secondAds().finish(kRewarded, ShowResult::Finished);
            }
        }
    }
}

TEST_F(AdsFixture, OnlyAFinishedSecondServiceVideoPaysAndEveryResultClearsItsReadiness) {
    enter();
    struct Case { ShowResult result; int pays; } cases[] = {
        {ShowResult::Finished, 1}, {ShowResult::Skipped, 0}, {ShowResult::Failed, 0}};
    for (const Case& c : cases) {
        menuRewards = 0;
        // Every result clears the readiness, so each case makes its own video ready; the turn is
        // then set to 1, the second service's, because the previous show passed it on.
        h.secondAds().makeReady(kRewarded);
        ASSERT_TRUE(ads->videohazirmiikinci);
        ads->reklamsirasirewarded = 1;
        ads->rewardedgoster();
        ASSERT_EQ(h.secondAds().shown.back(), kRewarded);
        h.secondAds().finish(kRewarded, c.result);
        EXPECT_EQ(menuRewards, c.pays) << int(c.result);
        EXPECT_FALSE(ads->videohazirmiikinci) << int(c.result);
    }
    // Another placement's events change nothing.
    h.secondAds().makeReady(kRewarded);
    // The rewarded video is left ready while the default placement becomes ready and finishes.
    // Without a check of the placement name, that finish would pay the menu and clear
    // videohazirmiikinci.
    h.secondAds().makeReady(PlacementAdService::kDefaultPlacement);
    h.secondAds().finish(PlacementAdService::kDefaultPlacement, ShowResult::Finished);
    EXPECT_TRUE(ads->videohazirmiikinci);
    EXPECT_EQ(menuRewards, 0);
}

// Follows the load count: 1 from entry, 2 after the early close, 3 after the watched video. A
// close of either kind requests the next video, but only the watched one pays.
TEST_F(AdsFixture, APrimaryVideoPaysOnItsRewardAndLoadsTheNextWhenClosed) {
    enter();
    h.ads().rewarded.finishLoad();
    ASSERT_TRUE(ads->videohazirmi);
    ads->rewardedgoster();
    h.ads().rewarded.closeEarly();
    EXPECT_EQ(menuRewards, 0) << "closed early: no reward";
    EXPECT_FALSE(ads->videohazirmi);
    EXPECT_EQ(h.ads().rewarded.loads, 2) << "the close loads the next video";
    h.ads().rewarded.finishLoad();
    // The first show passed the turn to the second service, so it is set back to keep this step
    // about the primary alone.
    ads->reklamsirasirewarded = 0;
    ads->rewardedgoster();
    h.ads().rewarded.watch();
    EXPECT_EQ(menuRewards, 1);
    EXPECT_EQ(h.ads().rewarded.loads, 3);
}

// kacincibolum picks the receiver at the moment the reward arrives; one that is gone gets
// nothing (and nothing breaks).
TEST_F(AdsFixture, RewardsGoToTheReceiverChosenWhenTheyArriveAndOnlyIfItLives) {
    enter();
    struct Case { int kacincibolum; bool menuAlive; int menuPays; } cases[] = {
        {2, true, 1}, {3, true, 0}, {7, true, 0}, {0, true, 0}, {2, false, 0}, {0, false, 0}};
    for (const Case& c : cases) {
        menuRewards = 0;
        if (!c.menuAlive) rewards::clearReceiver(rewards::Slot::Menu, &menu);
        h.secondAds().makeReady(kRewarded);
        // The video starts with 2, the menu's number, so a controller that fixed the receiver at
        // show time would pay in every case with a live menu. With {0, true, 0} the value is 0 by
        // the time the reward arrives, and the menu gets nothing.
        ads->bolumayarla(2);
        ads->reklamsirasirewarded = 1;
        ads->rewardedgoster();
        ads->bolumayarla(c.kacincibolum);  // changed while the video plays: the late value counts
        h.secondAds().finish(kRewarded, ShowResult::Finished);
        EXPECT_EQ(menuRewards, c.menuPays) << c.kacincibolum << " menu alive " << c.menuAlive;
        // Puts back the receiver a case may have removed, so the next case starts with the menu
        // present. Setting it again while it still holds the slot does no harm.
        rewards::setReceiver(rewards::Slot::Menu, &menu);
    }
}

// A slot pays whoever holds it when the reward arrives: an older holder that goes after a newer
// one took the slot leaves it to the newer, and a holder that went is never paid.
TEST_F(AdsFixture, ASlotPaysItsLatestHolderAndNeverOneThatWent) {
    enter();
    int older = 0, newer = 0, run = 0;
    CountingReceiver a{&older}, b{&newer}, r{&run};
    // Plays one full video on the second service: ready, receiver chosen, turn forced to 1, shown
    // and finished. The turn must be forced each time because a show passes it on.
    auto watch = [&](int receiver) {
        h.secondAds().makeReady(kRewarded);
        ads->bolumayarla(receiver);
        ads->reklamsirasirewarded = 1;
        ads->rewardedgoster();
        h.secondAds().finish(kRewarded, ShowResult::Finished);
    };
    rewards::setReceiver(rewards::Slot::Menu, &a);
    rewards::setReceiver(rewards::Slot::Menu, &b);
    // Clearing names the receiver that leaves, and b holds the slot by now, so this must do
    // nothing. Emptying the slot regardless would lose b its reward.
    rewards::clearReceiver(rewards::Slot::Menu, &a);
    watch(2);
    EXPECT_EQ(older, 0);
    EXPECT_EQ(newer, 1);
    rewards::setReceiver(rewards::Slot::Run, &r);
    watch(0);
    rewards::clearReceiver(rewards::Slot::Run, &r);
    // The run's slot is empty now, so the reward is dropped and does not fall back to the menu:
    // run stays at 1 and newer at 1.
    watch(0);
    EXPECT_EQ(run, 1);
    EXPECT_EQ(newer, 1) << "a reward to the run never reaches the menu";
    // The local receivers die when the test body ends, before TearDown, and TearDown clears only
    // the fixture's own receiver. Without this line the slot would keep a pointer to b.
    rewards::clearReceiver(rewards::Slot::Menu, &b);
}

// The run and the menu hold their slots exactly while their scene lives.
TEST_F(AdsFixture, TheRunAndTheMenuHoldTheirSlotsWhileTheirSceneLives) {
    // No enter() here, so the slots hold only what the scenes put there. Going from 4 to 2 and
    // back to 4 checks that each scene takes its slot and gives it up.
    h.load(4);
    ASSERT_NE(h.find<velocitytest>(), nullptr);
    EXPECT_EQ(rewards::receiver(rewards::Slot::Run), h.find<velocitytest>());
    EXPECT_EQ(rewards::receiver(rewards::Slot::Menu), nullptr);
    h.load(2);
    ASSERT_NE(h.find<UIManagerMenu>(), nullptr);
    EXPECT_EQ(rewards::receiver(rewards::Slot::Run), nullptr);
    EXPECT_EQ(rewards::receiver(rewards::Slot::Menu), h.find<UIManagerMenu>());
    h.load(4);
    EXPECT_EQ(rewards::receiver(rewards::Slot::Menu), nullptr);
}

TEST_F(AdsFixture, BannerRemovalForgetsTheBannerSoLaterCallsReachNoDestroyedBanner) {
    enter();
    ads->banneryukle();
    // The fake keeps destroyed banners in its list, so this reference can still be read after
    // bannersil to check the destroyed flag.
    FakeBanner& b = lastBanner();
    b.finishLoad();
    EXPECT_TRUE(ads->banneryuklumu);
    EXPECT_EQ(h.ads().visibleBanners(), 1);
    ads->bannersil();
    EXPECT_TRUE(b.destroyed);
    EXPECT_EQ(ads->bannerView, nullptr);
    EXPECT_FALSE(ads->banneryuklumu);
    ads->bannerac();
    ads->bannerkapat();
    EXPECT_EQ(h.ads().visibleBanners(), 0);

    // A banner still loading is not taken down by bannersil.
    ads->banneryukle();
    // bannersil acts on a loaded banner only, and banneryuklumu is still false here, so the
    // loading one survives.
    ads->bannersil();
    EXPECT_FALSE(lastBanner().destroyed);
}

TEST_F(AdsFixture, ANewBannerDestroysTheOneStillLoadingSoNoOrphanShowsLater) {
    enter();
    ads->banneryukle();
    FakeBanner& slow = lastBanner();
    ads->banneryukle();  // the next loading screen, before the first banner arrived
    FakeBanner& current = lastBanner();
    EXPECT_TRUE(slow.destroyed);
    // A late answer from a destroyed banner must neither show it nor set banneryuklumu, which
    // speaks for the current banner only.
    slow.finishLoad();  // the slow network answers late
    EXPECT_EQ(h.ads().visibleBanners(), 0);
    EXPECT_FALSE(ads->banneryuklumu);
    current.finishLoad();
    EXPECT_EQ(h.ads().visibleBanners(), 1);
    EXPECT_TRUE(ads->banneryuklumu);
    // Buying ad removal takes the banner down too.
    ads->reklamsatinalindiyap();
    EXPECT_TRUE(current.destroyed);
    EXPECT_EQ(h.ads().visibleBanners(), 0);
    ads->banneryukle();
    ads->bannerac();
    EXPECT_EQ(h.ads().visibleBanners(), 0);
}

TEST_F(AdsFixture, TheFirstBannerFailingToLoadIsDestroyedAndForgotten) {
    enter();
    FakeBanner& first = lastBanner();
    // Entry only creates the first banner, so the test starts its load itself. The failure handler
    // must therefore be attached at creation, not by banneryukle.
    first.loadAd({});
    first.finishLoad(false);
    EXPECT_TRUE(first.destroyed);
    EXPECT_EQ(ads->bannerView, nullptr);
    ads->bannerac();  // nothing to show, nothing breaks
    EXPECT_EQ(h.ads().visibleBanners(), 0);
}

TEST_F(AdsFixture, AnInterstitialRequestReplacesOneStillLoadingAndKeepsALoadedOne) {
    enter();
    // Entry has already requested this one and its load has not finished, so the next request
    // destroys it and makes a second. The list then holds both, and its size stays 2 when a loaded
    // one is kept.
    FakeInterstitial& loading = primaryInterstitial();
    ads->interstialyukle();
    EXPECT_TRUE(loading.destroyed);
    ASSERT_EQ(h.ads().interstitials.size(), 2u);
    primaryInterstitial().finishLoad();
    ads->interstialyukle();
    EXPECT_EQ(h.ads().interstitials.size(), 2u) << "a loaded interstitial is kept";
    EXPECT_FALSE(primaryInterstitial().destroyed);
}

// Collects names and ignores values. Every overload has to insert, or fields of that type would
// look missing; the set merges repeated names.
struct FieldNames : engine::Inspector {
    std::set<std::string> names;
    void field(const char* n, bool) override { names.insert(n); }
    void field(const char* n, int) override { names.insert(n); }
    void field(const char* n, float) override { names.insert(n); }
    void field(const char* n, const std::string&) override { names.insert(n); }
    void field(const char* n, const std::vector<int>&) override { names.insert(n); }
    void field(const char* n, const std::vector<float>&) override { names.insert(n); }
    void field(const char* n, const std::vector<bool>&) override { names.insert(n); }
};

// Checks only that each listed name is reported, so an extra field passes. A new advertising field
// needs its name added here to be covered.
TEST_F(AdsFixture, InspectNamesEveryAdvertisingField) {
    enter();
    FieldNames f;
    ads->inspect(f);
    for (const char* n : {"reklamsatinalindimi", "reklamsirasi", "reklamsirasirewarded", "videohazirmi",
                          "videohazirmiikinci", "myPlacementId", "kacincibolum", "bannerView", "banneryuklumu",
                          "interstitial", "rewardBasedVideo", "request", "requestInterstitial", "requestRewarded",
                          "bannerId", "interstitialId", "rewardedId"})
        EXPECT_TRUE(f.names.count(n)) << n;
}

}  // namespace
