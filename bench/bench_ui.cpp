// UI costs per frame: the draw order the renderer walks, a hit test of a touch, and a frame of a
// scene whose canvas holds `n` buttons in nested panels with a few animators running.
#include <benchmark/benchmark.h>

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"

namespace {

using namespace engine;

// Times three UI operations on a scene made of panels holding ten buttons each, with one looping
// fade per panel. UiBench registers that scene in its own Engine, loads it and runs one frame, so
// the timed loops start from a scene that has already run. The draw-order and hit-test loops call
// the scene's UISystem directly, while the tap loop goes through the input queue and a whole
// engine frame.
void buildPanels(Scene& s, int n) {
    GameObject& root = s.create("canvas");
    root.addComponent<Canvas>();
    GameObject* panel = nullptr;
    for (int i = 0; i < n; ++i) {
        if (i % 10 == 0) {
            panel = &s.create("panel" + std::to_string(i / 10), &root.transform());
            panel->addComponent<RectTransform>().place({0.5f, 0.5f}, {0, 0}, {1000, 600});
            Animator& a = panel->addComponent<Animator>();
            AnimState st;
            st.duration = 1;
            st.loop = true;
            st.alphaFrom = 0.5f;
            st.alphaTo = 1;
            a.states["pulse"] = st;
            a.defaultState = "pulse";
        }
        GameObject& b = s.create("button" + std::to_string(i), &panel->transform());
        // Ten columns and six rows, 90 apart: button 37 sits at x = 7 * 90 - 450 = 180 and y = 3 *
        // 90 - 270 = 0. From button 60 on the rows repeat.
        b.addComponent<RectTransform>().place({0.5f, 0.5f}, {float(i % 10) * 90 - 450, float(i / 10 % 6) * 90 - 270}, {88, 88});
        b.addComponent<Image>();
        b.addComponent<Button>();
    }
}

struct UiBench {
    Engine e;
    explicit UiBench(int n) {
        e.scenes().registerScene(0, "ui", [n](Scene& s) { buildPanels(s, n); });
        e.scenes().loadScene(0);
        e.frame(1 / 60.0);
    }
};

void BM_UiDrawOrder(benchmark::State& state) {
    UiBench b(static_cast<int>(state.range(0)));
    UISystem& ui = uiSystem(*b.e.scene());
    for (auto _ : state) benchmark::DoNotOptimize(ui.drawOrder());
}
BENCHMARK(BM_UiDrawOrder)->Arg(60)->Arg(300);

void BM_UiHitTest(benchmark::State& state) {
    UiBench b(static_cast<int>(state.range(0)));
    UISystem& ui = uiSystem(*b.e.scene());
    for (auto _ : state) benchmark::DoNotOptimize(ui.hitTest({20, 20}));  // misses: walks everything
}
BENCHMARK(BM_UiHitTest)->Arg(60)->Arg(300);

void BM_UiFrameWithTap(benchmark::State& state) {
    UiBench b(static_cast<int>(state.range(0)));
    InputSystem& in = attachInput(b.e);
    for (auto _ : state) {
        InputEvent tap;
        tap.type = InputEvent::Type::Tap;
        // Must match a name made in buildPanels, so the scene needs at least six buttons.
        tap.name = "button5";
        // Pushed before the frame, so each timed frame has one tap waiting.
        in.push(tap);
        b.e.frame(1 / 60.0);
    }
}
BENCHMARK(BM_UiFrameWithTap)->Arg(60)->Arg(300);

}  // namespace
