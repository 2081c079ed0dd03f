// The menu scene against a level scene: building the scene (load: every object, component and
// model, up to its first frame) and one 60 Hz frame of logic once it runs. Headless, so no
// drawing is counted.
//
//   BM_MenuSceneBuild    load scene 2 and run its first frame (creation and start-up)
//   BM_LevelSceneBuild   the same for level scene 4
//   BM_MenuFrame         one menu frame in the garage, a finger dragging the camera round
//   BM_LevelFrame        one level frame, traffic on, gas held
#include <benchmark/benchmark.h>

#include "engine/input/input.h"
#include "game/run/velocitytest.h"
#include "support/scene_harness.h"

namespace {

void buildScene(benchmark::State& state, int index) {
    SceneHarness h{7};
    h.prefs().setInt("starttobeginmi", 2);
    h.prefs().setInt("kontrolsensor", 0);
    for (auto _ : state) {
        h.load(index);
        h.frame();
    }
}

void BM_MenuSceneBuild(benchmark::State& state) { buildScene(state, 2); }
BENCHMARK(BM_MenuSceneBuild)->Unit(benchmark::kMillisecond);

void BM_LevelSceneBuild(benchmark::State& state) { buildScene(state, 4); }
BENCHMARK(BM_LevelSceneBuild)->Unit(benchmark::kMillisecond);

void BM_MenuFrame(benchmark::State& state) {
    SceneHarness h{7};
    h.prefs().setInt("starttobeginmi", 2);
    h.load(2);
    h.seconds(0.5);
    h.tap("garagebutton");
    h.seconds(0.5);
    h.touch(engine::InputEvent::Type::TouchDown, 3, {640, 300});
    h.frame();
    float x = 640;
    for (auto _ : state) {
        x = x > 1000 ? 300 : x + 4;
        h.touch(engine::InputEvent::Type::TouchMove, 3, {x, 300});
        h.frame();
    }
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

void BM_LevelFrame(benchmark::State& state) {
    SceneHarness h{7};
    h.prefs().setInt("kontrolsensor", 0);
    h.load(4);
    h.frame();
    h.find<velocitytest>()->hizdugmesipress(true);
    int frames = 0;
    for (auto _ : state) {
        h.frame();
        if (++frames < 30 * 60) continue;
        state.PauseTiming();  // a fresh level every 30 s of play, off the clock
        h.load(4);
        h.frame();
        h.find<velocitytest>()->hizdugmesipress(true);
        frames = 0;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
