// The desktop sandbox of the primary ad network: banners as a strip on the top edge,
// interstitials and rewarded videos as full-screen panels, every request filled (or not, in
// AdsMode::None) about a second later.
#include <optional>

#include "platform/ads/ads.h"
#include "platform/ads/sandbox_screen.h"

namespace platform {

using sandbox::kLoadSeconds;

// State shared by the network and its ads. Banners and interstitials hold it weakly, so they go
// inert when the network is gone; the rewarded video holds a plain reference because State owns
// it.
struct SandboxAdNetwork::State {
    engine::Engine& engine;
    AdsMode mode;
    sandbox::Timeline timeline;
    std::unique_ptr<sandbox::Panel> panel;     // the ad on screen, if any
    std::function<void(bool)> onPanelClosed;   // told whether it was watched to the end
    std::unique_ptr<RewardedVideoAd> rewarded;

    State(engine::Engine& e, AdsMode m) : engine(e), mode(m) {}
    double now() const { return engine.time().unscaledTime; }
    bool fills() const { return mode != AdsMode::None; }
    // Measured in unscaled time, so a paused or slowed game still gets its loads.
    void later(std::function<void()> fire) { timeline.at(now() + kLoadSeconds, std::move(fire)); }
    // On false the callback is dropped unused, and the calling ad stays loaded so that it can be
    // shown later.
    bool showPanel(const std::string& kind, double seconds, bool closableEarly, std::function<void(bool)> closed) {
        if (panel) return false;  // one ad at a time
        panel = std::make_unique<sandbox::Panel>(engine, sandbox::kPrimaryLook, kind, seconds, closableEarly);
        onPanelClosed = std::move(closed);
        return true;
    }
    void frame() {
        timeline.run(now());
        if (panel && panel->frame(mode)) {
            // The result is read and the panel freed before the callback runs, because showPanel
            // refuses while a panel is set and the handler may want to show the next ad.
            bool completed = panel->completed();
            panel.reset();
            // Moved into a local so that a handler which opens another panel can set onPanelClosed
            // without replacing the function being run. Interstitials pass none, so nothing is
            // called for them.
            if (auto closed = std::move(onPanelClosed)) closed(completed);
        }
    }
};

namespace {

// Must be owned by a shared_ptr before loadAd is called, since shared_from_this throws otherwise;
// createBanner sees to that.
class SandboxBanner : public BannerView, public std::enable_shared_from_this<SandboxBanner> {
public:
    explicit SandboxBanner(std::weak_ptr<SandboxAdNetwork::State> state) : state_(std::move(state)) {}
    void loadAd(const AdRequest&) override {
        auto s = state_.lock();
        if (!s || destroyed_) return;
        // Weak, so a pending load does not keep a dropped banner alive; its callback then finds
        // nothing and raises no event.
        std::weak_ptr<SandboxBanner> self = shared_from_this();
        const bool fills = s->fills();
        s->later([self, fills] {
            auto b = self.lock();
            if (!b || b->destroyed_) return;
            if (!fills) {
                if (b->onAdFailedToLoad) b->onAdFailedToLoad();
                return;
            }
            b->loaded_ = true;
            b->visible_ = true;  // a loaded banner shows itself
            // The strip is updated before the event, so a handler that calls hide() has the last
            // word.
            b->refresh();
            if (b->onAdLoaded) b->onAdLoaded();
        });
    }
    // Before a load succeeds this only sets the flag, since refresh() waits for loaded_.
    void show() override {
        visible_ = true;
        refresh();
    }
    void hide() override {
        visible_ = false;
        refresh();
    }
    void destroy() override {
        destroyed_ = true;
        if (strip_) strip_->remove();
    }

private:
    // Brings the strip in line with the flags. It is created at the first refresh after a load and
    // then reused, so later calls only switch its visibility.
    void refresh() {
        auto s = state_.lock();
        if (!s || destroyed_ || !loaded_) return;
        if (!strip_) strip_.emplace(s->engine, sandbox::kPrimaryLook);
        strip_->setVisible(visible_);
    }
    std::weak_ptr<SandboxAdNetwork::State> state_;
    std::optional<sandbox::Strip> strip_;
    bool loaded_ = false, visible_ = false, destroyed_ = false;
};

class SandboxInterstitial : public InterstitialAd, public std::enable_shared_from_this<SandboxInterstitial> {
public:
    explicit SandboxInterstitial(std::weak_ptr<SandboxAdNetwork::State> state) : state_(std::move(state)) {}
    void loadAd(const AdRequest&) override {
        auto s = state_.lock();
        // An unfilled request schedules nothing: this interface has no failure event, so
        // isLoaded() simply stays false.
        if (!s || destroyed_ || !s->fills()) return;
        std::weak_ptr<SandboxInterstitial> self = shared_from_this();
        s->later([self] {
            if (auto i = self.lock(); i && !i->destroyed_) i->loaded_ = true;
        });
    }
    bool isLoaded() const override { return loaded_ && !destroyed_; }
    void show() override {
        auto s = state_.lock();
        if (!s || !isLoaded()) return;
        // The ad is used up only if the panel opened; when another ad is on screen it stays
        // loaded.
        if (s->showPanel("Interstitial", sandbox::kInterstitialSeconds, false, nullptr)) loaded_ = false;
    }
    void destroy() override { destroyed_ = true; }

private:
    std::weak_ptr<SandboxAdNetwork::State> state_;
    bool loaded_ = false, destroyed_ = false;
};

class SandboxRewarded : public RewardedVideoAd {
public:
    explicit SandboxRewarded(SandboxAdNetwork::State& state) : state_(state) {}
    void loadAd(const AdRequest&, const std::string&) override {
        // A request made while one is pending or already loaded is ignored, so each fill raises
        // onAdLoaded once.
        if (loading_ || loaded_ || !state_.fills()) return;
        loading_ = true;
        // The plain this relies on State owning both this object and the timeline that holds the
        // callback.
        state_.later([this] {
            loading_ = false;
            loaded_ = true;
            if (onAdLoaded) onAdLoaded();
        });
    }
    bool isLoaded() const override { return loaded_; }
    void show() override {
        if (!loaded_) return;
        // Runs from State::frame after the panel is gone, so the handlers may already request the
        // next video.
        bool shown = state_.showPanel("Rewarded video", sandbox::kVideoSeconds, true, [this](bool completed) {
            if (completed && onAdRewarded) onAdRewarded("coins", 1);
            if (onAdClosed) onAdClosed();
        });
        if (shown) loaded_ = false;
    }

private:
    SandboxAdNetwork::State& state_;  // owns this object
    bool loading_ = false, loaded_ = false;
};

}  // namespace

SandboxAdNetwork::SandboxAdNetwork(engine::Engine& engine, AdsMode mode) : state_(std::make_shared<State>(engine, mode)) {
    // Built after State because it keeps a reference to it.
    state_->rewarded = std::make_unique<SandboxRewarded>(*state_);
    std::weak_ptr<State> weak = state_;
    // The hook is not removed on destruction; once the network is gone the weak pointer no longer
    // locks and the hook does nothing. While frame() runs, the lock keeps State alive even if a
    // handler drops the network.
    engine.inputHooks.push_back([weak] {
        if (auto s = weak.lock()) s->frame();
    });
}

SandboxAdNetwork::~SandboxAdNetwork() = default;

void SandboxAdNetwork::initialize(std::function<void()> onComplete) {
    // Due at once, but fired by the timeline run in frame(), so the caller returns before it hears
    // back.
    if (onComplete) state_->timeline.at(state_->now(), std::move(onComplete));
}

// The id and position have no effect here; the banner gets only a weak link to the state.
std::shared_ptr<BannerView> SandboxAdNetwork::createBanner(const std::string&, BannerSize, AdPosition) {
    return std::make_shared<SandboxBanner>(state_);
}

std::shared_ptr<InterstitialAd> SandboxAdNetwork::createInterstitial(const std::string&) {
    return std::make_shared<SandboxInterstitial>(state_);
}

RewardedVideoAd& SandboxAdNetwork::rewardedVideo() { return *state_->rewarded; }

}  // namespace platform
