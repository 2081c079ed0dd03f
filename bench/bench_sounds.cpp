// Building the synthesised sounds: the menu music (the longest clip), one car's engine loop, and
// every sound the game registers, as a level or the menu would on first load.
#include <benchmark/benchmark.h>

#include "assets/sounds/sounds.h"

namespace {

void BM_SoundMenuMusic(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(assets::buildSound("music/menu"));
}
BENCHMARK(BM_SoundMenuMusic)->Unit(benchmark::kMillisecond);

void BM_SoundCarEngine(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(assets::buildSound("aracmotorsesleri/motorseslerihazir11"));
}
BENCHMARK(BM_SoundCarEngine)->Unit(benchmark::kMillisecond);

void BM_SoundAll(benchmark::State& state) {
    for (auto _ : state)
        for (const auto& info : assets::soundCatalog()) benchmark::DoNotOptimize(assets::buildSound(info.name));
}
BENCHMARK(BM_SoundAll)->Unit(benchmark::kMillisecond);

}  // namespace
