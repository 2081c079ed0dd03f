// Per-level values. Cities map to scenes as city mod 5 + 3, so city 1 drives scene 4.
#include "scenes/level_looks.h"

namespace scenes {
using engine::Color;

namespace {
constexpr Color rgb(int r, int g, int b) { return Color::fromBytes(r, g, b); }

// Ground colours are chosen for the lit result: ambient and sun together brighten a flat face by
// about half again, so the base colours sit darker than the grass, sand and snow they show.
const LevelLook kLooks[5] = {
    // 3: pine forest under snow, in a cold low light
    {"snow", SceneryKind::SnowForest, false, rgb(206, 212, 224), rgb(190, 198, 212), rgb(220, 226, 236),
     rgb(178, 182, 192), rgb(46, 92, 70), rgb(30, 70, 54), rgb(92, 66, 48), rgb(170, 60, 50),
     rgb(214, 200, 170), rgb(70, 60, 62), rgb(255, 214, 120), {-0.5f, -0.6f, 0.6f}, rgb(214, 224, 255)},
    // 4: countryside with windmills at midday
    {"countryside", SceneryKind::Countryside, false, rgb(70, 104, 46), rgb(84, 108, 54), rgb(72, 106, 58),
     rgb(150, 142, 122), rgb(60, 112, 48), rgb(42, 88, 40), rgb(100, 72, 48), rgb(236, 228, 210),
     rgb(200, 120, 80), rgb(160, 64, 48), rgb(245, 240, 230), {-0.2f, -1.0f, 0.3f}, rgb(255, 250, 236)},
    // 5: coast with wind turbines, the sea to the right
    {"coast", SceneryKind::Coast, true, rgb(124, 134, 84), rgb(150, 138, 104), rgb(92, 124, 80),
     rgb(170, 162, 142), rgb(72, 130, 76), rgb(52, 104, 62), rgb(120, 96, 70), rgb(244, 244, 240),
     rgb(120, 170, 210), rgb(60, 110, 160), rgb(250, 250, 250), {0.35f, -0.9f, 0.3f}, rgb(255, 246, 228)},
    // 6: desert under a high glaring sun
    {"desert", SceneryKind::Desert, true, rgb(178, 140, 92), rgb(190, 152, 104), rgb(176, 114, 70),
     rgb(186, 166, 130), rgb(82, 126, 64), rgb(62, 104, 54), rgb(130, 96, 60), rgb(206, 176, 134),
     rgb(176, 130, 88), rgb(150, 96, 64), rgb(70, 130, 66), {-0.5f, -0.8f, 0.2f}, rgb(255, 246, 222)},
    // 7: the edge of a city in the evening, the sun low and orange
    {"city", SceneryKind::CityEdge, true, rgb(86, 100, 72), rgb(104, 104, 98), rgb(84, 100, 80),
     rgb(150, 148, 142), rgb(70, 116, 62), rgb(50, 92, 52), rgb(96, 74, 56), rgb(176, 184, 196),
     rgb(120, 132, 150), rgb(72, 78, 92), rgb(255, 210, 110), {-0.7f, -0.45f, 0.55f}, rgb(255, 176, 118)},
};
}  // namespace

const LevelLook& levelLook(int buildIndex) {
    if (buildIndex < 3 || buildIndex > 7) buildIndex = 3;
    return kLooks[buildIndex - 3];
}

}  // namespace scenes
