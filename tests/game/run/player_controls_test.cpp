// The player's own control settings in the run: tilt strength and centre change the tilt
// steering, the left-handed layout mirrors every control button; unusable saved values are
// neutral.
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

TEST(PlayerControls, LeftHandedLayoutMirrorsEveryControlButton) {
    const char* buttons[] = {"oyunsolui", "oyunsagui", "oyungazui", "oyunnos", "oyunkorna"};
    auto centres = [&](int left, int mode) {
        RunFixture f;
        f.h.prefs().setInt("solakmi", left);
        f.start(1, "", mode);
        std::vector<engine::Vec2> out;
        for (const char* b : buttons) out.push_back(f.object(b)->getComponent<engine::RectTransform>()->rect().center());
        out.push_back(f.object("frenbutongizli")->getComponent<engine::RectTransform>()->rect().center());
        float width = f.object("oyungazui")->getComponent<engine::RectTransform>()->canvas()->logicalSize().x;
        out.push_back({width, 0});
        return out;
    };
    for (int mode : {0, 1}) {
        auto right = centres(0, mode), left = centres(1, mode);
        const float width = right.back().x;
        for (size_t i = 0; i + 1 < right.size(); ++i) {
            EXPECT_NEAR(left[i].x, width - right[i].x, 0.01f) << i;
            EXPECT_NEAR(left[i].y, right[i].y, 0.01f) << i;
        }
        EXPECT_GT(left[2].x, 0);
        EXPECT_LT(left[2].x, width / 2);  // gas under the left thumb
    }
}

}  // namespace
