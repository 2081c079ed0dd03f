/*
 * Draws sandbox ads as object trees under one shared canvas, and keeps a queue of timed callbacks.
 * A full-screen panel is driven from outside: its constructor builds the elements and takes the
 * focus, then frame() is called until it returns true. Button taps only set a flag that frame()
 * reads, so closing happens at one place in the frame. A count shared by the panels decides when
 * the game's focus returns.
 */
#include "platform/ads/sandbox_screen.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/ui.h"
#include "platform/overlay/overlay.h"

namespace platform::sandbox {
using namespace engine;

// The header's extern declaration gives these constants external linkage; a plain namespace-scope
// const would be local to this source file.
const Look kPrimaryLook{Color::fromBytes(14, 34, 80), Color::fromBytes(37, 99, 235), Color::fromBytes(255, 255, 255),
                        "SANDBOX AD NETWORK"};
const Look kSecondLook{Color::fromBytes(36, 14, 58), Color::fromBytes(147, 51, 234), Color::fromBytes(45, 212, 191),
                       "SECOND AD SERVICE - SANDBOX"};

namespace {

// Full-screen panels up now (one a network at most), and whether the focus was the game's when
// the first came up: only a focus the panels took is given back.
int gPanelsUp = 0;
bool gFocusTaken = false;

// The sandbox layer of the active scene, made persistent so it follows scene changes.
GameObject* layer(Engine& engine) {
    // Null when there is no active scene; the strip and the panel then keep null element pointers,
    // which their methods check. The search covers inactive objects too, so a hidden layer is
    // reused, not built twice.
    Scene* scene = engine.scene();
    if (!scene) return nullptr;
    if (GameObject* found = scene->findIncludingInactive("adsandbox")) return found;
    GameObject& canvas = makeCanvas(*scene, "adsandbox", kSystemDialogOrder);
    canvas.dontDestroyOnLoad();
    return &canvas;
}

// Touch blocking is off by default, so decorations don't catch taps; the strip, the panel
// background and the close button turn it on. The returned image lets a caller adjust it, as the
// thin bars do with their corner radius.
Image& paint(GameObject& obj, Color c, ImageShape shape = ImageShape::Rect, bool blocksTouches = false) {
    auto& img = obj.addComponent<Image>();
    img.color = c;
    img.shape = shape;
    img.cornerRadius = 16;
    img.raycastTarget = blocksTouches;
    return img;
}

// Clears the caller's own pointer, so a second call does nothing. An object the scene has already
// destroyed is not destroyed again.
void destroyTree(GameObject*& obj) {
    if (obj && !obj->destroyed()) obj->scene().destroy(*obj);
    obj = nullptr;
}

}  // namespace

// ---------------------------------------------------------------- banner strip

Strip::Strip(Engine& engine, const Look& look) {
    GameObject* top = layer(engine);
    if (!top) return;
    root_ = &makeElement(*top, "adsandboxbanner", {0.5f, 1}, {0, 0}, {640, 60}, {0.5f, 1});
    paint(*root_, look.panel, ImageShape::Rect, true);
    GameObject& badge = makeElement(*root_, "adsandboxbannerbadge", {0, 0.5f}, {12, 0}, {52, 32}, {0, 0.5f});
    paint(badge, look.band, ImageShape::Rounded);
    addText(makeElement(badge, "adsandboxbannerad", {0.5f, 0.5f}, {0, 0}, {52, 32}), "Ad", 18, true, look.accent);
    addText(makeElement(*root_, "adsandboxbannertext", {0, 0.5f}, {80, 0}, {540, 40}, {0, 0.5f}),
          std::string(look.network) + "  -  test banner", 18, true, Color::fromBytes(255, 255, 255),
          TextAlign::MiddleLeft);
    root_->setActive(false);
}

void Strip::setVisible(bool visible) {
    if (root_ && !root_->destroyed()) root_->setActive(visible);
}

void Strip::remove() { destroyTree(root_); }

// ---------------------------------------------------------------- full-screen panel

Panel::Panel(Engine& engine, const Look& look, const std::string& kind, double seconds, bool closableEarly)
    : engine_(engine), start_(engine.time().unscaledTime), seconds_(seconds), closableEarly_(closableEarly) {
    // Without a scene the panel draws nothing and leaves the focus alone, but its countdown still
    // runs.
    GameObject* top = layer(engine);
    if (!top) return;
    root_ = &makeStretchedElement(*top, "adsandboxpanel");
    root_->setTag(kSystemDialogTag);
    paint(*root_, look.panel, ImageShape::Rect, true);  // takes every touch meant for the game
    GameObject& band = makeElement(*root_, "adsandboxband", {0.5f, 1}, {0, 0}, {0, 88}, {0.5f, 1});
    auto* bandRect = band.getComponent<RectTransform>();
    bandRect->anchorMin = {0, 1};
    bandRect->anchorMax = {1, 1};
    bandRect->sizeDelta = {0, 88};
    paint(band, look.band);
    addText(makeElement(band, "adsandboxnetwork", {0, 0.5f}, {32, 0}, {700, 48}, {0, 0.5f}), look.network, 28, true,
          Color::fromBytes(255, 255, 255), TextAlign::MiddleLeft);
    addText(makeElement(*root_, "adsandboxkind", {0.5f, 0.5f}, {0, 80}, {1000, 64}), kind, 48, true, look.accent);
    addText(makeElement(*root_, "adsandboxnote", {0.5f, 0.5f}, {0, 24}, {1000, 32}),
          closableEarly ? "Watch to the end for the reward; closing early pays nothing"
                        : "A full-screen ad of the desktop sandbox",
          20, false, Color::fromBytes(185, 192, 210));
    GameObject& track = makeElement(*root_, "adsandboxtrack", {0.5f, 0.5f}, {0, -40}, {600, 12});
    paint(track, Color::fromBytes(255, 255, 255, 40), ImageShape::Rounded).cornerRadius = 6;
    // Anchored and pivoted at its left edge with width 0, so widening it in frame() extends the
    // bar to the right.
    GameObject& fill = makeElement(track, "adsandboxprogress", {0, 0.5f}, {0, 0}, {0, 12}, {0, 0.5f});
    paint(fill, look.accent, ImageShape::Rounded).cornerRadius = 6;
    progress_ = fill.getComponent<RectTransform>();
    countdown_ = &addText(makeElement(*root_, "adsandboxcountdown", {0.5f, 0.5f}, {0, -90}, {800, 40}), "", 28, true,
                        Color::fromBytes(255, 255, 255));
    closeButton_ = &makeElement(*root_, kCloseButton, {1, 1}, {-24, -100}, {168, 88}, {1, 1});
    paint(*closeButton_, Color::fromBytes(20, 24, 38, 230), ImageShape::Rounded, true);
    // The callback holds its own share of the flag instead of the panel's address: the destructor
    // leaves the elements in place, so the button can outlive the panel.
    auto tapped = tapped_;
    closeButton_->addComponent<Button>().onClick.push_back([tapped] { *tapped = true; });
    addText(makeElement(*closeButton_, "adsandboxcloselabel", {0.5f, 0.5f}, {0, 0}, {168, 88}),
          "Close", 24, true, Color::fromBytes(255, 255, 255));
    closeButton_->setActive(closableEarly);
    holdsFocus_ = true;
    // Only the first panel records the focus. A second one would read the false set here and the
    // game would never get its focus back.
    if (gPanelsUp++ == 0) {
        gFocusTaken = engine.hasApplicationFocus();
        engine.setApplicationFocus(false);
    }
    frame(AdsMode::Person);  // the first countdown text at once
}

// A panel dropped without closing (its service going with the engine) only leaves the count.
Panel::~Panel() {
    // close() clears holdsFocus_, so a panel that was closed first is not subtracted twice.
    if (holdsFocus_ && --gPanelsUp == 0) gFocusTaken = false;
}

// The small tolerance keeps rounding in the time sums from delaying the end by a frame.
bool Panel::countdownOver() const { return engine_.time().unscaledTime + 1e-9 >= start_ + seconds_; }

bool Panel::frame(AdsMode mode) {
    if (closed_) return true;
    const double elapsed = engine_.time().unscaledTime - start_;
    const bool over = countdownOver();
    if (countdown_) {
        // Rounds up, so 2.8 s left reads 3. Subtracting the tolerance first keeps a remainder a
        // hair above 2 from reading 3.
        int left = int(std::ceil(std::max(0.0, seconds_ - elapsed) - 1e-9));
        countdown_->text = over ? (closableEarly_ ? "Reward earned - close to go on" : "You can close the ad")
                                : (closableEarly_ ? "Reward in " : "Close in ") + std::to_string(left) + " s";
    }
    // The track is 600 wide: 2 s into an 8 s video gives 150. The clamp holds the bar at full
    // width after the end.
    if (progress_) progress_->sizeDelta.x = float(600 * std::clamp(elapsed / seconds_, 0.0, 1.0));
    if (closeButton_ && over) closeButton_->setActive(true);
    bool closeNow = *tapped_ && (over || closableEarly_);
    if (mode == AdsMode::Ready && over) closeNow = true;
    // An 8 s video closes here after 1 s and counts as not completed; a 3 s interstitial has to
    // run out first.
    if (mode == AdsMode::Skip && (closableEarly_ ? elapsed + 1e-9 >= kSkipAfterSeconds : over)) closeNow = true;
    if (closeNow) {
        // Stored before closing: a video tapped away at 5 of 8 s stays uncompleted however much
        // time passes later.
        completedAtClose_ = over;
        close();
    }
    return closed_;
}

void Panel::close() {
    closed_ = true;
    if (holdsFocus_) {
        holdsFocus_ = false;
        // With two panels up, closing one leaves the count at 1 and the game unfocused; the last
        // to close restores the focus, if the game had it.
        if (--gPanelsUp == 0 && gFocusTaken) engine_.setApplicationFocus(true);
    }
    destroyTree(root_);
    // These point into the tree just destroyed, so they must not outlive it.
    closeButton_ = nullptr;
    countdown_ = nullptr;
    progress_ = nullptr;
}

// ---------------------------------------------------------------- pending events

void Timeline::at(double due, std::function<void()> fire) { events_.push_back({due, seq_++, std::move(fire)}); }

void Timeline::run(double now) {
    for (;;) {
        // Searched afresh on each pass, because a callback may have added events. Equal due times
        // fire in the order they were added.
        auto next = std::min_element(events_.begin(), events_.end(), [](const Event& a, const Event& b) {
            return a.due < b.due || (a.due == b.due && a.seq < b.seq);
        });
        if (next == events_.end() || next->due > now + 1e-9) return;
        // Moved out and erased before the call: a callback that adds an event can reallocate the
        // vector and invalidate the iterator. An event added with a due time no later than now
        // fires in this same run, so a callback must not keep re-adding itself as already due.
        auto fire = std::move(next->fire);
        events_.erase(next);
        fire();
    }
}

}  // namespace platform::sandbox
