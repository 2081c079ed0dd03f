// Nitro over time and its gauge: a full store burns in the same game time at every frame rate,
// it burns (and boosts the view) only while it pushes, the gauge's fill follows the store, glows
// while it burns and dims while the gas overrides it, and it goes with the button when spent.
#include "game/run/nosgostergesi.h"
#include "run_fixture.h"

using namespace engine;

TEST(Nitro, AFullStoreBurnsInTheSameGameTimeAtEveryFrameRate) {
    // 100 / 0.3 = 333.3: the store goes below zero in the 334th 1/60 s of burning.
    const double expected = 334 / 60.0;
    for (double fps : {30.0, 60.0, 100.0, 144.0, 240.0}) {
        SCOPED_TRACE(testing::Message() << fps << " fps");
        RunFixture f;
        f.start(1);
        f.h.press("oyunnos");
        f.h.frame(1);  // the press lands at the start of this frame
        ASSERT_TRUE(f.vt->nosbasmak);
        const double dt = 1 / fps;
        double burning = 1 / 60.0;
        while (!f.vt->nosbittimi && burning < 20) {
            f.h.engine().frame(dt);
            burning += dt;
        }
        EXPECT_TRUE(f.vt->nosbittimi);
        EXPECT_NEAR(burning, expected, dt + 1 / 60.0);
    }
}

TEST(NitroGauge, BurnsAndGlowsOnlyWhileNitroPushesAndDimsWhileGasIsHeld) {
    RunFixture f;
    f.start(1);
    auto* gauge = f.h.find<nosgostergesi>();
    ASSERT_NE(gauge, nullptr);
    Image* fill = gauge->dolgu;
    ASSERT_NE(fill, nullptr);
    const Color own = fill->color;
    EXPECT_FLOAT_EQ(fill->fillAmount, 1);
    Camera* cam = f.vt->kameralar[0]->getComponentInChildren<Camera>(true);
    struct Step { bool gas; int frames; bool burns; } steps[] = {{false, 60, true}, {true, 90, false}, {false, 100, true}};
    f.h.press("oyunnos");
    for (const Step& s : steps) {
        if (s.gas) f.h.press("oyungazui");
        else f.h.release("oyungazui");
        f.h.frame(1);
        const float before = f.vt->nosmiktar;
        const float fovBefore = cam->fieldOfView;
        f.h.frame(s.frames);
        SCOPED_TRACE(testing::Message() << "gas " << s.gas << " nosmiktar " << f.vt->nosmiktar);
        if (s.burns) {
            EXPECT_NEAR(before - f.vt->nosmiktar, 0.3f * float(s.frames), 0.01f);
            EXPECT_GT(cam->fieldOfView, fovBefore);  // the boost widens the view
        } else {
            EXPECT_EQ(f.vt->nosmiktar, before);     // the gas pushes: nitro waits
            EXPECT_LT(cam->fieldOfView, fovBefore);  // and the view eases back
        }
        EXPECT_EQ(gauge->yaniyor, s.burns);
        EXPECT_NEAR(fill->fillAmount, f.vt->nosmiktar / 100, 1e-4f);
        EXPECT_EQ(gauge->soluk, s.gas);
        EXPECT_NEAR(fill->color.a, s.gas ? nosgostergesi::kDimmedAlpha : 1.0f, 1e-6f);
        EXPECT_NEAR(fill->color.g, s.burns ? gauge->yanmarengi.g : own.g, 1e-6f);
    }
    f.h.frame(200);  // 400 frames of burning in all: the store is spent
    EXPECT_TRUE(f.vt->nosbittimi);
    EXPECT_FALSE(gauge->gameObject().activeInHierarchy());
    EXPECT_FALSE(f.object("nosbutton")->activeSelf());
}
