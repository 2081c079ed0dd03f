// The test fakes of both advertising services: every state change is the test's call, and its
// events are raised at once.
#include <algorithm>

#include "platform/ads/ads.h"

namespace platform {

// Only marks a load as pending; finishLoad settles it. Repeated calls raise the count but still
// leave a single pending load.
void FakeBanner::loadAd(const AdRequest&) {
    if (destroyed) return;
    ++loads;
    loading = true;
}

void FakeBanner::show() {
    if (!destroyed) visible = true;
}

void FakeBanner::hide() {
    if (!destroyed) visible = false;
}

// Clearing the pending load here means a later finishLoad returns without raising an event.
void FakeBanner::destroy() {
    destroyed = true;
    visible = loading = false;
}

void FakeBanner::finishLoad(bool filled) {
    if (destroyed || !loading) return;
    loading = false;
    loaded = filled;
    // A failed load hides the banner, and a filled one shows it even if hide() was called while
    // the load was pending.
    visible = filled;
    // The state is settled before the handlers run, so a handler that calls loadAd leaves a new
    // pending load that nothing here overwrites.
    if (filled && onAdLoaded) onAdLoaded();
    if (!filled && onAdFailedToLoad) onAdFailedToLoad();
}

void FakeInterstitial::loadAd(const AdRequest&) {
    if (destroyed) return;
    ++loads;
    loading = true;
}

// Uses the ad up: a second show does nothing until another loadAd and finishLoad.
void FakeInterstitial::show() {
    if (!isLoaded()) return;
    ++shows;
    loaded = false;
}

void FakeInterstitial::finishLoad() {
    if (destroyed || !loading) return;
    loading = false;
    loaded = true;
}

void FakeRewardedVideo::loadAd(const AdRequest&, const std::string& id) {
    adUnitId = id;
    ++loads;
    loading = true;
}

void FakeRewardedVideo::show() {
    if (!loaded || playing) return;
    ++shows;
    // Cleared at the start of play, so the next video can be loaded while this one is still
    // running.
    loaded = false;
    playing = true;
}

void FakeRewardedVideo::finishLoad() {
    if (!loading) return;
    loading = false;
    loaded = true;
    if (onAdLoaded) onAdLoaded();
}

void FakeRewardedVideo::watch() {
    if (!playing) return;
    // Cleared before the events, so a handler can already show another loaded video, and a
    // repeated watch() without a new show() pays nothing.
    playing = false;
    if (onAdRewarded) onAdRewarded("coins", 1);
    if (onAdClosed) onAdClosed();
}

void FakeRewardedVideo::closeEarly() {
    if (!playing) return;
    playing = false;
    if (onAdClosed) onAdClosed();
}

void FakeAdNetwork::initialize(std::function<void()> onComplete) {
    initialized = true;
    if (onComplete) onComplete();
}

std::shared_ptr<BannerView> FakeAdNetwork::createBanner(const std::string& id, BannerSize, AdPosition position) {
    auto b = std::make_shared<FakeBanner>();
    b->adUnitId = id;
    b->position = position;
    // The test and the caller share one object, so the test can finish loads on it, and it
    // outlives the caller's pointer.
    banners.push_back(b);
    return b;
}

std::shared_ptr<InterstitialAd> FakeAdNetwork::createInterstitial(const std::string& id) {
    auto i = std::make_shared<FakeInterstitial>();
    i->adUnitId = id;
    interstitials.push_back(i);
    return i;
}

int FakeAdNetwork::visibleBanners() const {
    return int(std::count_if(banners.begin(), banners.end(), [](const auto& b) { return b->visible && !b->destroyed; }));
}

void FakePlacementAds::removeListener(PlacementAdsListener* l) { std::erase(listeners, l); }

void FakePlacementAds::initialize(const std::string& id, bool test) {
    gameId = id;
    testMode = test;
    initialized = true;
}

bool FakePlacementAds::isReady(const std::string& placementId) const {
    return std::find(ready.begin(), ready.end(), placementId) != ready.end();
}

void FakePlacementAds::show(const std::string& placementId) {
    if (!isReady(placementId)) return;
    // Taken off the list before the event, so a listener that asks isReady gets false unless the
    // placement is made ready again.
    std::erase(ready, placementId);
    shown.push_back(placementId);
    // Loops over a copy, because a listener may add or remove listeners while it is being told.
    // One removed during the round is still called in that round.
    for (auto* l : std::vector(listeners)) l->onAdsStart(placementId);
}

void FakePlacementAds::makeReady(const std::string& placementId) {
    // The list holds a placement once, but the event is raised on every call.
    if (!isReady(placementId)) ready.push_back(placementId);
    for (auto* l : std::vector(listeners)) l->onAdsReady(placementId);
}

// Needs no earlier show(): a test can report any result for any placement, and the placement stops
// being ready.
void FakePlacementAds::finish(const std::string& placementId, ShowResult result) {
    std::erase(ready, placementId);
    for (auto* l : std::vector(listeners)) l->onAdsFinish(placementId, result);
}

void FakePlacementAds::error(const std::string& message) {
    for (auto* l : std::vector(listeners)) l->onAdsError(message);
}

}  // namespace platform
