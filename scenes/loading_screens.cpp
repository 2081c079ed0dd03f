// Scenes 1 and 8, the menu and the level loading screens: the logo, the localised "loading"
// over the bar, and on the level loading screen a driving tip under it.
#include "game/flow/loadingbargameplay.h"
#include "game/flow/loadingbarscript.h"
#include "scenes/builders.h"
#include "scenes/screen_kit.h"

namespace scenes {
using namespace engine;

namespace {

// The bar's width before the loaders first set it, in UI units.
constexpr float kBarStartWidth = 60;
constexpr Vec2 kLoadingTextAt{0, -96}, kBarAt{0, -132}, kTipAt{0, -180};

// The tips the level loading screen draws one of, by localisation key.
const std::vector<std::string> kTips = {"tip_nearmiss", "tip_combo", "tip_horn", "tip_highspeed", "tip_garage",
                                         "tip_nitro"};

struct LoadingScreen {
    GameObject* text;
    GameObject* bar;
    GameObject* canvas;
};

LoadingScreen loadingScreen(Scene& scene, const std::string& canvasName) {
    GameObject& canvas = kit::screen(scene, canvasName);
    kit::road(scene, canvas);
    kit::logo(scene, canvas, {0, 110}, 0.8f);
    GameObject& text = kit::element(scene, "loadingtext", canvas, {0.5f, 0.5f}, kLoadingTextAt, {600, 40});
    kit::label(text, "", 24, true, kit::kWhite);
    GameObject& bar = kit::loadingBar(scene, canvas, "loadingbar", kBarAt, kBarStartWidth);
    return {&text, &bar, &canvas};
}

}  // namespace

void buildMenuLoadingScene(Scene& scene) {
    LoadingScreen s = loadingScreen(scene, "menuloadingcanvas");
    auto& c = scene.create("loadingbarscript").addComponent<loadingbarscript>();
    c.loadingtext = s.text;
    c.loadingbar = s.bar;
}

void buildLevelLoadingScene(Scene& scene) {
    LoadingScreen s = loadingScreen(scene, "levelloadingcanvas");
    GameObject& tip = kit::element(scene, "ipucutext", *s.canvas, {0.5f, 0.5f}, kTipAt, {1000, 32});
    kit::label(tip, "", 18, false, kit::kSecondary);
    auto& c = scene.create("loadingbargameplay").addComponent<loadingbargameplay>();
    c.loadingtext = s.text;
    c.loadingbar = s.bar;
    c.ipucutext = &tip;
    c.ipuculari = kTips;
}

}  // namespace scenes
