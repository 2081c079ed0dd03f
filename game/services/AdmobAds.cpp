#include "game/services/AdmobAds.h"

#include <algorithm>

#include "engine/prefs/prefs.h"
#include "game/save/save_keys.h"
#include "game/services/reward_receiver.h"

AdmobAds* AdmobAds::Instance = nullptr;

namespace {

// Levels count from 1 and are clamped into the table: with 5 entries, level 0 reads index 0, level
// 3 index 2 and level 6 index 4. The empty test has to come first, because last would be -1 and
// std::clamp needs its low bound not above its high one.
int entryOf(const std::vector<int>& table, int level) {
    if (table.empty()) return 0;
    const int last = static_cast<int>(table.size()) - 1;
    return table[static_cast<size_t>(std::clamp(level - 1, 0, last))];
}

}  // namespace

int AdmobAds::bolumsureal(int kacincilevel) const { return entryOf(bolumsure, kacincilevel); }

int AdmobAds::bolumkmal(int kacincilevel) const { return entryOf(bolumkackm, kacincilevel); }

// ---------------------------------------------------------------- first entry

void AdmobAds::ilkgiris() {
    if (entered_) return;
    // Set before the lookup, so a first call that finds no services still uses up the one entry
    // and a later call does not try again.
    entered_ = true;
    auto* services = engine::Engine::current().findService<platform::AdsService>();
    primary_ = services ? services->primary : nullptr;
    second_ = services ? services->second : nullptr;
    if (second_) {
        // Registered before initialize, so a placement that becomes ready during start-up is not
        // missed.
        second_->addListener(this);
        second_->initialize(gameId, false);
    }
    // Read before the return below, so ad removal is known even when there is no primary network.
    if (engine::Prefs::hasKey(save::keys::removeadsmi)) reklamsatinalindimi = true;
    if (!primary_) return;
    primary_->initialize([] {});

    bannerView = primary_->createBanner(bannerId, platform::BannerSize::Standard, platform::AdPosition::Top);
    // Held weakly because the banner stores the callback: a shared pointer captured there would
    // make the banner keep itself alive.
    std::weak_ptr<platform::BannerView> first = bannerView;
    bannerView->onAdLoaded = [this] { banneryuklumu = true; };
    // Only this first banner has a failure handler: a banner that cannot fill goes away, and
    // the reference with it, so nothing later reaches a destroyed banner.
    bannerView->onAdFailedToLoad = [this, first] {
        auto b = first.lock();
        if (!b) return;
        b->destroy();
        // By the time the failure arrives the field may hold a newer banner from banneryukle,
        // which must stay.
        if (bannerView == b) bannerView.reset();
    };

    request.emplace();
    interstitial = primary_->createInterstitial(interstitialId);
    requestInterstitial.emplace();
    interstitial->loadAd(*requestInterstitial);

    rewardBasedVideo = &primary_->rewardedVideo();
    rewardBasedVideo->onAdLoaded = [this] { videohazirmi = true; };
    rewardBasedVideo->onAdRewarded = [this](const std::string&, double) {
        // Paying and reloading are separate steps: this event pays and marks the video as used,
        // and the closed event requests the next one.
        payReward();
        videohazirmi = false;
    };
    rewardBasedVideo->onAdClosed = [this] { rewardClosed(); };
    loadRewarded();
}

void AdmobAds::loadRewarded() {
    requestRewarded.emplace();
    rewardBasedVideo->loadAd(*requestRewarded, rewardedId);
}

// ---------------------------------------------------------------- banners

void AdmobAds::destroyBanner() {
    if (bannerView) bannerView->destroy();
    bannerView.reset();
    // Cleared together with the banner, because bannersil takes a true flag to mean that there is
    // a loaded banner to destroy.
    banneryuklumu = false;
}

void AdmobAds::banneryukle() {
    if (reklamsatinalindimi || !primary_) return;
    // A banner still loading would otherwise show later with nothing holding it.
    destroyBanner();
    bannerView = primary_->createBanner(bannerId, platform::BannerSize::Standard, platform::AdPosition::Top);
    std::weak_ptr<platform::BannerView> mine = bannerView;
    bannerView->onAdLoaded = [this, mine] {
        // A late report from a banner already replaced must not mark the new one as loaded. The
        // first test is needed as well: with no current banner and the old one freed, both sides
        // of the comparison would be null and therefore equal.
        if (bannerView && bannerView == mine.lock()) banneryuklumu = true;
    };
    bannerView->loadAd(request ? *request : platform::AdRequest{});
}

void AdmobAds::bannersil() {
    if (reklamsatinalindimi || !banneryuklumu) return;
    destroyBanner();
}

void AdmobAds::bannerac() {
    if (!reklamsatinalindimi && bannerView) bannerView->show();
}

void AdmobAds::bannerkapat() {
    if (!reklamsatinalindimi && bannerView) bannerView->hide();
}

void AdmobAds::reklamsatinalindiyap() {
    reklamsatinalindimi = true;
    // Called directly, since bannersil returns early once the flag above is set.
    destroyBanner();
}

// ---------------------------------------------------------------- interstitials

void AdmobAds::interstialyukle() {
    if (!primary_ || (interstitial && interstitial->isLoaded())) return;
    if (interstitial) interstitial->destroy();  // one still loading would be orphaned
    interstitial = primary_->createInterstitial(interstitialId);
    requestInterstitial.emplace();
    interstitial->loadAd(*requestInterstitial);
}

// Showing does not load a successor; that takes a call to interstialyukle.
void AdmobAds::interstialgoster() {
    if (reklamsatinalindimi) return;
    const bool primaryLoaded = interstitial && interstitial->isLoaded();
    const bool secondReady = second_ && second_->isReady();
    // The turn passes only when the service whose turn it is shows its ad. With turn 0 and only
    // the second service ready, that service fills in and the turn stays 0, so the primary network
    // is still asked first next time.
    if (reklamsirasi == 0) {
        if (primaryLoaded) {
            reklamsirasi = 1;
            interstitial->show();
        } else if (secondReady) {
            second_->show();
        }
    } else {
        if (secondReady) {
            reklamsirasi = 0;
            second_->show();
        } else if (primaryLoaded) {
            interstitial->show();
        }
    }
}

// ---------------------------------------------------------------- rewarded videos

bool AdmobAds::rewardedhazirmi() const { return videohazirmi || videohazirmiikinci; }

void AdmobAds::rewardedgoster() {
    // A video counts as on screen only when its service can show it: one that shows nothing
    // would never report its end, and a handover waiting for that end would wait for ever.
    auto showPrimary = [this] {
        videoekranda = rewardBasedVideo->isLoaded();
        rewardBasedVideo->show();
    };
    auto showSecond = [this] {
        videoekranda = second_->isReady(myPlacementId);
        second_->show(myPlacementId);
    };
    if (reklamsirasirewarded == 0) {
        if (videohazirmi && rewardBasedVideo) {
            reklamsirasirewarded = 1;
            showPrimary();
        } else if (videohazirmiikinci && second_) {
            showSecond();
        }
    } else {
        if (videohazirmiikinci && second_) {
            reklamsirasirewarded = 0;
            showSecond();
        } else if (videohazirmi && rewardBasedVideo) {
            showPrimary();
        }
    }
}

void AdmobAds::bolumayarla(int sayi) {
    kacincibolum = sayi;
    sonrakibolum = -1;
}

void AdmobAds::bolumayarlaVideodanSonra(int sayi) {
    if (!videoekranda) {
        bolumayarla(sayi);
        return;
    }
    sonrakibolum = sayi;
}

// Both services end a video with its reward first (if earned), then this.
void AdmobAds::videoEnded() {
    videoekranda = false;
    if (sonrakibolum < 0) return;
    kacincibolum = sonrakibolum;
    sonrakibolum = -1;
}

// A receiver that is gone (a level entered without the menu keeps the menu as receiver) gets
// nothing: the reward is dropped rather than delivered to a stale object.
void AdmobAds::payReward() {
    rewards::RewardReceiver* to = nullptr;
    if (kacincibolum == 0) to = rewards::receiver(rewards::Slot::Run);
    else if (kacincibolum == 2) to = rewards::receiver(rewards::Slot::Menu);
    if (to) to->videoizlendiadmobad();
}

void AdmobAds::rewardClosed() {
    loadRewarded();
    videohazirmi = false;
    videoEnded();
}

void AdmobAds::onAdsReady(const std::string& placementId) {
    if (placementId == myPlacementId) videohazirmiikinci = true;
}

void AdmobAds::onAdsFinish(const std::string& placementId, platform::ShowResult result) {
    if (placementId != myPlacementId) return;
    videohazirmiikinci = false;
    if (result == platform::ShowResult::Finished) payReward();
    videoEnded();
}

// ---------------------------------------------------------------- lifetime

void AdmobAds::awake() {
    if (Instance == nullptr) {
        Instance = this;
        gameObject().dontDestroyOnLoad();
        return;
    }
    // Destroyed at once: from now on no find by tag or type sees it; it is freed at the end of
    // the frame.
    if (Instance != this) scene().destroy(gameObject());
}

// The services outlive this object (they belong to the engine): nothing they raise later may
// reach it.
void AdmobAds::leaveServices() {
    // Runs from onDestroy and again from the destructor, so each step must tolerate repetition. On
    // a duplicate destroyed in awake before ilkgiris ran, the pointers are null and nothing is
    // unhooked.
    if (second_) second_->removeListener(this);
    if (rewardBasedVideo) {
        rewardBasedVideo->onAdLoaded = nullptr;
        rewardBasedVideo->onAdRewarded = nullptr;
        rewardBasedVideo->onAdClosed = nullptr;
    }
    if (bannerView) {
        bannerView->onAdLoaded = nullptr;
        bannerView->onAdFailedToLoad = nullptr;
    }
    second_.reset();
    rewardBasedVideo = nullptr;
}

void AdmobAds::onDestroy() {
    leaveServices();
    // The comparison matters for duplicates: destroying one must leave the first instance
    // registered.
    if (Instance == this) Instance = nullptr;
}

// Also when the engine goes away without destroying its objects one by one (tests run many
// engines in one process): Instance never outlives its component.
AdmobAds::~AdmobAds() {
    leaveServices();
    if (Instance == this) Instance = nullptr;
}

void AdmobAds::inspect(engine::Inspector& in) const {
    in.field("Instance", Instance == this);
    in.field("bolumsure", bolumsure);
    in.field("bolumkackm", bolumkackm);
    in.field("reklamsatinalindimi", reklamsatinalindimi);
    in.field("reklamsirasi", reklamsirasi);
    in.field("reklamsirasirewarded", reklamsirasirewarded);
    in.field("videohazirmi", videohazirmi);
    in.field("videohazirmiikinci", videohazirmiikinci);
    in.field("myPlacementId", myPlacementId);
    in.field("kacincibolum", kacincibolum);
    in.field("videoekranda", videoekranda);
    in.field("sonrakibolum", sonrakibolum);
    in.field("bannerView", bannerView ? "banner" : "none");
    in.field("banneryuklumu", banneryuklumu);
    in.field("interstitial", !interstitial ? "none" : interstitial->isLoaded() ? "loaded" : "not loaded");
    in.field("rewardBasedVideo", rewardBasedVideo ? "rewarded video" : "none");
    in.field("request", request ? "built" : "none");
    in.field("requestInterstitial", requestInterstitial ? "built" : "none");
    in.field("requestRewarded", requestRewarded ? "built" : "none");
    in.field("appId", appId);
    in.field("bannerId", bannerId);
    in.field("bannerId2", bannerId2);
    in.field("interstitialId", interstitialId);
    in.field("rewardedId", rewardedId);
    in.field("gameId", gameId);
}
