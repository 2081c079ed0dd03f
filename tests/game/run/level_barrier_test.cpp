// The level's own barrier is a collider the near-miss rays meet: closing in on it at speed
// counts one near miss, and no more while the car stays beside it.
#include "run_fixture.h"

#include <algorithm>
#include <cmath>

#include "engine/render/render.h"

TEST(LevelBarrier, HuggingTheRealBarrierCountsOneNearMiss) {
    RunFixture f;
    f.start(1);
    f.h.press("oyungazui");
    auto cruise = [&](float x, int frames) {
        f.vt->rb->teleport({x, f.vt->rb->position().y, f.vt->rb->position().z});
        for (int i = 0; i < frames; ++i) {
            f.setVelocity({0, 0, 50});  // 180 km/h straight ahead
            f.h.frame(1);
        }
    };
    cruise(294.0f, 10);  // the left ray reaches x = 292: clear of the barrier's face at 290.75
    EXPECT_EQ(f.vt->hitname, "empty");
    cruise(292.6f, 120);  // within 2 m of the barrier for two seconds
    EXPECT_EQ(f.vt->hitname, "yanduvar");
    EXPECT_EQ(f.vt->toplamcombosayisi, 1);
}

// Full tilt either way, on a new save's car and on the fastest car with every upgrade, gas
// held, with traffic: the car ends against the barrier it steers into, never past it (it used
// to cross a barrier between two physics steps), and a tilt a script sends past what an
// accelerometer reports is held to that range.
TEST(LevelBarrier, FullTiltStaysBetweenTheBarriers) {
    struct Case { int car; float g; };
    for (Case c : {Case{0, 1.0f}, Case{0, -1.0f}, Case{18, 1.0f}, Case{18, -1.0f}, Case{18, 1e20f}}) {
        SCOPED_TRACE(testing::Message() << "car " << c.car << " tilt " << c.g);
        SceneHarness h(20261223);
        if (c.car) {
            h.prefs().setInt("kacinciaraba", c.car);
            h.prefs().setString("kacincikademe" + std::to_string(c.car - 1), "666");
        }
        h.load(4);
        h.frame(1);
        auto* vt = h.find<velocitytest>();
        h.press("oyungazui");
        h.tilt(c.g);
        for (int s = 0; s < 20; ++s) {
            h.seconds(1);
            float x = vt->rb->position().x;
            ASSERT_GT(x, 290.5f) << "after " << s + 1 << " s";
            ASSERT_LT(x, 305.25f) << "after " << s + 1 << " s";
            ASSERT_TRUE(std::isfinite(vt->speed));
        }
    }
}

namespace {
// Faces toward the road of the rails drawn in a level's road model, at the top of the rail and
// at its foot (world x): the left rail's largest x, the right rail's smallest.
struct DrawnFaces { float leftTop = -1e9f, leftFoot = -1e9f, rightTop = 1e9f, rightFoot = 1e9f; };
DrawnFaces drawnFaces(SceneHarness& h) {
    engine::GameObject* seg = h.object("yol0");
    engine::Transform* model = seg->transform().find("yolmodel");
    const auto& mesh = *model->gameObject().getComponent<engine::MeshFilter>()->sharedMesh;
    const float centre = 297.875f;
    DrawnFaces d;
    for (const engine::Vec3& p : mesh.positions) {
        const engine::Vec3 w = model->transformPoint(p);
        if (w.y < 0.2f) continue;  // road, markings and verge lie lower
        const bool top = w.y > 0.8f;
        if (w.x < centre) (top ? d.leftTop : d.leftFoot) = std::max(top ? d.leftTop : d.leftFoot, w.x);
        else (top ? d.rightTop : d.rightFoot) = std::min(top ? d.rightTop : d.rightFoot, w.x);
    }
    return d;
}
}  // namespace

// Steered hard into either barrier, the car stops with its side on the rail's drawn face, top
// and foot, at the same distance from its lane on both sides, in every level.
TEST(LevelBarrier, BothBarriersStopTheCarAtTheirDrawnFaceAlike) {
    for (int level = 3; level <= 7; ++level) {
        float gapToLane[2];
        for (int side = 0; side < 2; ++side) {
            SceneHarness h;
            h.prefs().setInt("kacinciaraba", 1);
            h.prefs().setInt("kontrolsensor", 0);
            h.load(level);
            h.scene().findIncludingInactive("trafikolusturma")->setActive(false);
            h.frame(1);
            auto* vt = h.find<velocitytest>();
            h.press("oyungazui");
            h.seconds(3);
            h.press(side == 0 ? "oyunsolui" : "oyunsagui");
            h.seconds(3);
            const float half = vt->gameObject().getComponent<engine::BoxCollider>()->size().x * 0.5f;
            const float x = vt->rb->position().x;
            const DrawnFaces d = drawnFaces(h);
            const float carSide = side == 0 ? x - half : x + half;
            const float top = side == 0 ? d.leftTop : d.rightTop, foot = side == 0 ? d.leftFoot : d.rightFoot;
            EXPECT_NEAR(carSide, top, 0.03f) << "level " << level << " side " << side << ": top of the rail";
            EXPECT_NEAR(carSide, foot, 0.03f) << "level " << level << " side " << side << ": foot of the rail";
            gapToLane[side] = std::abs(x - (side == 0 ? 293.0f : 302.75f));
        }
        EXPECT_NEAR(gapToLane[0], gapToLane[1], 0.01f) << "level " << level;
    }
}
