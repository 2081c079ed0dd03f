// The pool as every level scene builds it: names, tags, lights, and the scene facts the
// controller relies on (cars rest where parked, nothing slows a car on the road, the run's rays
// can see every kind).
#include <gtest/gtest.h>

#include <set>

#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "game/traffic/pool_index.h"
#include "game/traffic/trafikolusturma.h"
#include "scenes/level_scene.h"
#include "support/scene_harness.h"

using engine::Vec3;

namespace {
class LevelPool : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        h.load(GetParam());
        h.frame();
        t = h.find<trafikolusturma>();
        ASSERT_NE(t, nullptr);
    }
    SceneHarness h{11};
    trafikolusturma* t = nullptr;
};
}  // namespace

TEST_P(LevelPool, EighteenNamedTaggedCarsWithFourHiddenEmissiveLightsEach) {
    EXPECT_EQ(h.object("trafikolusturma"), &t->gameObject());
    EXPECT_EQ(t->surucu, h.object("surucu"));
    ASSERT_EQ(t->trafikarabalar.size(), 18u);
    ASSERT_EQ(t->aracisiklari.size(), 72u);
    EXPECT_EQ(h.scene().findAllWithTag("trafikarabalar").size(), 18u);
    std::set<engine::GameObject*> lights;
    for (int i = 0; i < 18; ++i) {
        engine::GameObject* car = t->trafikarabalar[i];
        SCOPED_TRACE(car->name());
        EXPECT_EQ(car->tag(), "trafikarabalar");
        EXPECT_EQ(traffic::poolIndexFromName(car->name()), i);
        EXPECT_NE(t->aracrigidbodyler[i], nullptr);
        EXPECT_GE(car->getComponentsInChildren<engine::MeshRenderer>(true).size(), 4u + 4u);
        for (int l = 0; l < 4; ++l) {
            engine::GameObject* light = t->aracisiklari[4 * i + l];
            lights.insert(light);
            EXPECT_EQ(light->transform().parent(), &car->transform());
            EXPECT_FALSE(light->activeSelf());
            auto* r = light->getComponent<engine::MeshRenderer>();
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->sharedMaterial()->shader, engine::Shader::Emissive);
        }
    }
    EXPECT_EQ(lights.size(), 72u) << "no light object shared";
}

TEST_P(LevelPool, ParkedCarsRestAndSpawnedCarsKeepTheirSpeed) {
    t->cancelInvoke();
    std::vector<Vec3> parked;
    for (int i = 0; i < 18; ++i) parked.push_back(t->aracrigidbodyler[i]->position());
    // One car on the road alone, ahead of the player, in the lane beside it.
    t->drawInt = [n = 0](int lo, int hi) mutable {
        const int values[] = {8, 3, 13};  // the bus, lane 3, 23 m/s
        return values[n++ % 3];
    };
    t->aracolustur();
    ASSERT_EQ(t->aktifarabalar[8], 1);
    h.seconds(6);
    auto* bus = t->aracrigidbodyler[8];
    EXPECT_FLOAT_EQ(bus->velocity().z, 23);
    EXPECT_FLOAT_EQ(bus->position().x, scenes::kLaneX[3]);
    EXPECT_FLOAT_EQ(bus->position().y, parked[8].y);
    for (int i = 0; i < 18; ++i) {
        if (i == 8) continue;
        EXPECT_EQ(t->aracrigidbodyler[i]->position(), parked[i]) << "car " << i;
        EXPECT_EQ(parked[i].x, 5.0f * i);
        EXPECT_EQ(parked[i].z, 0);
    }
}

// Every kind beside the player: the run's near-miss ray 2 m above the player's pivot, cast
// sideways 2 m, finds it; and straight ahead the horn's ray from the player's bumper finds it.
TEST_P(LevelPool, RunRaysSeeEveryKind) {
    t->cancelInvoke();
    auto* player = h.object("surucu")->getComponent<engine::Rigidbody>();
    auto* playerBox = h.object("surucu")->getComponent<engine::BoxCollider>();
    for (int i : {0, 1, 2, 3, 5, 8}) {  // saloon, hatchback, van, estate, lorry, bus
        SCOPED_TRACE(t->trafikarabalar[i]->name());
        auto* body = t->aracrigidbodyler[i];
        auto* box = t->trafikarabalar[i]->getComponent<engine::BoxCollider>();
        Vec3 p = player->position();
        body->teleport({p.x + 1.2f + box->size().x / 2, body->position().y, p.z});
        h.fixedStep();
        p = player->position();
        engine::RaycastHit hit;
        ASSERT_TRUE(engine::Physics::raycast(p + Vec3{0, 2, 0}, {1, 0, 0}, 2, &hit));
        EXPECT_EQ(hit.object, t->trafikarabalar[i]);
        body->teleport({p.x, body->position().y, p.z + 40});
        h.fixedStep();
        p = player->position();
        // The run lifts the horn's ray to the centre height of its box.
        Vec3 bumper{p.x, p.y + playerBox->center().y, p.z + playerBox->size().z / 2 + 1};
        ASSERT_TRUE(engine::Physics::raycast(bumper, {0, 0, 1}, 70, &hit));
        EXPECT_EQ(traffic::poolIndexFromName(hit.object->name()), i);
        body->teleport({5.0f * i, body->position().y, 0});
        body->setVelocity({});
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelPool, ::testing::Values(3, 7));
