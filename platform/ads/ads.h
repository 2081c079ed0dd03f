// The two advertising services: the primary ad network (banner, interstitial, rewarded video)
// and the second ad service (placements shown by name, results told to a listener). Each is an
// interface with a desktop sandbox and a test fake.
//
// Threading: every event below (the callbacks and the listener calls) reaches game code on the
// main thread, between frames: the sandboxes raise them at the start of a frame, before input,
// and the fakes when the test calls them. No event is ever raised from inside a call of the
// game into the service, so a handler may call the service again.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace platform {

// How the sandboxes behave: Person waits for the person at the keyboard (the window's default);
// Ready loads every ad and plays it to the end; None never fills a request; Skip loads every ad
// and closes it early, so no rewarded video pays.
enum class AdsMode { Person, Ready, None, Skip };

// ---------------------------------------------------------------- the primary ad network

// The targeting of one load; the game asks for nothing in particular. One request per load.
struct AdRequest {};

enum class AdPosition { Top, Bottom };
enum class BannerSize { Standard };  // the network's standard strip

// A banner. Created hidden and unloaded; shows itself when its load succeeds (as the network's
// banners do) until hidden. After destroy() it raises no event and every call does nothing.
class BannerView {
public:
    virtual ~BannerView() = default;
    std::function<void()> onAdLoaded;
    std::function<void()> onAdFailedToLoad;
    virtual void loadAd(const AdRequest& request) = 0;  // loaded or failed about 1 s later
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void destroy() = 0;
};

// A full-screen ad between screens. Loads once; showing it uses it up.
class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual void loadAd(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;  // nothing when not loaded
    virtual void destroy() = 0;
};

// The network's one rewarded-video object. onAdRewarded comes when a video was watched to its
// end (before onAdClosed); a video closed early raises onAdClosed alone.
class RewardedVideoAd {
public:
    virtual ~RewardedVideoAd() = default;
    std::function<void()> onAdLoaded;
    std::function<void(const std::string& rewardType, double amount)> onAdRewarded;
    std::function<void()> onAdClosed;
    virtual void loadAd(const AdRequest& request, const std::string& adUnitId) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;  // nothing when not loaded
};

class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    // Starts the network; onComplete comes between frames once it is up.
    virtual void initialize(std::function<void()> onComplete) = 0;
    virtual std::shared_ptr<BannerView> createBanner(const std::string& adUnitId, BannerSize size, AdPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) = 0;
    // The single rewarded-video object; lives as long as the network.
    virtual RewardedVideoAd& rewardedVideo() = 0;
};

// ---------------------------------------------------------------- the second ad service

enum class ShowResult { Finished, Skipped, Failed };

// Told about the service's placements. Not owned by the service: remove it before it goes.
class PlacementAdsListener {
public:
    virtual ~PlacementAdsListener() = default;
    virtual void onAdsReady(const std::string& placementId) = 0;
    virtual void onAdsError(const std::string& message) = 0;
    virtual void onAdsStart(const std::string& placementId) = 0;
    virtual void onAdsFinish(const std::string& placementId, ShowResult result) = 0;
};

class PlacementAdService {
public:
    static constexpr const char* kDefaultPlacement = "video";
    virtual ~PlacementAdService() = default;
    virtual void addListener(PlacementAdsListener* listener) = 0;
    virtual void removeListener(PlacementAdsListener* listener) = 0;
    // Starts the service; each placement then loads and is announced by onAdsReady.
    virtual void initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool isReady() const { return isReady(kDefaultPlacement); }
    virtual bool isReady(const std::string& placementId) const = 0;
    virtual void show() { show(kDefaultPlacement); }
    // Nothing when the placement is not ready; otherwise start, then finish with the result.
    // A shown placement loads again and is announced ready once more.
    virtual void show(const std::string& placementId) = 0;
};

// Engine service holding both networks (Engine::service<AdsService>()); either may be null.
struct AdsService {
    std::shared_ptr<AdNetwork> primary;
    std::shared_ptr<PlacementAdService> second;
};

// ---------------------------------------------------------------- desktop sandboxes
// Real for a person at the keyboard: a banner is a strip centred on the top edge, an
// interstitial a full-screen panel whose close button appears after a 3 s countdown, a rewarded
// video a full-screen panel with an 8 s countdown and a close button that pays nothing before
// the end. Requests fill about 1 s of unscaled game time later. The two services look
// different (blue and white, purple and teal) and name themselves. The mode decides who closes
// the panels (AdsMode). Events are raised at the start of a frame, before input.

class SandboxAdNetwork : public AdNetwork {
public:
    SandboxAdNetwork(engine::Engine& engine, AdsMode mode);
    ~SandboxAdNetwork() override;
    void initialize(std::function<void()> onComplete) override;
    std::shared_ptr<BannerView> createBanner(const std::string& id, BannerSize size, AdPosition position) override;
    std::shared_ptr<InterstitialAd> createInterstitial(const std::string& id) override;
    RewardedVideoAd& rewardedVideo() override;
    struct State;

private:
    std::shared_ptr<State> state_;
};

class SandboxPlacementAds : public PlacementAdService {
public:
    SandboxPlacementAds(engine::Engine& engine, AdsMode mode);
    ~SandboxPlacementAds() override;
    void addListener(PlacementAdsListener* listener) override;
    void removeListener(PlacementAdsListener* listener) override;
    void initialize(const std::string& gameId, bool testMode) override;
    bool isReady(const std::string& placementId) const override;
    void show(const std::string& placementId) override;
    using PlacementAdService::isReady;
    using PlacementAdService::show;
    struct State;

private:
    std::shared_ptr<State> state_;
};

// ---------------------------------------------------------------- test fakes
// Nothing happens by itself: the test finishes loads and plays videos, and each call raises its
// events at once.

class FakeBanner : public BannerView {
public:
    std::string adUnitId;
    AdPosition position = AdPosition::Top;
    int loads = 0;
    bool loading = false, loaded = false, visible = false, destroyed = false;
    void loadAd(const AdRequest&) override;
    void show() override;
    void hide() override;
    void destroy() override;
    void finishLoad(bool filled = true);  // a pending load succeeds (and shows) or fails
};

class FakeInterstitial : public InterstitialAd {
public:
    std::string adUnitId;
    int loads = 0, shows = 0;
    bool loading = false, loaded = false, destroyed = false;
    void loadAd(const AdRequest&) override;
    bool isLoaded() const override { return loaded && !destroyed; }
    void show() override;
    void destroy() override { destroyed = true; }
    void finishLoad();
};

class FakeRewardedVideo : public RewardedVideoAd {
public:
    std::string adUnitId;
    int loads = 0, shows = 0;
    bool loading = false, loaded = false, playing = false;
    void loadAd(const AdRequest&, const std::string& id) override;
    bool isLoaded() const override { return loaded; }
    void show() override;
    void finishLoad();  // raises onAdLoaded
    void watch();       // the playing video ends: onAdRewarded, then onAdClosed
    void closeEarly();  // the playing video is closed early: onAdClosed only
};

class FakeAdNetwork : public AdNetwork {
public:
    bool initialized = false;
    std::vector<std::shared_ptr<FakeBanner>> banners;  // every banner created, oldest first
    std::vector<std::shared_ptr<FakeInterstitial>> interstitials;
    FakeRewardedVideo rewarded;
    void initialize(std::function<void()> onComplete) override;
    std::shared_ptr<BannerView> createBanner(const std::string& id, BannerSize, AdPosition position) override;
    std::shared_ptr<InterstitialAd> createInterstitial(const std::string& id) override;
    RewardedVideoAd& rewardedVideo() override { return rewarded; }
    // Banners that are neither destroyed nor hidden and have loaded: what a person would see.
    int visibleBanners() const;
};

class FakePlacementAds : public PlacementAdService {
public:
    std::string gameId;
    bool initialized = false, testMode = true;
    std::vector<std::string> ready;   // placements ready to show
    std::vector<std::string> shown;   // placements shown, in order
    std::vector<PlacementAdsListener*> listeners;
    void addListener(PlacementAdsListener* l) override { listeners.push_back(l); }
    void removeListener(PlacementAdsListener* l) override;
    void initialize(const std::string& id, bool test) override;
    bool isReady(const std::string& placementId) const override;
    void show(const std::string& placementId) override;  // records and raises start
    using PlacementAdService::isReady;
    using PlacementAdService::show;
    void makeReady(const std::string& placementId);  // raises ready
    void finish(const std::string& placementId, ShowResult result);  // raises finish
    void error(const std::string& message);
};

}  // namespace platform
