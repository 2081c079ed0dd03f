// Per-level values. Cities map to scenes as city mod 5 + 3, so city 1 drives scene 4.
#include "scenes/level_looks.h"

namespace scenes {
using engine::Color;

namespace {
constexpr Color rgb(int r, int g, int b) { return Color::fromBytes(r, g, b); }

const LevelLook kLooks[5] = {
    // 3: pine forest under snow
    {"snow", SceneryKind::SnowForest, false, rgb(232, 236, 242), rgb(214, 220, 230), rgb(240, 243, 248),
     rgb(196, 198, 204), rgb(46, 92, 70), rgb(30, 70, 54), rgb(92, 66, 48), rgb(170, 60, 50),
     rgb(214, 200, 170), rgb(70, 60, 62), rgb(255, 214, 120), {-0.4f, -0.8f, 0.45f}, rgb(255, 240, 225)},
    // 4: countryside with windmills
    {"countryside", SceneryKind::Countryside, false, rgb(112, 168, 72), rgb(150, 176, 80), rgb(96, 150, 70),
     rgb(206, 196, 168), rgb(74, 140, 58), rgb(52, 112, 48), rgb(110, 78, 52), rgb(236, 228, 210),
     rgb(200, 120, 80), rgb(160, 64, 48), rgb(245, 240, 230), {-0.3f, -1.0f, 0.4f}, rgb(255, 246, 226)},
    // 5: coast with wind turbines
    {"coast", SceneryKind::Coast, true, rgb(196, 200, 120), rgb(226, 212, 160), rgb(118, 160, 96),
     rgb(228, 220, 196), rgb(86, 150, 84), rgb(60, 120, 70), rgb(120, 96, 70), rgb(244, 244, 240),
     rgb(120, 170, 210), rgb(60, 110, 160), rgb(250, 250, 250), {0.35f, -0.9f, 0.3f}, rgb(255, 250, 236)},
    // 6: desert
    {"desert", SceneryKind::Desert, true, rgb(222, 184, 122), rgb(232, 198, 140), rgb(206, 140, 86),
     rgb(236, 214, 170), rgb(92, 140, 72), rgb(70, 118, 60), rgb(130, 96, 60), rgb(226, 196, 150),
     rgb(196, 150, 104), rgb(150, 96, 64), rgb(80, 146, 76), {-0.5f, -0.8f, 0.2f}, rgb(255, 232, 196)},
    // 7: the edge of a city
    {"city", SceneryKind::CityEdge, true, rgb(124, 146, 96), rgb(150, 150, 140), rgb(110, 132, 100),
     rgb(184, 182, 176), rgb(80, 132, 70), rgb(58, 104, 58), rgb(96, 74, 56), rgb(176, 184, 196),
     rgb(120, 132, 150), rgb(72, 78, 92), rgb(255, 210, 110), {-0.25f, -0.9f, 0.5f}, rgb(255, 236, 214)},
};
}  // namespace

const LevelLook& levelLook(int buildIndex) {
    if (buildIndex < 3 || buildIndex > 7) buildIndex = 3;
    return kLooks[buildIndex - 3];
}

}  // namespace scenes
