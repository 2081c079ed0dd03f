// What the advertising sandboxes draw: a banner strip at the top and full-screen ad panels with
// a countdown and a close button, on one screen layer above the game that survives scene
// changes (an ad shown as a scene is left stays up over the next one). Private to platform/ads.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/ui.h"
#include "platform/ads/ads.h"

namespace platform::sandbox {

// Each network's colours and name, so a person can tell which one played.
struct Look {
    engine::Color panel, band, accent;
    const char* network;
};
extern const Look kPrimaryLook;
extern const Look kSecondLook;

// Timings of both sandboxes, in seconds of unscaled game time.
inline constexpr double kLoadSeconds = 1.0;          // a request fills (or fails) this much later
inline constexpr double kInterstitialSeconds = 3.0;  // before the close button appears
inline constexpr double kVideoSeconds = 8.0;         // a rewarded video's length
inline constexpr double kSkipAfterSeconds = 1.0;     // when --ads skip closes a video

// Name of the close (or skip) button of the panel on screen, for input files: tap adsandboxclose.
inline constexpr const char* kCloseButton = "adsandboxclose";

// A banner strip centred on the top edge; hidden until shown.
class Strip {
public:
    Strip(engine::Engine& engine, const Look& look);
    void setVisible(bool visible);
    void remove();  // takes the strip off the screen for good

private:
    engine::GameObject* root_ = nullptr;
};

// A full-screen ad. Its countdown runs `seconds` of unscaled time. A video (closableEarly) shows
// its close button from the start, so it can be closed before the end; an interstitial shows it
// once the countdown is over. While any panel is up the game does not have the application's
// focus, as on a phone, where the ad is an activity of its own over the game's: a run pauses.
class Panel {
public:
    Panel(engine::Engine& engine, const Look& look, const std::string& kind, double seconds, bool closableEarly);
    ~Panel();
    // One frame: the countdown, the close button, and the mode's own close (Ready closes at the
    // end, Skip as early as the panel allows, Person waits for the person). True once closed;
    // the panel is then off the screen.
    bool frame(AdsMode mode);
    bool countdownOver() const;
    bool closed() const { return closed_; }
    // Closed after its countdown ran out: watched to the end.
    bool completed() const { return closed_ && completedAtClose_; }

private:
    void close();
    engine::Engine& engine_;
    double start_, seconds_;
    bool closableEarly_;
    bool closed_ = false, completedAtClose_ = false;
    bool holdsFocus_ = false;  // counted among the panels up
    std::shared_ptr<bool> tapped_ = std::make_shared<bool>(false);
    engine::GameObject* root_ = nullptr;
    engine::GameObject* closeButton_ = nullptr;
    engine::Text* countdown_ = nullptr;
    engine::RectTransform* progress_ = nullptr;
};

// The pending events of a sandbox: each fires once, at the first frame start at or after its
// unscaled due time.
class Timeline {
public:
    void at(double due, std::function<void()> fire);
    void run(double now);  // fires what is due, in due order; events may add events

private:
    struct Event {
        double due;
        uint64_t seq;
        std::function<void()> fire;
    };
    std::vector<Event> events_;
    uint64_t seq_ = 0;
};

}  // namespace platform::sandbox
