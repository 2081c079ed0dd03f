// The garage follow camera and the drag that swings its pivot.
#include <gtest/gtest.h>

#include <cmath>

#include "game/garage/menucamerac.h"
#include "menu_fixture.h"

using namespace garagetest;
using engine::InputEvent;
using engine::Vec3;

namespace {
struct Rig {
    engine::GameObject* target;
    garage::menucamerac* cam;
};
Rig rig(SceneHarness& h, bool followVelocity) {
    engine::Scene& s = h.scene();
    engine::GameObject& t = s.create("target");
    engine::GameObject& c = s.create("camera");
    auto& f = c.addComponent<garage::menucamerac>();
    f.target = &t;
    f.followVelocity = followVelocity;
    return {&t, &f};
}
float heading(const engine::GameObject& o) { return o.transform().eulerAngles().y; }
}  // namespace

TEST(GarageCamera, StandingStillKeepsTheLastTravelDirection) {
    SceneHarness h;
    h.load(0);  // any scene will do; the rig is built by the test
    Rig r = rig(h, true);
    r.cam->follow(1.0f / 60);
    // Travel along +x at 10 m/s for a second: the wanted heading turns towards 90 degrees.
    for (int i = 0; i < 60; ++i) {
        r.target->transform().setPosition(r.target->transform().position() + Vec3{10.0f / 60, 0, 0});
        r.cam->follow(1.0f / 60);
    }
    const float wanted = r.cam->wantedRotationAngle;
    EXPECT_GT(wanted, 80);
    // Creeping at 0.9 m/s and standing still never change it.
    for (int i = 0; i < 120; ++i) {
        r.target->transform().setPosition(r.target->transform().position() + Vec3{0, 0, i < 60 ? 0.9f / 60 : 0});
        r.cam->follow(1.0f / 60);
    }
    EXPECT_FLOAT_EQ(r.cam->wantedRotationAngle, wanted);
    EXPECT_NEAR(heading(r.cam->gameObject()), wanted, 1.0f);  // the camera has turned to it
}

TEST(GarageCamera, WithoutVelocityItSwingsRoundATargetTurningOnTheSpot) {
    SceneHarness h;
    h.load(0);
    Rig r = rig(h, false);
    r.cam->follow(1.0f / 60);
    EXPECT_NEAR(r.cam->transform().position().z, -10, 1e-3f);  // distance behind, along -z
    r.target->transform().setEulerAngles({0, 90, 0});
    r.cam->follow(0.1f);
    // One step of rotationDamping * dt = 0.3 of the way.
    EXPECT_NEAR(heading(r.cam->gameObject()), 27, 0.5f);
    for (int i = 0; i < 120; ++i) r.cam->follow(1.0f / 60);
    EXPECT_NEAR(heading(r.cam->gameObject()), 90, 0.5f);
    const Vec3 p = r.cam->transform().position();
    EXPECT_NEAR(p.x, -10, 0.1f);
    EXPECT_NEAR(p.z, 0, 0.1f);
    // It looks down at a point above the target.
    const Vec3 f = r.cam->transform().forward();
    EXPECT_GT(f.x, 0.8f);
    EXPECT_LT(f.y, 0);
}

TEST(GarageCamera, AFrameOfNoDurationMovesNothingAndBreaksNothing) {
    SceneHarness h;
    h.load(0);
    Rig r = rig(h, true);
    r.cam->follow(1.0f / 60);
    const Vec3 before = r.cam->transform().position();
    r.target->transform().setPosition({3, 0, 0});
    r.cam->follow(0);
    const Vec3 after = r.cam->transform().position();
    for (float v : {after.x, after.y, after.z, r.cam->currentVelocity.x, r.cam->wantedRotationAngle}) EXPECT_TRUE(std::isfinite(v));
    EXPECT_FLOAT_EQ(r.cam->transform().eulerAngles().y, 0);
    EXPECT_NEAR(after.x - before.x, 3, 1e-4f);  // it keeps its place behind the target
    EXPECT_EQ(r.cam->lastPos, (Vec3{3, 0, 0}));
}

TEST(GarageCamera, ADragAcrossTheGarageSwingsThePivotAndTheCameraFollows) {
    SceneHarness h;
    openMenuAfterIntro(h);
    enterGarage(h);
    UIManagerMenu& m = menu(h);
    const float start = m.kameratakip->transform().localEulerAngles().y;
    // A drag over the car (no control there): a quarter of the screen turns 100 degrees.
    h.touch(InputEvent::Type::TouchDown, 3, {640, 300});
    h.frame();
    h.touch(InputEvent::Type::TouchMove, 3, {960, 300});
    h.frame();
    h.touch(InputEvent::Type::TouchUp, 3, {960, 300});
    h.seconds(2);
    const float turned = m.kameratakip->transform().localEulerAngles().y;
    EXPECT_NEAR(std::fmod(turned - start + 360, 360.0f), 100, 1);
    EXPECT_FALSE(m.faryansinmi);  // 135 degrees: seen from the side and back
    auto* cam = h.find<garage::menucamerac>();
    EXPECT_NEAR(cam->transform().eulerAngles().y, turned, 1);
    // A drag that starts on a control does not turn it.
    h.touch(InputEvent::Type::TouchDown, 4, {1200, 360});  // the right arrow
    h.frame();
    h.touch(InputEvent::Type::TouchMove, 4, {700, 360});
    h.frame();
    h.touch(InputEvent::Type::TouchUp, 4, {700, 360});
    h.frame();
    EXPECT_NEAR(m.kameratakip->transform().localEulerAngles().y, turned, 0.01f);
}
