// The nitro gauge over the nitro button: its fill follows the nitro store as it burns, it dims
// while gas is held (nitro adds nothing then), and it goes with the button when nitro runs out.
#include "game/run/nosgostergesi.h"
#include "run_fixture.h"

using namespace engine;

TEST(NitroGauge, FollowsTheNitroStoreAndDimsWhileGasIsHeld) {
    RunFixture f;
    f.start(1);
    auto* gauge = f.h.find<nosgostergesi>();
    ASSERT_NE(gauge, nullptr);
    Image* fill = gauge->dolgu;
    ASSERT_NE(fill, nullptr);
    EXPECT_FLOAT_EQ(fill->fillAmount, 1);
    struct Step { bool gas; int frames; } steps[] = {{false, 60}, {true, 40}, {false, 100}};
    f.h.press("oyunnos");
    for (const Step& s : steps) {
        if (s.gas) f.h.press("oyungazui");
        else f.h.release("oyungazui");
        f.h.frame(s.frames);
        SCOPED_TRACE(testing::Message() << "gas " << s.gas << " nosmiktar " << f.vt->nosmiktar);
        EXPECT_LT(f.vt->nosmiktar, 100);
        EXPECT_NEAR(fill->fillAmount, f.vt->nosmiktar / 100, 1e-4f);
        EXPECT_EQ(gauge->soluk, s.gas);
        EXPECT_NEAR(fill->color.a, s.gas ? nosgostergesi::kDimmedAlpha : 1.0f, 1e-6f);
    }
    f.h.frame(200);  // 400 frames of nitro in all: the store is spent
    EXPECT_TRUE(f.vt->nosbittimi);
    EXPECT_FALSE(gauge->gameObject().activeInHierarchy());
    EXPECT_FALSE(f.object("nosbutton")->activeSelf());
}
