/*
 * Puts a text panel over the running game and works out the frame timings it shows. FrameBudget
 * averages recent frames into a one-line split; debugOverlayText() joins that line with the
 * scene's name and the fields its reported components hand to a TextInspector.
 * attachDebugOverlay() registers two engine hooks that share one state: the input hook toggles,
 * builds and refreshes the panel, and the scene-change hook drops the pointer to its text so that
 * it is built anew.
 */
#include "engine/app/debug_overlay.h"
#include "engine/core/number_text.h"

#include <algorithm>
#include <cstdio>

#include "engine/app/app.h"
#include "engine/app/reported_components.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"

namespace engine {

namespace {

// The panel's root is created under this name and looked up by it when the overlay is switched
// off.
constexpr const char* kOverlayName = "debugoverlay";

// Writes fields as "name=value" words.
class TextInspector : public Inspector {
public:
    // Each word starts with a space, so the result can follow "Type:" directly.
    std::string out;
    void field(const char* n, bool v) override { add(n, v ? "true" : "false"); }
    void field(const char* n, int v) override { add(n, std::to_string(v)); }
    void field(const char* n, float v) override { add(n, num(v)); }
    void field(const char* n, const std::string& v) override { add(n, "\"" + v + "\""); }
    void field(const char* n, const std::vector<int>& v) override { list(n, v, [](int x) { return std::to_string(x); }); }
    void field(const char* n, const std::vector<float>& v) override { list(n, v, num); }
    void field(const char* n, const std::vector<bool>& v) override {
        list(n, v, [](bool b) { return std::string(b ? "1" : "0"); });
    }
    using Inspector::field;

private:
    static std::string num(float f) { return numtext::general(f, 5); }
    template <class V, class F>
    void list(const char* n, const V& v, F fmt) {
        std::string s = "[";
        // fmt has to return a std::string, because the separator is a bare char pointer and two of
        // those cannot be added. The values 1, 2, 3 become [1,2,3] and an empty list [].
        for (size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + fmt(v[i]);
        add(n, s + "]");
    }
    void add(const char* n, const std::string& v) { out += std::string(" ") + n + "=" + v; }
};

// The panel: a canvas above everything, a dark plate on the left and small text on it. It takes
// no touches, so the game under it plays on.
Text& buildPanel(Scene& scene) {
    GameObject& root = scene.create(kOverlayName);
    root.addComponent<Canvas>().sortingOrder = 10000;
    GameObject& plate = scene.create("debugoverlayplate", &root.transform());
    auto& pr = plate.addComponent<RectTransform>();
    pr.anchorMin = {0, 0};
    pr.anchorMax = {0.6f, 1};
    pr.sizeDelta = {0, 0};
    auto& img = plate.addComponent<Image>();
    img.color = Color::fromBytes(20, 24, 38, 200);
    img.raycastTarget = false;
    GameObject& label = scene.create("debugoverlaytext", &plate.transform());
    auto& lr = label.addComponent<RectTransform>();
    lr.anchorMin = {0, 0};
    lr.anchorMax = {1, 1};
    lr.sizeDelta = {-24, -24};
    auto& text = label.addComponent<Text>();
    text.fontSize = 14;
    text.alignment = TextAlign::UpperLeft;
    text.tabularDigits = false;
    text.outline = false;  // the plate keeps it legible; an outline draws every glyph nine times
    return text;
}

}  // namespace

void FrameBudget::add(double simulation, double render, double swap, double frame) {
    // A ring: once it is full, the remainder picks the oldest slot to overwrite. The index is
    // taken before frames goes up, so the first call fills slot 0.
    double* slot = last_[frames % kWindow];
    slot[0] = simulation;
    slot[1] = render;
    slot[2] = swap;
    slot[3] = frame;
    ++frames;
    // A mean over a window, so a slow first frame (uploads, shader compiles) leaves it soon.
    const long n = std::min<long>(frames, kWindow);
    // Until the ring is full only the first n slots are summed, so unused ones do not pull the
    // mean down. n is at least 1 here, as frames has just been raised.
    double sum[4] = {};
    for (long i = 0; i < n; ++i)
        for (int k = 0; k < 4; ++k) sum[k] += last_[i][k];
    simulationMs = sum[0] / n;
    renderMs = sum[1] / n;
    swapMs = sum[2] / n;
    frameMs = sum[3] / n;
}

std::string FrameBudget::text() const {
    if (frames == 0) return "";
    char line[160];
    // A 10.0 ms frame with parts of 3.0, 2.0 and 4.0 leaves 1.0. Parts that add up to more than
    // the frame give 0, not a negative time.
    const double other = std::max(0.0, frameMs - simulationMs - renderMs - swapMs);
    std::snprintf(line, sizeof line, "frame %.1f ms: simulation %.1f, render submission %.1f, swap %.1f, other %.1f",
                  frameMs, simulationMs, renderMs, swapMs, other);
    return line;
}

std::string debugOverlayText(Scene& scene) {
    std::string out = scene.name() + " (scene " + std::to_string(scene.buildIndex()) + ")";
    if (const FrameBudget* b = scene.engine().findService<FrameBudget>(); b && b->frames > 0) out += "\n" + b->text();
    forEachReportedComponent(scene, [&out](const Component& c) {
        // A fresh inspector for each component, since out only ever grows.
        TextInspector in;
        c.inspect(in);
        out += std::string("\n") + c.typeName() + ":" + in.out;
    });
    return out;
}

void attachDebugOverlay(Engine& engine, const std::string& toggleKey) {
    // The text (thousands of characters) is rebuilt kDebugOverlayRefresh seconds of unscaled
    // game time apart, not every frame, so the panel costs the frames it describes little.
    struct State {
        bool shown = false;
        Text* text = nullptr;
        Scene* scene = nullptr;
        double due = 0;  // unscaled time of the next refresh
    };
    // Both hooks hold this pointer, so the state lives as long as they do.
    auto state = std::make_shared<State>();
    // shown is left alone, so an open overlay comes back in the next scene.
    engine.sceneChangeHooks.push_back([state](Scene&, Scene*) { state->text = nullptr; });
    engine.inputHooks.push_back([&engine, state, toggleKey] {
        Scene* s = engine.scene();
        if (!s) return;
        if (engine.service<InputSystem>().keyDown(toggleKey)) {
            state->shown = !state->shown;
            // A non-null text with a matching scene means buildPanel() has run here, so there is a
            // root to look up.
            if (!state->shown && state->text && state->scene == s) s->destroy(*s->findIncludingInactive(kOverlayName));
            state->text = nullptr;
        }
        if (!state->shown) return;
        const double now = engine.time().unscaledTime;
        if (!state->text || state->scene != s) {
            state->text = &buildPanel(*s);
            state->scene = s;
            // Due at once, so a new panel gets its text in the same call that builds it.
            state->due = now;
        }
        // The tiny margin keeps rounding in the time from putting off a due refresh by another
        // frame.
        if (now + 1e-9 < state->due) return;
        state->text->text = debugOverlayText(*s);
        state->due = now + kDebugOverlayRefresh;
    });
}

}  // namespace engine
