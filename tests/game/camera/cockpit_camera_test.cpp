// The car-carried camera sits just above every one of the eighteen bodies, never inside one.
#include <gtest/gtest.h>

#include "engine/render/render.h"
#include "game/camera/CockpitCamera.h"
#include "support/scene_harness.h"

using namespace engine;

namespace {

// Highest and lowest world y of every mesh drawn under an object.
std::pair<float, float> heightOf(GameObject& root) {
    float lo = 1e9f, hi = -1e9f;
    for (MeshFilter* mf : root.getComponentsInChildren<MeshFilter>()) {
        if (!mf->sharedMesh) continue;
        Mat4 m = mf->transform().localToWorld();
        for (Vec3 p : mf->sharedMesh->positions) {
            float y = m.transformPoint(p).y;
            lo = std::min(lo, y);
            hi = std::max(hi, y);
        }
    }
    return {lo, hi};
}

TEST(CockpitCamera, SitsJustAboveTheRoofOfEveryCar) {
    for (int car = 1; car <= 18; ++car) {
        SceneHarness h;
        h.prefs().setInt("kacinciaraba", car);
        h.load(4);
        h.frame(1);
        GameObject* cam = h.object("kamera3");
        ASSERT_NE(cam, nullptr);
        cam->setActive(true);  // seated when first switched to
        h.frame(1);
        auto* seat = cam->getComponent<camera::CockpitCamera>();
        ASSERT_NE(seat, nullptr);
        EXPECT_TRUE(seat->seated) << "car " << car;
        GameObject* body = h.object("govde");
        ASSERT_NE(body, nullptr);
        auto [lo, hi] = heightOf(*body);
        float y = cam->transform().position().y;
        EXPECT_GT(y, hi + 0.1f) << "car " << car;
        EXPECT_LT(y, hi + 0.4f) << "car " << car;
        EXPECT_GT(hi - lo, 0.8f) << "car " << car << " has a body";
    }
}

}  // namespace
