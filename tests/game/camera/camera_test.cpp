// The drag-turned camera rig and the camera smoothing back to the world axes.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/input.h"
#include "engine/ui/ui.h"
#include "game/camera/CarCamera.h"
#include "game/camera/kameratakipc.h"
#include "game/run/velocitytest.h"
#include "support/scene_harness.h"

using namespace engine;
using camera::kameratakipc;
using Phase = InputEvent::Type;

namespace {
// Level scene 4 after one frame, so its components have started before a test looks at them.
// touch() runs a frame after the event, so a down and the move that follows it are handled in
// separate frames, in the order sent.
struct Level {
    SceneHarness h;
    Level() {
        h.load(4);
        h.frame(1);
    }
    GameObject& rig() { return *h.object("kameratakip"); }
    float yaw() { return rig().transform().localEulerAngles().y; }
    Vec2 gas() { return *uiSystem(h.scene()).elementCenter("oyungazui"); }
    void touch(Phase p, int id, Vec2 at) {
        h.touch(p, id, at);
        h.frame(1);
    }
};
}  // namespace

TEST(CameraDrag, HalfAScreenLeftTurnsTheRigMinus200Degrees) {
    Level l;
    // The full width of 1280 px is worth 400 degrees, so 320 px to the left is -100. Euler angles
    // read back between 0 and 360, which makes -100 show as 260 and -200 as 160.
    l.touch(Phase::TouchDown, 0, {900, 300});
    l.touch(Phase::TouchMove, 0, {580, 300});
    EXPECT_NEAR(l.yaw(), 260, 1e-3f);  // -100 so far
    l.touch(Phase::TouchMove, 0, {260, 300});
    EXPECT_NEAR(l.yaw(), 160, 1e-3f);  // -200
    l.touch(Phase::TouchUp, 0, {260, 300});
    // The next drag starts from where the last one left the rig, its yaw truncated to degrees.
    const float start = l.yaw();
    l.touch(Phase::TouchDown, 0, {100, 300});
    l.touch(Phase::TouchMove, 0, {164, 300});
    // 64 px to the right is 64 / 1280 * 400 = 20 degrees. The start is truncated here too, because
    // a rig left at 159.9999 by rounding begins the next drag at 159.
    EXPECT_NEAR(l.yaw(), std::trunc(start) + 20, 1e-3f);
}

// A touch far off any screen (a hand-written input line) turns the rig a finite way and keeps
// the start position an int can hold.
TEST(CameraDrag, ATouchFarOffTheScreenKeepsTheRigFinite) {
    for (float x : {1e30f, -1e30f, 3e9f}) {
        Level l;
        l.touch(Phase::TouchDown, 0, {x, 300});
        l.touch(Phase::TouchMove, 0, {0, 300});
        EXPECT_TRUE(std::isfinite(l.yaw())) << x;
        EXPECT_LE(std::abs(l.h.find<kameratakipc>()->kamerailkdokunmax), 1000000) << x;
    }
}

TEST(CameraDrag, ADragStartingOnAButtonDoesNotTurnTheRig) {
    Level l;
    const Vec2 g = l.gas();
    l.touch(Phase::TouchDown, 0, g);
    // On empty screen this move would be worth -93.75 degrees, so a yaw of 0 shows the whole drag
    // was refused because of where it began.
    l.touch(Phase::TouchMove, 0, {g.x - 300, g.y});
    EXPECT_NEAR(l.yaw(), 0, 1e-3f);
    EXPECT_TRUE(l.h.find<kameratakipc>()->guiyebasildimi);
}

TEST(CameraDrag, AHeldButtonBlocksASecondFingerUntilATouchEnds) {
    Level l;
    const Vec2 g = l.gas();
    l.touch(Phase::TouchDown, 0, g);
    l.touch(Phase::TouchDown, 1, {400, 300});
    l.touch(Phase::TouchMove, 1, {528, 300});
    EXPECT_NEAR(l.yaw(), 0, 1e-3f);
    l.touch(Phase::TouchUp, 0, g);
    // The turn counts from finger 1's own touch-down at 400, although its first move was ignored.
    // Counted from 528 it would be 20 degrees.
    l.touch(Phase::TouchMove, 1, {592, 300});
    EXPECT_NEAR(l.yaw(), 60, 1e-3f);  // (592 - 400) / 1280 * 400
}

// Gas held the desktop way (a key, a scripted press) is no finger on the screen: a drag on
// the empty sky above the road still swings the camera, while the car drives on.
TEST(CameraDrag, ADragOnEmptySkyTurnsTheRigWhileGasIsHeldByKeyOrPress) {
    struct Case { const char* how; } cases[] = {{"key"}, {"press"}, {"nothing"}};
    for (const Case& c : cases) {
        Level l;
        if (std::string(c.how) == "key") l.h.key("Up", true);
        if (std::string(c.how) == "press") l.h.press("oyungazui");
        l.h.frame(1);
        const Vec2 sky{640, 230};
        // Without this check a control lying over the point would block the drag, and the failure
        // would look like one caused by the held gas.
        ASSERT_EQ(uiSystem(l.h.scene()).hitTest(sky), nullptr) << "something covers the sky";
        l.touch(Phase::TouchDown, 3, sky);
        l.touch(Phase::TouchMove, 3, {sky.x + 320, sky.y});
        EXPECT_NEAR(l.yaw(), 100, 1e-3f) << c.how;  // a quarter screen: 400 / 4 degrees
        EXPECT_FALSE(l.h.find<kameratakipc>()->guiyebasildimi) << c.how;
        // Read while the finger is still down: the drag has not released the gas, and in the
        // "nothing" case it has not pressed it either.
        EXPECT_EQ(l.h.find<velocitytest>()->hizdugmesi, std::string(c.how) != "nothing") << c.how;
    }
}

TEST(CameraDrag, PitchAndRollComeFromTheComponentsOwnObject) {
    SceneHarness h;
    h.load(2);
    GameObject& rig = h.scene().create("rig");
    rig.transform().setLocalEulerAngles({0, 0, 0});
    GameObject& holder = h.scene().create("holder");
    holder.transform().setLocalEulerAngles({12, 0, 5});
    // The component sits on one object and turns another. The rig starts at zero, so 12 and 5 can
    // only come from the holder, while the yaw comes from the drag.
    holder.addComponent<kameratakipc>().kameratakip = &rig;
    h.touch(Phase::TouchDown, 0, {100, 100});
    h.frame(1);
    h.touch(Phase::TouchMove, 0, {420, 100});
    h.frame(1);
    const Vec3 e = rig.transform().localEulerAngles();
    EXPECT_NEAR(e.x, 12, 1e-3f);
    EXPECT_NEAR(e.y, 100, 1e-3f);
    EXPECT_NEAR(e.z, 5, 1e-3f);
}

TEST(CarCamera, TurnsBackTowardTheWorldAxesAndSnapsOnALongFrame) {
    SceneHarness h;
    h.load(2);
    GameObject& car = h.scene().create("car");
    GameObject& cam = h.scene().create("cam", &car.transform());
    cam.addComponent<Camera>();
    auto& cc = cam.addComponent<camera::CarCamera>();
    car.transform().setLocalRotation(Quat::euler(5, 40, 10));  // the car leans and turns
    h.frame(1);
    EXPECT_EQ(cc.cam, cam.getComponent<Camera>());
    auto angle = [&] {
        Quat q = cam.transform().rotation();
        // The angle between the camera's world rotation and no rotation at all. abs() is needed
        // because q and -q are the same rotation, and min() keeps a w rounded above 1 from making
        // acos return NaN.
        return 2 * std::acos(std::min(1.0f, std::abs(q.w))) * kRad2Deg;
    };
    const float first = angle();
    float last = first;
    EXPECT_GT(first, 10);
    for (int f = 0; f < 30; ++f) {
        h.frame(1);
        EXPECT_LT(angle(), last);
        last = angle();
    }
    EXPECT_LT(last, first * 0.5f);  // blend factor 2/60 per frame: about a third left after 30
    car.transform().setLocalRotation(Quat::euler(0, 90, 0));
    // Half a second gives a blend factor of 2 * 0.5 = 1, so the camera drops the car's new 90
    // degrees within this single frame.
    h.engine().frame(0.5);
    EXPECT_NEAR(angle(), 0, 1e-2f);
    const Vec3 f = cam.transform().forward();
    EXPECT_NEAR(f.z, 1, 1e-4f);
}
