// The car-carried cameras sit outside every one of the eighteen bodies: the roof camera over the
// back half of the roof, high enough to see the roof ahead of it, the nose camera just ahead of
// the front bumper.
#include <gtest/gtest.h>

#include "engine/render/render.h"
#include "game/camera/BodyCamera.h"
#include "support/scene_harness.h"

using namespace engine;

namespace {

// World bounds of every mesh drawn under an object.
std::pair<Vec3, Vec3> boundsOf(GameObject& root) {
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (MeshFilter* mf : root.getComponentsInChildren<MeshFilter>()) {
        if (!mf->sharedMesh) continue;
        Mat4 m = mf->transform().localToWorld();
        for (Vec3 p : mf->sharedMesh->positions) {
            Vec3 w = m.transformPoint(p);
            lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
            hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
        }
    }
    return {lo, hi};
}

TEST(BodyCamera, RoofAndNoseCamerasSitOutsideEveryBody) {
    for (int car = 1; car <= 18; ++car) {
        SceneHarness h;
        h.prefs().setInt("kacinciaraba", car);
        h.load(4);
        h.frame(1);
        GameObject* nose = h.object("kamera2");
        GameObject* roof = h.object("kamera3");
        ASSERT_TRUE(nose && roof);
        nose->setActive(true);  // each is seated when first switched to
        roof->setActive(true);
        h.frame(1);
        ASSERT_TRUE(nose->getComponent<camera::BodyCamera>()->seated) << "car " << car;
        ASSERT_TRUE(roof->getComponent<camera::BodyCamera>()->seated) << "car " << car;
        auto [lo, hi] = boundsOf(*h.object("govde"));
        EXPECT_GT(hi.y - lo.y, 0.8f) << "car " << car << " has a body";
        float roofY = roof->transform().position().y;
        EXPECT_GT(roofY, hi.y + 0.4f) << "car " << car;
        EXPECT_LT(roofY, hi.y + 0.8f) << "car " << car;
        const float roofZ = roof->transform().position().z;
        EXPECT_LT(roofZ, (lo.z + hi.z) * 0.5f) << "car " << car << ": behind the middle, the roof in view";
        EXPECT_GT(roofZ, lo.z) << "car " << car;
        Vec3 n = nose->transform().position();
        EXPECT_GT(n.z, hi.z) << "car " << car;
        EXPECT_LT(n.z, hi.z + 0.5f) << "car " << car;
        EXPECT_GT(n.y, lo.y) << "car " << car;
    }
}

}  // namespace
