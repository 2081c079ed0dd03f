// One headless frame of an empty scene: the engine's own cost per frame.
#include <benchmark/benchmark.h>

#include "engine/core/core.h"

static void BM_EmptySceneFrame(benchmark::State& state) {
    engine::Engine e;
    e.scenes().registerScene(0, "empty", [](engine::Scene&) {});
    e.scenes().loadScene(0);
    for (auto _ : state) e.frame(1.0 / 60.0);
}
BENCHMARK(BM_EmptySceneFrame);

BENCHMARK_MAIN();
