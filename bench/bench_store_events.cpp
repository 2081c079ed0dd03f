// The store's commits per game event, on a file store in /tmp (WAL, synchronous=FULL: each
// commit is an fsync), beside the event's time. The "commits" counter is the store's own count
// (SQLite's commit hook) per event; every event here should show 1.
//
//   BM_EventMenuStart     the menu scene's creation and first frame (a cut-off run paid too)
//   BM_EventCarPurchase   car 3 bought in the garage
//   BM_EventColour        a paid colour bought
//   BM_EventUpgrade       one power step bought
//   BM_EventInAppMoney    a money pack delivered by the store, with its granted mark
//   BM_EventSpin          the lucky wheel's press (its prize saved with it)
//   BM_EventRunEnd        a crash (a new top speed); the results' waiting money and the count's
//                         payment are counted beside it as results_commits and payment_commits
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/prefs/prefs.h"
#include "game/garage/menudatabase.h"
#include "game/menu/UIManagerMenu.h"
#include "game/run/run_end_fixture.h"
#include "game/save/save_formats.h"
#include "support/scene_harness.h"

namespace {

// A harness whose store is a real file, removed with its folder afterwards.
struct FileHarness {
    std::string dir;
    SceneHarness h{7};
    FileHarness() {
        char tmpl[] = "/tmp/nearmiss-bench-events-XXXXXX";
        dir = ::mkdtemp(tmpl);
        h.engine().service<engine::PrefsService>().store = engine::openPrefsFile(dir + "/prefs.db");
    }
    ~FileHarness() { std::filesystem::remove_all(dir); }
    engine::PrefsStore& prefs() { return h.prefs(); }
    // The launch's services object, then the menu settled, as a player reaches the garage.
    UIManagerMenu& openMenu() {
        h.load(0);
        h.frame();
        h.purchasing().finishInitialization();
        prefs().setInt("starttobeginmi", 2);
        prefs().setInt("money", 1000000);
        prefs().setInt("kacinciharitaacik", 40);
        h.load(2);
        h.frame();
        h.seconds(0.5);
        return *h.find<UIManagerMenu>();
    }
};

// Runs `event` once per iteration with `reset` outside the timing; counts the commits of the
// events only.
template <class Reset, class Event>
void measure(benchmark::State& state, FileHarness& f, Reset&& reset, Event&& event) {
    uint64_t commits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        reset();
        f.prefs().checkpoint();
        const uint64_t before = f.prefs().commits();
        state.ResumeTiming();
        event();
        state.PauseTiming();
        commits += f.prefs().commits() - before;
        state.ResumeTiming();
    }
    state.counters["commits"] = benchmark::Counter(double(commits), benchmark::Counter::kAvgIterations);
}

void BM_EventMenuStart(benchmark::State& state) {
    FileHarness f;
    f.openMenu();
    measure(state, f, [&] { f.prefs().setInt("bekleyenpara", 300); }, [&] {
        f.h.load(2);
        f.h.frame();
    });
}
BENCHMARK(BM_EventMenuStart)->Unit(benchmark::kMillisecond);

void BM_EventCarPurchase(benchmark::State& state) {
    FileHarness f;
    UIManagerMenu& m = f.openMenu();
    measure(state, f,
            [&] {
                f.prefs().setInt("money", 1000000);
                m.money = 1000000;
                UIManagerMenu::hangiarabalaracik[2] = 0;
                UIManagerMenu::hangiaraba = 3;
            },
            [&] { m.buybutton(); });
}
BENCHMARK(BM_EventCarPurchase)->Unit(benchmark::kMillisecond);

void BM_EventColour(benchmark::State& state) {
    FileHarness f;
    UIManagerMenu& m = f.openMenu();
    measure(state, f,
            [&] {
                UIManagerMenu::hangiaraba = 1;
                m.aracrenkleriacikolanlar[save::Red] = 0;
                m.money = 1000000;
            },
            [&] { m.kirmizirenk(); });
}
BENCHMARK(BM_EventColour)->Unit(benchmark::kMillisecond);

void BM_EventUpgrade(benchmark::State& state) {
    FileHarness f;
    UIManagerMenu& m = f.openMenu();
    garage::menudatabase& db = *f.h.find<garage::menudatabase>();
    const std::string firstCar = db.kayitlidegerler[0];
    measure(state, f,
            [&] {
                db.hangiaraba = 0;
                db.kayitlidegerler[0] = firstCar;
                m.money = 1000000;
            },
            [&] { db.powerbutton(); });
}
BENCHMARK(BM_EventUpgrade)->Unit(benchmark::kMillisecond);

void BM_EventInAppMoney(benchmark::State& state) {
    FileHarness f;
    UIManagerMenu& m = f.openMenu();
    int n = 0;
    std::string id;
    measure(state, f,
            [&] {
                id = "bench-" + std::to_string(++n);
                m.buyProduct("50.000gold");
            },
            [&] { f.h.purchasing().deliver(id, "50.000gold"); });
}
BENCHMARK(BM_EventInAppMoney)->Unit(benchmark::kMillisecond);

void BM_EventSpin(benchmark::State& state) {
    FileHarness f;
    f.openMenu();
    measure(state, f,
            [&] {
                // A menu with the wheel due: the last spin more than six hours back.
                f.prefs().setString("eskisistemsaati", "03:30:00");
                f.prefs().setString("eskisistemtarihi", "12/23/2026");
                f.h.load(2);
                f.h.frame();
                f.h.find<UIManagerMenu>()->sayim();
            },
            [&] { f.h.find<UIManagerMenu>()->zarbutton(); });
}
BENCHMARK(BM_EventSpin)->Unit(benchmark::kMillisecond);

void BM_EventRunEnd(benchmark::State& state) {
    RunEnd r;
    char tmpl[] = "/tmp/nearmiss-bench-events-XXXXXX";
    const std::string dir = ::mkdtemp(tmpl);
    r.h.engine().service<engine::PrefsService>().store = engine::openPrefsFile(dir + "/prefs.db");
    uint64_t ends = 0, results = 0, payments = 0;
    for (auto _ : state) {
        state.PauseTiming();
        r.start();
        r.vt->topspeeddegistimi = true;
        r.vt->topspeedyeni = 250;
        r.standAt(2000);
        r.h.prefs().checkpoint();
        uint64_t before = r.h.prefs().commits();
        state.ResumeTiming();
        r.crash();
        state.PauseTiming();
        ends += r.h.prefs().commits() - before;
        before = r.h.prefs().commits();
        for (int i = 0; i < 10 * 60 && r.h.prefs().getInt("bekleyenpara") == 0; ++i) r.h.frame();
        results += r.h.prefs().commits() - before;
        before = r.h.prefs().commits();
        r.untilCountUpEnds();
        payments += r.h.prefs().commits() - before;
        state.ResumeTiming();
    }
    using C = benchmark::Counter;
    state.counters["commits"] = C(double(ends), C::kAvgIterations);
    state.counters["results_commits"] = C(double(results), C::kAvgIterations);
    state.counters["payment_commits"] = C(double(payments), C::kAvgIterations);
    r.h.engine().service<engine::PrefsService>().store.reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_EventRunEnd)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
