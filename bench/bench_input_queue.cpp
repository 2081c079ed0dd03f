// A frame's input cost while a day-long script waits: 24 h of scripted input (a tilt change
// every 0.4 s: 216,000 events) queued at once, as `--input` does, starting later than the
// benchmark's frames reach. A frame takes only what is due from the queue's head, so its cost
// does not grow with the events still waiting.
#include <benchmark/benchmark.h>

#include "engine/core/core.h"
#include "engine/input/input.h"

namespace {

constexpr double kScriptStart = 1e7;  // seconds: no benchmark run reaches it

std::vector<engine::InputEvent> dayOfInput() {
    std::vector<engine::InputEvent> events;
    for (int i = 0; i < 24 * 3600 * 10 / 4; ++i) {
        engine::InputEvent e;
        e.type = engine::InputEvent::Type::Tilt;
        e.time = kScriptStart + i * 0.4;
        e.value = float(i % 5) * 0.1f;
        events.push_back(e);
    }
    return events;
}

// state.range(0): events queued, in thousands (0 = none, the floor).
void BM_InputFrameWithQueuedScript(benchmark::State& state) {
    engine::Engine e;
    e.scenes().registerScene(0, "empty", [](engine::Scene&) {});
    e.scenes().loadScene(0);
    engine::InputSystem& in = engine::attachInput(e);
    std::vector<engine::InputEvent> script = dayOfInput();
    script.resize(std::min(script.size(), size_t(state.range(0)) * 1000));
    in.pushScript(script);
    for (auto _ : state) e.frame(1.0 / 60.0);
    state.counters["pending"] = double(in.pending());
}
BENCHMARK(BM_InputFrameWithQueuedScript)->Arg(0)->Arg(20)->Arg(216);

// Queuing the whole day: parse-free, sort and merge only.
void BM_QueueADayOfInput(benchmark::State& state) {
    std::vector<engine::InputEvent> script = dayOfInput();
    for (auto _ : state) {
        engine::InputSystem in;
        in.pushScript(script);
        benchmark::DoNotOptimize(in.pending());
    }
    state.counters["events"] = double(script.size());
}
BENCHMARK(BM_QueueADayOfInput)->Unit(benchmark::kMillisecond);

}  // namespace
