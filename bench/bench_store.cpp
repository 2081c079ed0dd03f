// The preferences store: one committed write to a file store in /tmp (WAL, synchronous=FULL, so
// each write is an fsync), a read, and the in-memory store for comparison.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/prefs/prefs.h"

namespace {

struct TempStore {
    std::string dir;
    std::unique_ptr<engine::PrefsStore> store;
    TempStore() {
        char tmpl[] = "/tmp/nearmiss-bench-XXXXXX";
        dir = ::mkdtemp(tmpl);
        store = engine::openPrefsFile(dir + "/prefs.db");
    }
    ~TempStore() {
        store.reset();
        std::filesystem::remove_all(dir);
    }
};

void BM_StoreWriteFile(benchmark::State& state) {
    TempStore t;
    int i = 0;
    for (auto _ : state) {
        t.store->setInt("money", ++i);
        // The log grows by a page a write; fold it as scene changes would, outside the timing.
        if (i % 500 == 0) {
            state.PauseTiming();
            t.store->checkpoint();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_StoreWriteFile)->Unit(benchmark::kMicrosecond);

void BM_StoreReadFile(benchmark::State& state) {
    TempStore t;
    t.store->setString("hangiarabalaracik", "110000000000000000");
    for (auto _ : state) benchmark::DoNotOptimize(t.store->getString("hangiarabalaracik"));
}
BENCHMARK(BM_StoreReadFile)->Unit(benchmark::kMicrosecond);

void BM_StoreWriteMemory(benchmark::State& state) {
    auto s = engine::openPrefsMemory();
    int i = 0;
    for (auto _ : state) s->setInt("money", ++i);
}
BENCHMARK(BM_StoreWriteMemory)->Unit(benchmark::kMicrosecond);

void BM_StoreCheckpoint(benchmark::State& state) {
    TempStore t;
    for (auto _ : state) {
        state.PauseTiming();
        for (int k = 0; k < 50; ++k) t.store->setInt("k" + std::to_string(k), k);  // a scene's writes
        state.ResumeTiming();
        t.store->checkpoint();
    }
}
BENCHMARK(BM_StoreCheckpoint)->Unit(benchmark::kMicrosecond)->Iterations(20);

}  // namespace
