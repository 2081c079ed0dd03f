// Animator states: tweens over scaled or unscaled time, easing, loops, restarts, activeAtEnd,
// unknown states and the default state.
#include "ui_fixture.h"

using namespace uitest;

namespace {

// One panel carries all the states the tests play. The fixture steps at 60 frames a second, so 15
// frames are 0.25 s.
class AnimatorTest : public UiTest {
protected:
    Animator* anim = nullptr;
    RectTransform* rt = nullptr;
    void SetUp() override {
        build([this](Scene& s) {
            GameObject& root = canvas(s, "canvas");
            GameObject& panel = element(s, "panel", root, {0, 0}, {200, 100});
            rt = panel.getComponent<RectTransform>();
            anim = &panel.addComponent<Animator>();
            AnimState show;
            show.duration = 0.5f;
            show.alphaFrom = 0;
            show.alphaTo = 1;
            show.ease = AnimState::Ease::Linear;
            show.activeAtEnd = true;
            anim->states["panelduzu"] = show;
            // The copy keeps the 0.5 s duration and the linear easing; only the direction, the
            // final active state and the clock differ.
            AnimState hide = show;
            hide.alphaFrom = 1;
            hide.alphaTo = 0;
            hide.activeAtEnd = false;
            hide.unscaledTime = true;
            anim->states["paneltersi"] = hide;
            // No start position is given, so the tween begins wherever the panel is when play() is
            // called.
            AnimState slide;
            slide.duration = 1;
            slide.positionTo = Vec3{100, 0, 0};
            slide.ease = AnimState::Ease::OutCubic;
            anim->states["slide"] = slide;
            AnimState spin;
            spin.duration = 1;
            spin.loop = true;
            spin.scaleFrom = Vec3{1, 1, 1};
            spin.scaleTo = Vec3{3, 3, 1};
            spin.ease = AnimState::Ease::Linear;
            anim->states["pulse"] = spin;
        });
        frame();
    }
};

TEST_F(AnimatorTest, StateTweensAlphaAndEndsActiveAsAsked) {
    anim->play("panelduzu");
    EXPECT_EQ(rt->alpha, 0) << "start values apply at once";
    frame(15);  // 0.25 s
    EXPECT_NEAR(rt->alpha, 0.5f, 1e-3f);
    EXPECT_NEAR(anim->normalizedTime(), 0.5f, 1e-3f);
    EXPECT_TRUE(anim->isPlaying());
    // The state needs 30 frames in all; the 31st makes sure the end is passed despite rounding.
    frame(16);
    EXPECT_EQ(rt->alpha, 1);
    EXPECT_EQ(anim->normalizedTime(), 1);
    EXPECT_FALSE(anim->isPlaying());

    anim->play("paneltersi");
    frame(31);
    // The hiding state deactivates its own object when it finishes, so the next play() has to
    // activate it again at once.
    EXPECT_FALSE(obj("panel").activeSelf());
    anim->play("panelduzu");
    EXPECT_TRUE(obj("panel").activeSelf()) << "a state that ends shown shows its object while it plays";
    EXPECT_EQ(anim->playCount(), 3);
}

TEST_F(AnimatorTest, ScaledStatesStallAtTimeScaleZeroUnscaledOnesRun) {
    Time::setTimeScale(0);
    anim->play("panelduzu");
    frame(15);
    EXPECT_EQ(rt->alpha, 0);
    // Replaces the stalled state and runs on unscaled time: halfway from 1 to 0 after 15 frames,
    // although the time scale is still 0.
    anim->play("paneltersi");
    frame(15);
    EXPECT_NEAR(rt->alpha, 0.5f, 1e-3f);
    // The time scale is global, so it is put back for the tests that follow.
    Time::setTimeScale(1);
}

TEST_F(AnimatorTest, EasingLoopsAndRestarts) {
    anim->play("slide");
    // Out-cubic is 1 - (1 - t)^3, so t = 0.5 gives 1 - 0.125 = 0.875, or 87.5 of the 100 units.
    frame(30);  // half way: out-cubic is at 0.875
    EXPECT_NEAR(obj("panel").transform().localPosition().x, 87.5f, 0.01f);
    anim->play("slide");  // restarts from where the object stands now
    EXPECT_NEAR(obj("panel").transform().localPosition().x, 87.5f, 0.01f);
    frame(60);
    EXPECT_NEAR(obj("panel").transform().localPosition().x, 100, 1e-4f);

    anim->play("pulse");
    // The second pass is at 0.5, so the scale is 1 + (3 - 1) * 0.5 = 2.
    frame(90);  // 1.5 s of a 1 s loop
    EXPECT_NEAR(obj("panel").transform().localScale().x, 2, 1e-3f);
    EXPECT_TRUE(anim->isPlaying());
    // Restarts the state from its beginning and applies the start scale without waiting for a
    // frame.
    anim->playCurrent();
    EXPECT_NEAR(obj("panel").transform().localScale().x, 1, 1e-6f);
}

TEST_F(AnimatorTest, UnknownStateKeepsTheCurrentOne) {
    anim->play("slide");
    anim->play("nosuchstate");
    EXPECT_EQ(anim->currentState(), "slide");
    // The request is recorded and counted even though no such state exists; only the current state
    // is left alone.
    EXPECT_EQ(anim->lastPlayed(), "nosuchstate");
    EXPECT_EQ(anim->playCount(), 2);
}

TEST_F(UiTest, DefaultStatePlaysAtStart) {
    Scene& s = build([](Scene& s) {
        GameObject& root = canvas(s, "canvas");
        GameObject& g = element(s, "banner", root, {0, 0}, {10, 10});
        Animator& a = g.addComponent<Animator>();
        AnimState st;
        st.duration = 0.1f;
        st.alphaTo = 0.25f;
        a.states["idle"] = st;
        a.defaultState = "idle";
    });
    // Ten frames are about 0.17 s, past the 0.1 s duration, so this also checks that the final
    // alpha holds after the state ends.
    frame(10);
    EXPECT_EQ(s.find("banner")->getComponent<Animator>()->currentState(), "idle");
    EXPECT_NEAR(s.find("banner")->getComponent<RectTransform>()->alpha, 0.25f, 1e-6f);
}

}  // namespace
