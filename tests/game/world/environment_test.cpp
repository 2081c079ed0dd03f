// Road recycling, the alternating sky look, tree materials and the quality level.
#include <gtest/gtest.h>

#include "engine/physics/physics.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render.h"
#include "engine/resources/resources.h"
#include "game/world/agacrenderquene.h"
#include "game/world/bolumayarlama.h"
#include "game/world/yololusturma.h"
#include "support/scene_harness.h"

using namespace engine;
using world::yololusturma;

namespace {
// Twenty bare segments at their cycle-0 places and a car, in an otherwise empty scene.
struct Road {
    // No test on this struct runs a frame after the set-up, so segments move only when a test
    // calls yolabak itself.
    SceneHarness h;
    yololusturma* yol = nullptr;
    GameObject* car = nullptr;
    Road() {
        h.load(2);
        Scene& s = h.scene();
        car = &s.create("car");
        yol = &s.create("yololusturma").addComponent<yololusturma>();
        for (int j = 0; j < 20; ++j) {
            GameObject& seg = s.create("yol" + std::to_string(j));
            // The segments are 216 m apart, so the last one starts at 19 * 216 = 4104 and the row
            // ends at 4320, exactly where segment 0 goes next.
            seg.transform().setPosition({200, 0, 216.0f * j});
            yol->yollar[size_t(j)] = &seg;
        }
        yol->araba = car;
    }
    void carAt(float z) { car->transform().setPosition({299.5f, 0, z}); }
    float segZ(int j) { return yol->yollar[size_t(j)]->transform().position().z; }
};
}  // namespace

TEST(RoadRecycling, MovesSegmentZeroOnlyOnceTheCarIsBeyond236) {
    Road r;
    // 236 is one segment length plus 20, so the car is 20 m past the end of segment 0. The
    // comparison is strict: at exactly 236 nothing moves and the counter stays at 1.
    r.carAt(236);
    r.yol->yolabak();
    EXPECT_EQ(r.segZ(0), 0);
    EXPECT_EQ(r.yol->kacinciyol, 1);
    r.carAt(236.05f);
    r.yol->yolabak();
    // A segment moves forward by the whole row, 20 * 216 = 4320, and keeps its x. The counter runs
    // one ahead of the index: 1 means segment 0 is next, 2 means segment 1.
    EXPECT_EQ(r.segZ(0), 4320);
    EXPECT_EQ(r.yol->yollar[0]->transform().position().x, 200);
    EXPECT_EQ(r.yol->kacinciyol, 2);
    // One segment per call, however far ahead the car is.
    r.carAt(3000);
    r.yol->yolabak();
    // 216 + 4320 = 4536. Segment 2 stays at 432 although the car is far past it, because it has to
    // wait for the next call.
    EXPECT_EQ(r.segZ(1), 4536);
    EXPECT_EQ(r.segZ(2), 432);
}

TEST(RoadRecycling, AFullCycleWrapsTheCounterAndRaisesTheThreshold) {
    Road r;
    // Far enough ahead for each of the twenty calls to move a segment, so the loop makes exactly
    // one full cycle.
    r.carAt(5000);
    for (int k = 0; k < 20; ++k) r.yol->yolabak();
    EXPECT_EQ(r.yol->kacinciyol, 1);
    EXPECT_EQ(r.yol->yolkackere, 4320);
    for (int j = 0; j < 20; ++j) EXPECT_EQ(r.segZ(j), 4320 + 216 * j) << j;
    // The second cycle's limit for segment 0 is 236 + 4320 = 4556, again strict. Just beyond it
    // the segment moves a second time, to 2 * 4320 = 8640.
    r.carAt(4556);
    r.yol->yolabak();
    EXPECT_EQ(r.segZ(0), 4320);
    r.carAt(4556.5f);
    r.yol->yolabak();
    EXPECT_EQ(r.segZ(0), 8640);
}

TEST(RoadRecycling, RunsEveryTwoSecondsAfterOneInTheLevel) {
    SceneHarness h;
    h.load(5);
    h.frame(1);
    auto* yol = h.find<yololusturma>();
    ASSERT_NE(yol, nullptr);
    ASSERT_NE(yol->araba, nullptr);
    EXPECT_TRUE(yol->isInvoking("yolabak"));
    // The level's segments stand at their cycle-0 places with their surface and barriers.
    for (int j = 0; j < 20; ++j) {
        GameObject* seg = yol->yollar[size_t(j)];
        ASSERT_NE(seg, nullptr);
        EXPECT_EQ(seg->transform().position(), (Vec3{200, 0, 216.0f * j}));
        int walls = 0;
        for (Transform* c : seg->transform().children()) walls += c->gameObject().name() == "yanduvar";
        EXPECT_EQ(walls, 2);
    }
    Rigidbody* body = yol->araba->getComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    // Places the car past segment 0's limit of 236 before the first scheduled call.
    body->teleport({299.5f, 0, 300});
    // Long enough for the call at one second but not for the next one two seconds later, so only a
    // single move can have happened.
    h.seconds(1.1);
    EXPECT_EQ(yol->yollar[0]->transform().position().z, 4320);
}

TEST(LevelLook, AlternatesFromThreeThroughTheSavedKey) {
    // One harness serves all three loads, so the key saved by one load is what the next one reads.
    // With no key at first, the looks run 3, 4, 3.
    SceneHarness h;
    const struct { int look; const char* sky; Color fog; } expected[] = {
        {3, "skybox4", Color::fromBytes(176, 154, 130)},
        {4, "skybox5", Color::fromBytes(220, 204, 196)},
        {3, "skybox4", Color::fromBytes(176, 154, 130)},
    };
    for (const auto& e : expected) {
        h.load(3);
        h.frame(1);
        EXPECT_EQ(h.prefs().getInt("kacinciskybox"), e.look);
        RenderSettings& rs = RenderSettings::of(h.scene());
        ASSERT_NE(rs.skybox, nullptr);
        EXPECT_EQ(rs.skybox->name, e.sky);
        EXPECT_EQ(rs.skybox->shader, Shader::Sky);
        EXPECT_TRUE(rs.skybox->hasColor("_SkyTop") && rs.skybox->hasColor("_SunColor"));
        EXPECT_TRUE(rs.fog);
        EXPECT_EQ(rs.fogColor, e.fog);
        EXPECT_EQ(rs.fogStart, 75);
        EXPECT_EQ(rs.fogEnd, 150);
    }
}

TEST(LevelLook, AnyStoredValueOtherThanThreeGivesLookThree) {
    // A stored 4 is the normal way back to look 3, while 0 and 7 stand for values the level never
    // saves.
    for (int stored : {4, 0, 7}) {
        SceneHarness h;
        h.prefs().setInt("kacinciskybox", stored);
        h.load(6);
        // No frame has run yet, so the look must already be chosen and saved during the load.
        EXPECT_EQ(h.find<world::bolumayarlama>()->kacinciskybox, 3) << stored;
        EXPECT_EQ(h.prefs().getInt("kacinciskybox"), 3);
        EXPECT_FLOAT_EQ(RenderSettings::of(h.scene()).ambientLight.r, 168 / 255.0f);
    }
}

TEST(TreeMaterials, OnlyTheFirstTwoReturnToTheShaderQueue) {
    SceneHarness h;
    h.load(2);
    // A list of one checks that a missing second material is tolerated, and a list of three checks
    // that the third is left alone.
    for (size_t n : {1u, 3u}) {
        auto& q = h.scene().create("agac").addComponent<world::agacrenderquene>();
        for (size_t k = 0; k < n; ++k) {
            q.agacmaterials.push_back(std::make_shared<Material>("t"));
            // The materials are added before the first frame and start away from -1, so a reset
            // shows and an untouched material can be told apart.
            q.agacmaterials.back()->renderQueue = 2450;
        }
        h.frame(1);
        EXPECT_EQ(q.agacmaterials[0]->renderQueue, -1);
        if (n == 3) {
            EXPECT_EQ(q.agacmaterials[1]->renderQueue, -1);
            EXPECT_EQ(q.agacmaterials[2]->renderQueue, 2450);
        }
    }
}

// A level draws at the saved graphics choice; with none saved it keeps the engine's level.
TEST(Quality, ALevelAppliesTheSavedGraphicsChoice) {
    struct Case { int saved; int before; int after; };  // saved -1: no key
    // Where a choice is saved, the level before is the opposite of the one expected, so a load
    // that did nothing would fail. Without a key both levels must survive. A saved 7 gives level
    // 1, as a saved 1 does.
    for (Case c : {Case{-1, 0, 0}, Case{-1, 1, 1}, Case{0, 1, 0}, Case{1, 0, 1}, Case{7, 0, 1}}) {
        SceneHarness h;
        if (c.saved >= 0) h.prefs().setInt("goruntukalitesiiyimi", c.saved);
        QualitySettings::setLevel(c.before);
        h.load(5);
        h.frame(1);
        EXPECT_EQ(QualitySettings::level(), c.after) << "saved " << c.saved << ", level before " << c.before;
    }
    // The quality level is static and outlives the harness, so it is put back to 1 for the tests
    // that follow.
    QualitySettings::setLevel(1);
}

TEST(Quality, TheSplashSelectsQualityOneAndALevelKeepsTheChosenLevel) {
    SceneHarness h;
    // Starts from 0 so that the splash's change to 1 is visible.
    QualitySettings::setLevel(0);
    h.load(0);
    h.frame(1);
    EXPECT_EQ(QualitySettings::level(), 1);
    // Set directly and not saved as a preference, so level 7 finds no key and must leave the 0 in
    // place.
    QualitySettings::setLevel(0);  // the player picks fast graphics
    h.load(7);
    h.frame(1);
    EXPECT_EQ(QualitySettings::level(), 0);
    QualitySettings::setLevel(1);
}
