// One 60 Hz frame of a level scene with the player's car driving, through SceneHarness.
// Compare with BM_PhysicsFloorEngine for the run's share of a frame.
//
//   BM_RunFrameCruise     empty road, gas held at 200 km/h in top gear: drive, gearbox,
//                         both near-miss rays every frame, lean, sound, HUD texts
//   BM_RunFrameNearMiss   the same with a row of static boxes beside the car, so the rays hit
//                         and combos open and close
//   BM_RunFrameTraffic    the whole level as played: traffic on, gas held
//
// The car's speed is reset before every frame so it stays in the same regime however long the
// benchmark runs; the level is rebuilt off the clock every 30 s of game time.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/physics/physics.h"
#include "game/run/velocitytest.h"
#include "support/scene_harness.h"

namespace {

constexpr float kCruise = 200.0f / 3.6f;  // m/s
constexpr int kFramesPerBuild = 30 * 60;

struct Drive {
    SceneHarness h{5};
    velocitytest* vt = nullptr;
    bool traffic = false;
    bool boxes = false;
    int frames = 0;

    void build() {
        h.prefs().setInt("kacinciaraba", 1);
        h.prefs().setInt("kontrolsensor", 0);
        h.load(4);
        if (!traffic) h.object("trafikolusturma")->setActive(false);
        h.frame();
        vt = h.find<velocitytest>();
        vt->hizdugmesipress(true);  // the button's own path; a press would stay held across rebuilds
        vt->rb->setVelocity({0, 0, kCruise});
        vt->speed = kCruise * 3.6f;
        vt->kacincivites = 6;
        vt->kullanilanforce = vt->gearratios[5] * 5000;
        if (boxes)
            for (int i = 0; i < 400; ++i) {
                engine::GameObject& b = h.scene().create("trafik" + std::string(i % 2 ? "01" : "02") + "box");
                b.transform().setPosition({i % 2 ? 297.0f : 302.0f, 1.5f, 20.0f + 8.0f * i});
                b.addComponent<engine::BoxCollider>().setSize({1.6f, 3, 4});
            }
        frames = 0;
    }
    void frame(benchmark::State& state) {
        if (!traffic) {
            engine::Vec3 v = vt->rb->velocity();
            vt->rb->setVelocity({v.x, v.y, kCruise});
            vt->speed = kCruise * 3.6f;
        }
        h.frame();
        if (++frames < kFramesPerBuild) return;
        state.PauseTiming();
        build();
        state.ResumeTiming();
    }
};

void runFrames(benchmark::State& state, bool traffic, bool boxes) {
    Drive d;
    d.traffic = traffic;
    d.boxes = boxes;
    d.build();
    for (auto _ : state) d.frame(state);
    state.counters["speed_kmh"] = d.vt->speed;
    state.counters["near_misses"] = d.vt->toplamcombosayisi;
}

void BM_RunFrameCruise(benchmark::State& state) { runFrames(state, false, false); }
BENCHMARK(BM_RunFrameCruise)->Unit(benchmark::kMicrosecond);

void BM_RunFrameNearMiss(benchmark::State& state) { runFrames(state, false, true); }
BENCHMARK(BM_RunFrameNearMiss)->Unit(benchmark::kMicrosecond);

void BM_RunFrameTraffic(benchmark::State& state) { runFrames(state, true, false); }
BENCHMARK(BM_RunFrameTraffic)->Unit(benchmark::kMicrosecond);

}  // namespace
