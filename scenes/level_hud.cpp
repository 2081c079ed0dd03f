// The run's heads-up display and control buttons, laid out in the 1280x720 reference space.
// Speed and score stand top centre under the progress bar, time and distance in the top
// corners beside the pause and camera buttons, the two banners side by side below the score; the driving buttons
// sit in the bottom corners (steering left; gas, brake, nitro and horn right) and nothing that
// is read while driving lies under a thumb. Every touch target is at least 88 units square.
//
// Names the run relies on: gameplaycanvastext0..5, highspeedbanner (animator entry 0),
// combobanner (1), nearmisssol (2), nearmisssag (3), arabaimage, arabaimage2 (the rival's
// marker of the wager race, hidden), videoiconartion, kameradegistir, pausebutton, the six
// control buttons by their class names, and the containers solbuton, sagbuton, frenbuton,
// frenbutongizli (the brake of tilt mode, which also holds an "oyunfrenui") and nosbutton.
#include <string>

#include "engine/ui/ui.h"
#include "game/run/oyunfrenui.h"
#include "game/run/oyungazui.h"
#include "game/run/oyunkorna.h"
#include "game/run/oyunnos.h"
#include "game/run/oyunsagui.h"
#include "game/run/oyunsolui.h"
#include "scenes/level_scene.h"

namespace scenes {
using namespace engine;

namespace {

constexpr Color kPanel = Color::fromBytes(20, 24, 38, 224);
constexpr Color kAccent = Color::fromBytes(251, 165, 0);
constexpr Color kSecondary = Color::fromBytes(185, 192, 210);
constexpr Color kGood = Color::fromBytes(92, 214, 120);
constexpr Color kBad = Color::fromBytes(240, 84, 84);
constexpr Color kWhite{1, 1, 1, 1};

// Anchors (x, y) with y up: 0 = bottom or left edge, 1 = top or right edge.
constexpr Vec2 kTopLeft{0, 1}, kTopCentre{0.5f, 1}, kTopRight{1, 1};
constexpr Vec2 kBottomLeft{0, 0}, kBottomRight{1, 0}, kMidLeft{0, 0.5f}, kMidRight{1, 0.5f}, kCentre{0.5f, 0.5f};

GameObject& element(Scene& scene, const std::string& name, GameObject& parent, Vec2 anchor, Vec2 offset,
                    Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
    GameObject& obj = scene.create(name, &parent.transform());
    obj.layer = 5;
    obj.addComponent<RectTransform>().place(anchor, offset, size, pivot);
    return obj;
}

Text& text(GameObject& obj, const std::string& initial, float size, bool bold, TextAlign align,
           Color color = kWhite) {
    auto& t = obj.addComponent<Text>();
    t.text = initial;
    t.fontSize = size;
    t.bold = bold;
    t.alignment = align;
    t.color = color;
    t.outline = true;
    t.tabularDigits = true;
    return t;
}

Image& face(GameObject& obj, ImageShape shape, const std::string& icon, Color iconColor, bool target = true) {
    auto& img = obj.addComponent<Image>();
    img.color = shape == ImageShape::Icon ? iconColor : kPanel;
    img.shape = shape;
    img.cornerRadius = 24;
    img.icon = icon;
    img.iconColor = iconColor;
    img.raycastTarget = target;
    return img;
}

// A banner's pair of states: shown grows in and fades up, hidden is its mirror, a little faster.
Animator& bannerAnimator(GameObject& obj, const std::string& show, const std::string& hide) {
    auto& a = obj.addComponent<Animator>();
    AnimState in;
    in.duration = 0.3f;
    in.alphaFrom = 0;
    in.alphaTo = 1;
    in.scaleFrom = Vec3{0.85f, 0.85f, 1};
    in.scaleTo = Vec3{1, 1, 1};
    in.ease = AnimState::Ease::OutCubic;
    AnimState out;
    out.duration = 0.22f;
    out.alphaFrom = 1;
    out.alphaTo = 0;
    out.scaleFrom = Vec3{1, 1, 1};
    out.scaleTo = Vec3{0.85f, 0.85f, 1};
    out.ease = AnimState::Ease::InCubic;
    a.states[show] = in;
    a.states[hide] = out;
    obj.getComponent<RectTransform>()->alpha = 0;
    return a;
}

// A side indicator flashes and fades each time its state is played.
void indicator(Scene& scene, GameObject& hud, const char* name, Vec2 anchor, float dx, const char* icon) {
    GameObject& obj = element(scene, name, hud, anchor, {dx, 150}, {110, 110});
    face(obj, ImageShape::Circle, icon, kAccent, false).color = Color::fromBytes(251, 165, 0, 60);
    AnimState flash;
    flash.duration = 0.6f;
    flash.alphaFrom = 1;
    flash.alphaTo = 0;
    flash.scaleFrom = Vec3{1.35f, 1.35f, 1};
    flash.scaleTo = Vec3{1, 1, 1};
    obj.addComponent<Animator>().states["nearmiss"] = flash;
    obj.getComponent<RectTransform>()->alpha = 0;
}

void topBar(Scene& scene, GameObject& hud) {
    GameObject& bar = element(scene, "ilerlemecubugu", hud, kTopCentre, {0, -30}, {500, 10});
    face(bar, ImageShape::Rounded, "", kWhite, false).cornerRadius = 5;
    GameObject& flag = element(scene, "ilerlemebitis", bar, kCentre, {262, 0}, {22, 22});
    face(flag, ImageShape::Icon, "star", kAccent, false);
    GameObject& marker = element(scene, "arabaimage", bar, kCentre, {-250, 18.5f}, {40, 26});
    face(marker, ImageShape::Icon, "car", kAccent, false);
    GameObject& rival = element(scene, "arabaimage2", bar, kCentre, {-250, -18.5f}, {40, 26});
    face(rival, ImageShape::Icon, "car", kBad, false);
    rival.setActive(false);

    text(element(scene, "gameplaycanvastext0", hud, kTopCentre, {0, -92}, {260, 64}), "0", 56, true,
         TextAlign::MiddleCenter);
    text(element(scene, "hizbirimi", hud, kTopCentre, {0, -134}, {160, 24}), "KM/H", 18, false,
         TextAlign::MiddleCenter, kSecondary);
    text(element(scene, "gameplaycanvastext2", hud, kTopCentre, {0, -170}, {320, 36}), "0", 28, true,
         TextAlign::MiddleCenter, Color::fromBytes(255, 214, 64));
}

void corners(Scene& scene, GameObject& hud) {
    GameObject& pause = element(scene, "pausebutton", hud, kTopLeft, {68, -68}, {88, 88});
    face(pause, ImageShape::Rounded, "pause", kWhite);
    pause.addComponent<Button>();
    text(element(scene, "gameplaycanvastext4", hud, kTopLeft, {128, -30}, {220, 40}, {0, 1}), "0.00", 28, true,
         TextAlign::MiddleLeft);
    text(element(scene, "zamanbirimi", hud, kTopLeft, {128, -70}, {220, 24}, {0, 1}), "SEC", 18, false,
         TextAlign::MiddleLeft, kSecondary);
    GameObject& video = element(scene, "videoiconartion", hud, kTopLeft, {68, -172}, {88, 88});
    face(video, ImageShape::Rounded, "video", kAccent);
    video.addComponent<Button>();

    GameObject& cam = element(scene, "kameradegistir", hud, kTopRight, {-68, -68}, {88, 88});
    face(cam, ImageShape::Rounded, "camera", kWhite);
    cam.addComponent<Button>();
    text(element(scene, "gameplaycanvastext1", hud, kTopRight, {-128, -30}, {220, 40}, {1, 1}), "0.00", 28, true,
         TextAlign::MiddleRight);
    text(element(scene, "mesafebirimi", hud, kTopRight, {-128, -70}, {220, 24}, {1, 1}), "KM", 18, false,
         TextAlign::MiddleRight, kSecondary);
}

void banners(Scene& scene, GameObject& hud) {
    // Both banners share one row under the score, above the horizon, so neither hides the road.
    GameObject& high = element(scene, "highspeedbanner", hud, kTopCentre, {-190, -222}, {340, 52});
    face(high, ImageShape::Rounded, "", kWhite, false);
    bannerAnimator(high, "highspeedanimationduzu", "highspeedanimationtersi");
    text(element(scene, "highspeedyazi", high, {0, 0.5f}, {18, 0}, {210, 40}, {0, 0.5f}), "HIGH SPEED", 24, true,
         TextAlign::MiddleLeft, kAccent);
    text(element(scene, "gameplaycanvastext5", high, {1, 0.5f}, {-20, 0}, {110, 40}, {1, 0.5f}), "0.0", 28, true,
         TextAlign::MiddleRight);

    GameObject& combo = element(scene, "combobanner", hud, kTopCentre, {190, -222}, {340, 52});
    face(combo, ImageShape::Rounded, "", kWhite, false);
    bannerAnimator(combo, "comboduzu", "combotersi");
    text(element(scene, "comboyazi", combo, {0, 0.5f}, {18, 0}, {210, 40}, {0, 0.5f}), "NEAR MISS", 24, true,
         TextAlign::MiddleLeft, kAccent);
    text(element(scene, "gameplaycanvastext3", combo, {1, 0.5f}, {-20, 0}, {110, 40}, {1, 0.5f}), "0", 28, true,
         TextAlign::MiddleRight);

    indicator(scene, hud, "nearmisssol", kMidLeft, 90, "left");
    indicator(scene, hud, "nearmisssag", kMidRight, -90, "right");
}

template <class Handler>
GameObject& controlButton(Scene& scene, GameObject& parent, const char* name, const char* icon, Color iconColor) {
    GameObject& b = element(scene, name, parent, {0, 0}, {0, 0}, {0, 0});
    auto* rt = b.getComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    face(b, ImageShape::Rounded, icon, iconColor).cornerRadius = 32;
    b.addComponent<Handler>();
    return b;
}

// A container the run shows or hides, holding one control button that fills it.
template <class Handler>
void control(Scene& scene, GameObject& hud, const char* container, const char* name, Vec2 anchor, Vec2 offset,
             Vec2 size, const char* icon, Color iconColor) {
    GameObject& box = element(scene, container, hud, anchor, offset, size);
    controlButton<Handler>(scene, box, name, icon, iconColor);
}

void controls(Scene& scene, GameObject& hud) {
    // Left thumb: steering in button mode, the brake in tilt mode (same place, never both).
    control<oyunsolui>(scene, hud, "solbuton", "oyunsolui", kBottomLeft, {115, 115}, {170, 170}, "left", kWhite);
    control<oyunsagui>(scene, hud, "sagbuton", "oyunsagui", kBottomLeft, {305, 115}, {170, 170}, "right", kWhite);
    control<oyunfrenui>(scene, hud, "frenbutongizli", "oyunfrenui", kBottomLeft, {130, 125}, {190, 190}, "brake", kBad);
    // Right thumb: gas in the corner, brake beside it, nitro above gas, horn above the brake.
    control<oyungazui>(scene, hud, "gazbuton", "oyungazui", kBottomRight, {-110, 135}, {170, 220}, "gas", kGood);
    control<oyunfrenui>(scene, hud, "frenbuton", "oyunfrenui", kBottomRight, {-290, 100}, {150, 150}, "brake", kBad);
    control<oyunnos>(scene, hud, "nosbutton", "oyunnos", kBottomRight, {-110, 335}, {130, 130}, "nitro", kAccent);
    control<oyunkorna>(scene, hud, "kornabuton", "oyunkorna", kBottomRight, {-290, 255}, {120, 120}, "horn", kWhite);
    // The scene starts in the layout of tilt mode, the mode the run assumes without a saved one.
    scene.findIncludingInactive("solbuton")->setActive(false);
    scene.findIncludingInactive("sagbuton")->setActive(false);
    scene.findIncludingInactive("frenbuton")->setActive(false);
}

}  // namespace

void buildLevelHud(Scene& scene, LevelRefs& refs) {
    GameObject& hud = scene.create("gameplaycanvas");
    hud.layer = 5;
    hud.addComponent<Canvas>().sortingOrder = 0;
    auto& rt = hud.addComponent<RectTransform>();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.sizeDelta = {0, 0};
    topBar(scene, hud);
    corners(scene, hud);
    banners(scene, hud);
    controls(scene, hud);
    refs.hudCanvas = &hud;
}

}  // namespace scenes
