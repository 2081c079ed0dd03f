// The desktop sandbox of the second ad service: its two placements (the default video and the
// rewarded one) are announced ready about a second after start and after every show, and play
// as full-screen panels in the service's own colours.
#include <algorithm>
#include <set>

#include "platform/ads/ads.h"
#include "platform/ads/sandbox_screen.h"

namespace platform {

namespace {
constexpr const char* kRewardedPlacement = "rewardedVideo";
}

// The engine's frame hook drives this through a weak pointer, while the timeline's callbacks hold
// it by raw pointer. That works because the timeline is a member and run() is called from frame(),
// during which the hook holds a shared pointer.
struct SandboxPlacementAds::State {
    engine::Engine& engine;
    AdsMode mode;
    sandbox::Timeline timeline;
    std::vector<PlacementAdsListener*> listeners;
    std::set<std::string> ready;
    bool initialized = false;
    std::unique_ptr<sandbox::Panel> panel;
    std::string showing;  // placement on screen

    State(engine::Engine& e, AdsMode m) : engine(e), mode(m) {}
    double now() const { return engine.time().unscaledTime; }
    template <class F>
    void tell(F f) {
        // Walks a copy, so a listener may add or remove listeners from its callback; the lookup
        // skips one removed by an earlier callback of the same event.
        for (auto* l : std::vector(listeners))
            if (std::find(listeners.begin(), listeners.end(), l) != listeners.end()) f(*l);
    }
    void load(const std::string& placement) {
        // The placement joins the ready set before anyone is told, so a listener can call show()
        // straight from onAdsReady.
        timeline.at(now() + sandbox::kLoadSeconds, [this, placement] {
            ready.insert(placement);
            tell([&](PlacementAdsListener& l) { l.onAdsReady(placement); });
        });
    }
    void frame() {
        // Events run before the panel is looked at, so a show's onAdsStart comes ahead of its
        // onAdsFinish.
        timeline.run(now());
        if (!panel || !panel->frame(mode)) return;
        const ShowResult result = panel->completed() ? ShowResult::Finished : ShowResult::Skipped;
        // Copied because a listener may show the other placement from onAdsFinish, which
        // overwrites `showing`. The panel is dropped before the call for the same reason: show()
        // refuses while one exists.
        const std::string placement = showing;
        panel.reset();
        showing.clear();
        tell([&](PlacementAdsListener& l) { l.onAdsFinish(placement, result); });
        load(placement);  // the next ad of the placement
    }
};

SandboxPlacementAds::SandboxPlacementAds(engine::Engine& engine, AdsMode mode)
    : state_(std::make_shared<State>(engine, mode)) {
    // The hook stays in the engine's list after this object is gone; a shared pointer here would
    // keep the state alive and playing.
    std::weak_ptr<State> weak = state_;
    engine.inputHooks.push_back([weak] {
        if (auto s = weak.lock()) s->frame();
    });
}

SandboxPlacementAds::~SandboxPlacementAds() = default;

void SandboxPlacementAds::addListener(PlacementAdsListener* listener) {
    if (std::find(state_->listeners.begin(), state_->listeners.end(), listener) == state_->listeners.end())
        state_->listeners.push_back(listener);
}

void SandboxPlacementAds::removeListener(PlacementAdsListener* listener) { std::erase(state_->listeners, listener); }

void SandboxPlacementAds::initialize(const std::string&, bool) {
    State& s = *state_;
    if (s.initialized) return;
    s.initialized = true;
    // In this mode nothing is loaded, so no placement becomes ready and show() returns without
    // effect.
    if (s.mode == AdsMode::None) {
        s.timeline.at(s.now() + sandbox::kLoadSeconds,
                      [&s] { s.tell([](PlacementAdsListener& l) { l.onAdsError("no ads to show (sandbox: --ads none)"); }); });
        return;
    }
    s.load(kDefaultPlacement);
    s.load(kRewardedPlacement);
}

bool SandboxPlacementAds::isReady(const std::string& placementId) const { return state_->ready.count(placementId) > 0; }

void SandboxPlacementAds::show(const std::string& placementId) {
    State& s = *state_;
    if (!isReady(placementId) || s.panel) return;
    // The ad is used up here and loads again after the panel closes: closed at 13.0 s, ready again
    // at 14.0 s.
    s.ready.erase(placementId);
    const bool rewarded = placementId == kRewardedPlacement;
    s.panel = std::make_unique<sandbox::Panel>(s.engine, sandbox::kSecondLook,
                                               rewarded ? "Rewarded video" : "Video ad",
                                               rewarded ? sandbox::kVideoSeconds : sandbox::kInterstitialSeconds, rewarded);
    s.showing = placementId;
    // Queued rather than called, so onAdsStart does not run inside show(); the id is captured by
    // value because the caller's string may be gone by then.
    s.timeline.at(s.now(), [&s, placementId] { s.tell([&](PlacementAdsListener& l) { l.onAdsStart(placementId); }); });
}

}  // namespace platform
