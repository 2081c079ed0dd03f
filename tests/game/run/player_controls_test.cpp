// The player's own control settings in the run: tilt strength and centre change the tilt
// steering, the left-handed layout mirrors the control buttons' places (keeping the arrows'
// order and meaning); unusable saved values are neutral.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/ui/ui.h"
#include "run_fixture.h"

namespace {

TEST(PlayerControls, TiltStrengthAndCentreScaleAndShiftTheTiltSteering) {
    struct Case {
        std::optional<float> sensitivity, centre;
        float target;  // m/s a tilt of 0.1 g steers toward, car 1 (tilt statistic 0.1)
    } cases[] = {
        {std::nullopt, std::nullopt, 4}, {2.0f, std::nullopt, 8}, {7.0f, std::nullopt, 8},  // held at the slider's end
        {0.5f, std::nullopt, 2},         {std::nullopt, 0.1f, 0},  {0.5f, -0.1f, 4},
        {std::nullopt, 0.95f, 4},  // a centre that would leave no tilt to steer with is not taken
    };
    for (const Case& c : cases) {
        RunFixture f;
        if (c.sensitivity) f.h.prefs().setFloat("egimhassasiyeti", *c.sensitivity);
        if (c.centre) f.h.prefs().setFloat("egimmerkezi", *c.centre);
        f.start(1, "", 1);
        f.h.tilt(0.1f);
        f.h.seconds(0.4);  // 20 steps of lerp 0.2 toward the target
        EXPECT_NEAR(f.vt->yanalhiz, c.target * (1 - std::pow(0.8f, 20)), 0.3f)
            << c.sensitivity.value_or(-1) << " " << c.centre.value_or(-1);
    }
}

// Positions mirror, meanings stay: every button stands where its mirror image was, except that
// the steering pair keeps its reading order (the left arrow left of the right arrow) and each
// arrow still steers its own way.
TEST(PlayerControls, LeftHandedLayoutMirrorsPositionsAndKeepsTheArrowsMeanings) {
    const char* buttons[] = {"oyunsolui", "oyunsagui", "oyungazui", "oyunnos", "oyunkorna", "frenbutongizli"};
    constexpr size_t kLeftArrow = 0, kRightArrow = 1, kGas = 2;
    struct Layout { std::vector<engine::Vec2> centres; float width; };
    auto layout = [&](int left, int mode) {
        RunFixture f;
        f.h.prefs().setInt("solakmi", left);
        f.start(1, "", mode);
        Layout out;
        for (const char* b : buttons) out.centres.push_back(f.object(b)->getComponent<engine::RectTransform>()->rect().center());
        out.width = f.object("oyungazui")->getComponent<engine::RectTransform>()->canvas()->logicalSize().x;
        return out;
    };
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode ? "tilt" : "buttons");
        const Layout right = layout(0, mode), left = layout(1, mode);
        const float width = right.width;
        for (size_t i = 0; i < right.centres.size(); ++i) {
            // The arrows trade their mirrored places; everything else takes its own.
            const size_t mirrorOf = i == kLeftArrow ? kRightArrow : i == kRightArrow ? kLeftArrow : i;
            EXPECT_NEAR(left.centres[i].x, width - right.centres[mirrorOf].x, 0.01f) << buttons[i];
            EXPECT_NEAR(left.centres[i].y, right.centres[mirrorOf].y, 0.01f) << buttons[i];
        }
        EXPECT_LT(left.centres[kLeftArrow].x, left.centres[kRightArrow].x);
        EXPECT_GT(left.centres[kLeftArrow].x, width / 2);  // the arrows under the right thumb
        EXPECT_LT(left.centres[kGas].x, width / 2);        // gas under the left thumb
    }
    // Each arrow still steers its own way: held, the left one steers left, the right one right.
    for (const char* arrow : {"oyunsolui", "oyunsagui"}) {
        RunFixture f;
        f.h.prefs().setInt("solakmi", 1);
        f.start(1, "", 0);
        f.h.press(arrow);
        f.h.seconds(0.15);
        const bool leftArrow = std::string(arrow) == "oyunsolui";
        EXPECT_EQ(f.vt->solabasmak, leftArrow) << arrow;
        EXPECT_EQ(f.vt->sagabasmak, !leftArrow) << arrow;
        EXPECT_TRUE(leftArrow ? f.vt->yanalhiz < -1 : f.vt->yanalhiz > 1) << arrow << " " << f.vt->yanalhiz;
    }
}

}  // namespace
