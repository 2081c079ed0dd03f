// One 60 Hz frame of a level scene with the player at 250 km/h and the road full: all eighteen
// pool cars active ahead of the player. Compare with BM_PhysicsFloorEngine (same count of boxes
// and line tests through the engine) for the traffic's share of a frame.
//
//   BM_TrafficFrameFull   the whole level frame (run, road, traffic) with 18 active cars
//   BM_TrafficUpdateFull  the traffic controller's per-frame update alone, same state
//   BM_TrafficUpdateFullBoxesOnly  the same with the scenery's mesh colliders switched off
//   BM_TrafficFrameFullExtraStatics/N  BM_TrafficFrameFull with N more static boxes beside the
//                  road (props a level might add): what static objects cost a frame that never
//                  moves them. Compare with BM_TrafficFrameFull in the same interleaved run.
//
// The road is kept full by set-up, not by spawning: at 69 m/s the player would leave cars
// drawn at 10..39 m/s behind within seconds, so the eighteen cars drive at the player's speed,
// spaced 40 m apart in each lane (no car sees another within its 20 m look-ahead, so every car
// makes all three of its line tests each frame). The level is rebuilt every 30 s of game time,
// off the clock, so the run never reaches its end. The player's speed is set before every
// frame with the gas held, so its drive and drag run as in play. A build's first frames after
// the set-up are off the clock too: what they do once (the line-test index built around the
// added statics and teleported cars, Bullet moving new proxies into its tree of static ones two
// steps after they came) is a level load's cost, not a frame's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "engine/physics/physics.h"
#include "game/traffic/trafikolusturma.h"
#include "scenes/level_scene.h"
#include "support/scene_harness.h"

namespace {

constexpr float kPlayerSpeed = 250.0f / 3.6f;  // m/s
constexpr int kFramesPerBuild = 30 * 60;
constexpr int kSettleFrames = 6;  // four physics steps and more

struct FullRoad {
    SceneHarness h{3};
    int extraStatics = 0;
    trafikolusturma* t = nullptr;
    engine::Rigidbody* player = nullptr;
    int frames = 0;

    void build() {
        h.load(3);
        h.release("oyungazui");  // the press of the previous build ends first
        h.press("oyungazui");    // with gas held the run drives; it only creeps without
        h.frame();
        addStatics();
        t = h.find<trafikolusturma>();
        player = h.object("surucu")->getComponent<engine::Rigidbody>();
        player->setVelocity({0, 0, kPlayerSpeed});
        float zp = player->position().z;
        for (int i = 0; i < trafikolusturma::kPool; ++i) {
            engine::Rigidbody* b = t->aracrigidbodyler[i];
            b->teleport({scenes::kLaneX[i % 4], b->position().y, zp + 30 + 40.0f * (i / 4) + 9.0f * (i % 4)});
            b->setVelocity({0, 0, kPlayerSpeed});
            t->aktifarabalar[i] = 1;
        }
        t->kacarabaaktif = trafikolusturma::kPool;
        for (int i = 0; i < kSettleFrames; ++i) drive();
        frames = 0;
    }
    void drive() {
        player->setVelocity({0, 0, kPlayerSpeed});
        h.frame();
    }
    // Boxes of 2 m in rows 12 to 30 m either side of the road's centre, spread over the 2.1 km
    // the player covers between two builds: out of reach of every line test of the traffic
    // and the player, so they change no result and cost only what a static object costs.
    void addStatics() {
        for (int i = 0; i < extraStatics; ++i) {
            float side = i % 2 ? 1.0f : -1.0f;
            float x = side * (12.0f + 6.0f * float((i / 2) % 4));
            float z = 2400.0f * float(i / 8) / float(std::max(1, extraStatics / 8));
            engine::GameObject& o = h.scene().create("kutu" + std::to_string(i));
            o.transform().setPosition({x, 1, z});
            o.addComponent<engine::BoxCollider>().setSize({2, 2, 2});
        }
    }
    void keepGoing(benchmark::State& state) {
        if (++frames < kFramesPerBuild) return;
        state.PauseTiming();
        build();
        state.ResumeTiming();
    }
};

// Frames of the full road with `extraStatics` more static boxes beside it.
void runFullFrames(benchmark::State& state, int extraStatics) {
    FullRoad road;
    road.extraStatics = extraStatics;
    road.build();
    for (auto _ : state) {
        road.drive();
        road.keepGoing(state);
    }
    state.counters["active"] = road.t->kacarabaaktif;
}

void BM_TrafficFrameFull(benchmark::State& state) { runFullFrames(state, 0); }
BENCHMARK(BM_TrafficFrameFull);

void BM_TrafficFrameFullExtraStatics(benchmark::State& state) { runFullFrames(state, int(state.range(0))); }
BENCHMARK(BM_TrafficFrameFullExtraStatics)->Arg(400);

void BM_TrafficUpdateFull(benchmark::State& state) {
    FullRoad road;
    road.build();
    for (auto _ : state) road.t->update();
    state.counters["active"] = road.t->kacarabaaktif;
}
BENCHMARK(BM_TrafficUpdateFull);

// The same update with the level's mesh colliders (merged scenery) switched off: the share of
// the line tests spent walking scenery triangles.
void BM_TrafficUpdateFullBoxesOnly(benchmark::State& state) {
    FullRoad road;
    road.build();
    for (auto* c : road.h.scene().findComponents<engine::MeshCollider>()) c->setEnabled(false);
    road.h.fixedStep();
    for (auto _ : state) road.t->update();
    state.counters["active"] = road.t->kacarabaaktif;
}
BENCHMARK(BM_TrafficUpdateFullBoxesOnly);

}  // namespace
