// A small traffic scene: the real pool (models, bodies, lights) and its controller around a
// stand-in player car with the run's collision box, standing still at the start of lane 2.
// The controller's repeating calls are cancelled after start-up unless a test keeps them, and
// every random draw comes from a script the test writes, so each test names the draws it
// relies on instead of hunting for a seed.
#pragma once
#include <gtest/gtest.h>

#include <deque>

#include "engine/physics/physics.h"
#include "game/traffic/trafikolusturma.h"
#include "scenes/level_scene.h"
#include "scenes/level_traffic.h"
#include "support/scene_harness.h"

namespace traffic_test {

using engine::Vec3;
inline constexpr int kFixtureScene = 40;  // outside the game's build indices
inline const auto& kLane = scenes::kLaneX;
// The stand-in player: car 1's collision box, pivot on the road.
inline constexpr Vec3 kPlayerBoxCenter{0, 0.54f, 0};
inline constexpr Vec3 kPlayerBoxSize{1.68f, 0.75f, 4.23f};
inline constexpr float kPlayerMass = 3500;

inline void buildFixture(engine::Scene& s) {
    engine::GameObject& player = s.create("surucu");
    player.transform().setLocalPosition({kLane[2], scenes::kRoadY, 0});
    auto& body = player.addComponent<engine::Rigidbody>();
    body.mass = kPlayerMass;
    body.useGravity = false;
    body.friction = 0;
    body.drag = 0;
    body.constraints = engine::FreezePositionY | engine::FreezeRotation;
    auto& box = player.addComponent<engine::BoxCollider>();
    box.setCenter(kPlayerBoxCenter);
    box.setSize(kPlayerBoxSize);
    engine::GameObject& obj = s.create("trafikolusturma");
    scenes::buildTrafficPool(s, &player, obj.addComponent<trafikolusturma>());
}

class TrafficFixture : public ::testing::Test {
protected:
    // keepSchedule: leave the five repeating calls running.
    void build(bool keepSchedule = false) {
        h.engine().scenes().registerScene(kFixtureScene, "trafficfixture", buildFixture);
        h.load(kFixtureScene);
        t = h.find<trafikolusturma>();
        player = h.object("surucu")->getComponent<engine::Rigidbody>();
        t->drawInt = [this](int lo, int hi) {
            draws.push_back({lo, hi});
            if (script.empty()) {
                ADD_FAILURE() << "unscripted draw " << lo << ".." << hi;
                return lo;
            }
            int v = script.front();
            script.pop_front();
            EXPECT_TRUE(v >= lo && v <= hi) << v << " outside " << lo << ".." << hi;
            return v;
        };
        h.frame();  // awake and start
        if (!keepSchedule) t->cancelInvoke();
    }
    void SetUp() override { build(); }

    engine::Rigidbody& body(int i) { return *t->aracrigidbodyler[i]; }
    Vec3 pos(int i) { return body(i).position(); }
    Vec3 vel(int i) { return body(i).velocity(); }
    bool light(int index) { return t->aracisiklari[index]->activeSelf(); }
    float len(int i) { return t->length(i); }
    // Car i moved to (x, its height, z) with forward speed vz; its state is left alone.
    void put(int i, float x, float z, float vz = 0) {
        body(i).teleport({x, pos(i).y, z});
        body(i).setVelocity({0, 0, vz});
    }
    // Car i put on the road through a real spawn attempt, then moved to (x, z) at speed vz
    // (a whole number 10..39). Lifts the cap so set-ups can hold any number of cars.
    void spawn(int i, float x, float z, int vz = 20) {
        t->maxarac = trafikolusturma::kPool;
        script.insert(script.end(), {i, 0, vz - 10});
        t->aracolustur();
        ASSERT_EQ(t->aktifarabalar[i], 1) << "spawn of car " << i << " was withdrawn";
        put(i, x, z, static_cast<float>(vz));
    }
    void playerSpeed(float vz) { player->setVelocity({0, 0, vz}); }

    SceneHarness h{7};
    trafikolusturma* t = nullptr;
    engine::Rigidbody* player = nullptr;
    std::deque<int> script;                       // values the next draws return, in order
    std::vector<std::pair<int, int>> draws;       // ranges of the draws made so far
};

}  // namespace traffic_test
