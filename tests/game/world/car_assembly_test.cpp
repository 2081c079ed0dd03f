// The chosen car built from the saved car number and colour on the level's generic car.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "assets/cars/cars.h"
#include "engine/audio/audio.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/resources/resources.h"
#include "game/world/surucuaracayarlama.h"
#include "support/scene_harness.h"

using namespace engine;
using world::surucuaracayarlama;

namespace {
// One play of level 4 with a given save. The car and colour keys are written before the load, and
// one frame then runs before any check. A zero leaves its key unset instead of storing 0, so
// Built(3, 0) is a save with a car and no colour. The pointers handed out belong to h's scene and
// are good only as long as the Built lives.
struct Built {
    SceneHarness h;
    explicit Built(int car = 0, int colour = 0) {
        if (car) h.prefs().setInt("kacinciaraba", car);
        if (colour) h.prefs().setInt("arabarengi", colour);
        h.load(4);
        h.frame(1);
    }
    surucuaracayarlama& a() { return *h.find<surucuaracayarlama>(); }
    GameObject& car() { return *h.object("surucu"); }
    // The path is relative to the "surucu" object. A path that leads nowhere gives null, so a test
    // can assert on a part before using it.
    GameObject* part(const std::string& path) {
        Transform* t = car().transform().find(path);
        return t ? &t->gameObject() : nullptr;
    }
    // k runs from 0 to 5 and makes three left and right pairs: 0 and 1, 2 and 3, 4 and 5. They
    // hang under the same mount that receives the chosen body.
    GameObject* accessory(int k) { return part("carbodyyekseni/carbodysagasola/carbodyonearkaya/govde/digerobje" + std::to_string(k)); }
    // Looks the body up by tag, so the answer is clear only while one object in the scene carries
    // that tag. The first test checks that count.
    Color paint() { return h.scene().findWithTag("oyundakiarabalar")->getComponent<MeshRenderer>()->sharedMaterial()->color(); }
};
void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
}  // namespace

TEST(CarAssembly, NoSavedKeysBuildsCarOneWhiteWithItsRow) {
    Built b;
    EXPECT_EQ(b.a().kacinciaraba, 1);
    EXPECT_EQ(b.paint(), (Color{1, 1, 1, 1}));
    auto* box = b.car().getComponent<BoxCollider>();
    expectNear(box->size(), {1.68f, 0.75f, 4.23f});
    expectNear(box->center(), {0, 0.54f, 0.15f});
    // Car 1's front wheels stand unevenly: left at 1.18, right at 1.641.
    expectNear(b.part("lastik0")->transform().localPosition(), {0.69f, 0.351f, 1.641f});
    // The wheels mirror each other in x but not in z, where they stand 0.461 apart.
    expectNear(b.part("lastik3")->transform().localPosition(), {-0.69f, 0.351f, 1.18f});
    ASSERT_NE(b.a().koyulanaraba, nullptr);
    EXPECT_EQ(b.a().koyulanaraba->name(), "araba1");
    GameObject* mount = b.part("carbodyyekseni/carbodysagasola/carbodyonearkaya/govde");
    ASSERT_NE(mount, nullptr);
    // The body must be a child of the mount, which makes the offset checked next relative to the
    // mount and not to the car's root.
    EXPECT_EQ(b.a().koyulanaraba->transform().parent(), &mount->transform());
    expectNear(b.a().koyulanaraba->transform().localPosition(), {0, 0.09f, 0});
    EXPECT_EQ(b.h.scene().findAllWithTag("oyundakiarabalar").size(), 1u);
    EXPECT_TRUE(b.part("enginesound")->getComponent<AudioSource>()->isPlaying());
}

// Without an audio device a level plays its sounds by their clocks alone: a second of driving
// synthesises none of them.
TEST(CarAssembly, AHeadlessLevelPlaysItsSoundsWithoutSynthesisingAny) {
    Built b;
    b.h.frame(60);
    int sources = 0;
    for (AudioSource* s : b.h.scene().findComponents<AudioSource>()) {
        // A source without a clip has nothing to synthesise and is not counted.
        if (!s->clip) continue;
        ++sources;
        EXPECT_FALSE(s->clip->synthesised()) << s->clip->name;
    }
    // Keeps the loop above from passing on a level that has no sounds at all.
    EXPECT_GE(sources, 6);
    EXPECT_TRUE(b.part("enginesound")->getComponent<AudioSource>()->isPlaying());
}

TEST(CarAssembly, OnlyCarOneHasUnevenFrontWheelsAndOnlyCarFourteenIsLow) {
    for (int n = 1; n <= 18; ++n) {
        const world::CarRow* row = world::carRow(n);
        ASSERT_NE(row, nullptr);
        // Comparing the inequality with n == 1 tests both directions: car 1's front pair must
        // differ, and the pair of every other car must match.
        EXPECT_EQ(row->wheels[0][1] != row->wheels[3][1], n == 1) << "car " << n;
        // The usual height is 0.75. Car 14's box is 0.6 high around 0.42, so it spans 0.12 to
        // 0.72, while car 1's spans 0.165 to 0.915.
        EXPECT_EQ(row->boxSize.y < 0.75f, n == 14) << "car " << n;
    }
    EXPECT_FLOAT_EQ(world::carRow(14)->boxCenter.y, 0.42f);
    EXPECT_FLOAT_EQ(world::carRow(14)->boxSize.y, 0.6f);
    // Rows exist for 1 to 18. The numbers just outside both ends give null, not a neighbouring
    // row.
    EXPECT_EQ(world::carRow(0), nullptr);
    EXPECT_EQ(world::carRow(19), nullptr);
}

TEST(CarAssembly, MainCameraMovesForCarsFourteenAndFifteenOnly) {
    // 13 and 16 are the neighbours on each side, so a range that is one too wide fails here.
    for (int n : {13, 14, 15, 16}) {
        Built b(n);
        GameObject* cam = b.h.scene().findWithTag("MainCamera");
        ASSERT_NE(cam, nullptr);
        const bool moved = n == 14 || n == 15;
        const Vec3 p = cam->transform().localPosition();
        // The position is compared exactly, since it is assigned from this constant. The angles
        // below are allowed a small error.
        EXPECT_EQ(p == surucuaracayarlama::kSpecialCameraPos, moved) << "car " << n;
        if (moved) {
            const Vec3 e = cam->transform().localEulerAngles();
            EXPECT_NEAR(e.x, 19.76f, 1e-3f);
            EXPECT_NEAR(e.y, 0, 1e-3f);
            EXPECT_NEAR(e.z, 0, 1e-3f);
        }
    }
}

TEST(CarAssembly, CarsFourteenToSixteenSwitchOffTheFirstAccessoryPair) {
    // Car 13 is the ordinary case; 14 and 16 are the two ends of the special range.
    for (int n : {13, 14, 16}) {
        Built b(n);
        const world::CarRow& row = *world::carRow(n);
        const bool special = n != 13;
        EXPECT_EQ(b.accessory(0)->activeSelf(), !special);
        EXPECT_EQ(b.accessory(1)->activeSelf(), !special);
        // The row stores one position per pair, and the partner is the same point with x negated.
        // On an ordinary car the first pair shares the low position, so accessory 1 is expected
        // exactly where accessory 3 is.
        const Vec3 low = row.lowPair, high = row.highPair;
        expectNear(b.accessory(2)->transform().localPosition(), low);
        expectNear(b.accessory(3)->transform().localPosition(), {-low.x, low.y, low.z});
        expectNear(b.accessory(4)->transform().localPosition(), high);
        expectNear(b.accessory(5)->transform().localPosition(), {-high.x, high.y, high.z});
        if (!special) expectNear(b.accessory(1)->transform().localPosition(), {-low.x, low.y, low.z});
        expectNear(b.car().getComponent<BoxCollider>()->size(), row.boxSize);
    }
}

TEST(CarAssembly, PaintFollowsTheLevelPaletteForCarsUpToThirteen) {
    const Color modelWhite{1, 1, 1, 1};
    // Colours 1 to 9 are the palette. Colour 0 reaches the level as an unset key, because Built
    // does not write zeros, while 10 is stored and lies past the end.
    struct Case { int car, colour; Color expect; };
    const Case cases[] = {
        {3, 5, Color::fromBytes(240, 0, 0)},
        {3, 2, Color{0, 0, 0, 1}},                 // pure black in the level
        {13, 9, Color::fromBytes(197, 130, 12)},
        {3, 0, modelWhite},                        // no such colour: left as modelled
        {3, 10, modelWhite},
    };
    for (const Case& c : cases) {
        Built b(c.car, c.colour);
        EXPECT_EQ(b.paint(), c.expect) << "car " << c.car << " colour " << c.colour;
    }
}

TEST(CarAssembly, CarsFourteenToEighteenKeepTheirOwnColour) {
    for (int n = 14; n <= 18; ++n) {
        // A separate scene supplies the untouched prefab, so its colour is read before any level
        // code could have painted it.
        SceneHarness ref;
        ref.load(2);
        GameObject* model = Resources::instantiate(assets::carPrefabName(n), ref.scene());
        ASSERT_NE(model, nullptr);
        Color own = model->transform().find("kaporta")->gameObject().getComponent<MeshRenderer>()->sharedMaterial()->color();
        // Colour 5 is saved on purpose: it paints car 3 with (240, 0, 0), and here it must have no
        // effect. The second check below rules out a model that is that red already, for which the
        // first would prove nothing.
        Built b(n, 5);
        EXPECT_EQ(b.paint(), own) << "car " << n;
        EXPECT_NE(b.paint(), Color::fromBytes(240, 0, 0));
    }
}

TEST(CarAssembly, EveryBodyModelHasOnePaintableBodyWithItsColourProperties) {
    SceneHarness h;
    h.load(2);
    for (int n = 1; n <= 18; ++n) {
        GameObject* model = Resources::instantiate(assets::carPrefabName(n), h.scene());
        ASSERT_NE(model, nullptr) << n;
        int tagged = 0;
        for (auto* r : model->getComponentsInChildren<MeshRenderer>(true)) {
            if (r->gameObject().tag() != "oyundakiarabalar") continue;
            ++tagged;
            auto m = r->sharedMaterial();
            EXPECT_TRUE(m->hasColor("_Color") && m->hasColor("_SpecColor") && m->hasColor("_ReflectColor")) << n;
            // The body, once mounted at its offset, spans the collider's length.
            Mesh& mesh = *r->gameObject().getComponent<MeshFilter>()->sharedMesh;
            const world::CarRow& row = *world::carRow(n);
            // The collider's ends are its centre plus and minus half its length. With car 1's box,
            // 0.15 and 4.23, they are -1.965 at the tail and 2.265 at the nose. The nose is
            // allowed twice the error of the tail.
            EXPECT_NEAR(mesh.boundsMin().z + row.bodyOffset.z, row.boxCenter.z - row.boxSize.z / 2, 0.05f) << n;
            EXPECT_NEAR(mesh.boundsMax().z + row.bodyOffset.z, row.boxCenter.z + row.boxSize.z / 2, 0.1f) << n;
        }
        EXPECT_EQ(tagged, 1) << n;
        h.scene().destroy(*model);
    }
}

// The rear lamps are faces just behind the tail: seen from the garage's three-quarter view any
// part of them above or beside the body's tail end stands in the air.
TEST(CarAssembly, TailLampsStayWithinTheBodysTailEnd) {
    SceneHarness h;
    h.load(2);
    for (int n = 1; n <= 18; ++n) {
        GameObject* model = Resources::instantiate(assets::carPrefabName(n), h.scene());
        ASSERT_NE(model, nullptr) << n;
        // The pointer returned is a temporary, but the model's MeshFilter holds the mesh too. The
        // references taken below therefore stay good until the model is destroyed at the end of
        // the loop.
        auto mesh = [&](const char* part) { return model->transform().find(part)->gameObject().getComponent<MeshFilter>()->sharedMesh; };
        const Mesh& body = *mesh("kaporta");
        const Mesh& lamps = *mesh("arkafarlar");
        const float tail = body.boundsMin().z;
        // The outline of the tail end comes only from vertices within 0.01 of the rearmost one. A
        // higher roof or wider flanks further forward must not raise these limits.
        float top = -1e9f, side = 0;
        for (const Vec3& p : body.positions)
            if (p.z < tail + 0.01f) top = std::max(top, p.y), side = std::max(side, std::abs(p.x));
        // An empty lamp mesh would pass the loop below without a single check.
        ASSERT_GT(lamps.vertexCount(), 0u) << n;
        for (const Vec3& p : lamps.positions) {
            EXPECT_LE(p.y, top) << "car " << n;
            EXPECT_LE(std::abs(p.x), side) << "car " << n;
            EXPECT_LT(p.z, tail) << "car " << n;
        }
        h.scene().destroy(*model);
    }
}
