// The run's heads-up display and control buttons, laid out in the 1280x720 reference space.
// Speed stands top centre under the progress bar, kept short so it stays above the road's
// vanishing point even for the high chase camera of cars 14 and 15; time (left) and distance
// and score (right) stand in the top corners beside the pause and camera buttons, with the two
// banners under them, off the horizon where traffic appears. The near-miss pops ("+100") rise
// beside the car. The driving buttons sit in the bottom corners (steering left; gas, brake,
// nitro with its gauge, and horn right), translucent with a visible edge so the road shows
// through, and nothing that is read while driving lies under a thumb. Every touch target is at
// least 88 units square.
//
// Names the run relies on: gameplaycanvastext0..5, highspeedbanner (animator entry 0),
// combobanner (1), nearmisssol (2), nearmisssag (3), arabaimage, arabaimage2 (the rival's
// marker of the wager race, hidden), videoiconartion, kameradegistir, pausebutton, the six
// control buttons by their class names, and the containers solbuton, sagbuton, frenbuton,
// frenbutongizli (the brake of tilt mode, which also holds an "oyunfrenui") and nosbutton
// (which also holds the nitro gauge "nosgostergesi", so the gauge goes with the button).
#include <algorithm>
#include <string>

#include "engine/ui/ui.h"
#include "game/run/nosgostergesi.h"
#include "game/run/oyunfrenui.h"
#include "game/run/oyungazui.h"
#include "game/run/oyunkorna.h"
#include "game/run/oyunnos.h"
#include "game/run/oyunsagui.h"
#include "game/run/oyunsolui.h"
#include "game/run/ruzgarcizgileri.h"
#include "scenes/level_scene.h"
#include "scenes/screen_kit.h"

namespace scenes {
using namespace engine;

namespace {

constexpr Color kPanel = Color::fromBytes(20, 24, 38, 224);
constexpr Color kAccent = Color::fromBytes(251, 165, 0);
constexpr Color kSecondary = Color::fromBytes(185, 192, 210);
constexpr Color kGood = Color::fromBytes(92, 214, 120);
constexpr Color kBad = Color::fromBytes(240, 84, 84);
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kMoney = Color::fromBytes(255, 214, 64);
// Driving buttons: a faint face the road shows through, a light edge with a dark rim.
constexpr Color kControlFace = Color::fromBytes(20, 24, 38, 90);
constexpr Color kControlEdge = Color::fromBytes(255, 255, 255, 150);
constexpr float kControlEdgeWidth = 3;
// The progress bar runs just below the top banner strip (60 units), its car markers clear of it;
// the time and distance figures beside the strip stay narrower than the room it leaves.
constexpr float kBarFromTop = 96;
constexpr float kLabelSize = 24;  // SEC, KM, KM/H, SCORE: readable on a small phone
constexpr float kCornerCaptionWidth = 112;  // under an 88-unit corner button

// Anchors (x, y) with y up: 0 = bottom or left edge, 1 = top or right edge.
constexpr Vec2 kTopLeft{0, 1}, kTopCentre{0.5f, 1}, kTopRight{1, 1};
constexpr Vec2 kBottomLeft{0, 0}, kBottomCentre{0.5f, 0}, kBottomRight{1, 0}, kMidLeft{0, 0.5f}, kMidRight{1, 0.5f}, kCentre{0.5f, 0.5f};

using kit::element;

// A HUD text: outlined, since it stands over the road.
Text& text(GameObject& obj, const std::string& initial, float size, bool bold, TextAlign align,
           Color color = kWhite) {
    Text& t = addText(obj, initial, size, bold, color, align);
    t.outline = true;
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

// A near-miss pop beside the car: chevrons pointing to the side the car passed on and the
// points it brings, rising and fading each time its state is played.
void indicator(Scene& scene, GameObject& hud, const char* name, float side, const char* icon) {
    const Vec2 at{side * 230, -20};
    GameObject& obj = element(scene, name, hud, kCentre, at, {180, 80});
    face(obj, ImageShape::Rounded, "", kWhite, false).color = Color::fromBytes(20, 24, 38, 150);  // reads over snow too
    GameObject& arrows = element(scene, std::string(name) + "ok", obj, {side > 0 ? 1.0f : 0.0f, 0.5f},
                                 {-side * 30, 0}, {60, 60});
    face(arrows, ImageShape::Icon, icon, kAccent, false).iconShadow = true;
    text(element(scene, std::string(name) + "puan", obj, kCentre, {-side * 26, 0}, {120, 60}),
         "+" + std::to_string(velocitytest::kComboPoints), 40, true, TextAlign::MiddleCenter, kMoney);
    AnimState pop;
    pop.duration = 0.9f;
    pop.alphaFrom = 1;
    pop.alphaTo = 0;
    pop.positionFrom = Vec3{at.x, at.y, 0};
    pop.positionTo = Vec3{at.x, at.y + 60, 0};
    pop.scaleFrom = Vec3{1.3f, 1.3f, 1};
    pop.scaleTo = Vec3{1, 1, 1};
    pop.ease = AnimState::Ease::Linear;  // stays readable for most of its life, then goes
    obj.addComponent<Animator>().states["nearmiss"] = pop;
    obj.getComponent<RectTransform>()->alpha = 0;
}

// A unit or caption under a HUD figure, in the player's language.
Text& label(Scene& scene, GameObject& hud, const char* name, const char* key, Vec2 anchor, Vec2 offset,
            Vec2 pivot, TextAlign align) {
    return kit::localise(text(element(scene, name, hud, anchor, offset, {220, 30}, pivot), "", kLabelSize, false, align,
                              kSecondary),
                         key);
}

// A corner button's short caption under it, so each says what it does.
void cornerCaption(Scene& scene, GameObject& hud, const char* name, const char* key, Vec2 anchor, Vec2 offset) {
    kit::localise(text(element(scene, name, hud, anchor, offset, {kCornerCaptionWidth, 24}), "", kit::kSmallText, true,
                       TextAlign::MiddleCenter),
                  key);
}

void topBar(Scene& scene, GameObject& hud) {
    GameObject& bar = element(scene, "ilerlemecubugu", hud, kTopCentre, {0, -kBarFromTop}, {500, 10});
    face(bar, ImageShape::Rounded, "", kWhite, false).cornerRadius = 5;
    GameObject& flag = element(scene, "ilerlemebitis", bar, kCentre, {262, 0}, {22, 22});
    face(flag, ImageShape::Icon, "star", kAccent, false);
    GameObject& marker = element(scene, "arabaimage", bar, kCentre, {-250, 18.5f}, {40, 26});
    face(marker, ImageShape::Icon, "car", kAccent, false);
    GameObject& rival = element(scene, "arabaimage2", bar, kCentre, {-250, -18.5f}, {40, 26});
    face(rival, ImageShape::Icon, "car", kBad, false);
    rival.setActive(false);

    // Speed and its unit stand at the bottom centre, on the road below the car and between the
    // thumbs' buttons: the top centre belongs to the advertising banner the run keeps, and just
    // below it lies the high chase camera's vanishing point (near 143 units from the top).
    text(element(scene, "gameplaycanvastext0", hud, kBottomCentre, {0, 86}, {260, 60}), "0", 56, true,
         TextAlign::MiddleCenter);
    kit::localise(text(element(scene, "hizbirimi", hud, kBottomCentre, {0, 46}, {160, 26}), "", kLabelSize, false,
                       TextAlign::MiddleCenter, kSecondary),
                  "unit_kmh");
}

void corners(Scene& scene, GameObject& hud) {
    GameObject& pause = element(scene, "pausebutton", hud, kTopLeft, {68, -68}, {88, 88});
    face(pause, ImageShape::Rounded, "pause", kWhite);
    pause.addComponent<Button>();
    cornerCaption(scene, hud, "pausebuttonyazi", "hud_pause", kTopLeft, {68, -126});
    text(element(scene, "gameplaycanvastext4", hud, kTopLeft, {128, -28}, {150, 40}, {0, 1}), "0.00", 28, true,
         TextAlign::MiddleLeft);
    label(scene, hud, "zamanbirimi", "unit_sec", kTopLeft, {128, -68}, {0, 1}, TextAlign::MiddleLeft);
    // The video for a minute more, offered over the first 200 m: its caption says so and goes
    // with it.
    GameObject& video = element(scene, "videoiconartion", hud, kTopLeft, {68, -194}, {88, 88});
    face(video, ImageShape::Rounded, "video", kAccent);
    video.addComponent<Button>();
    kit::localise(text(element(scene, "videoiconartionyazi", video, kCentre, {0, -58}, {kCornerCaptionWidth, 24}), "",
                       kit::kSmallText, true, TextAlign::MiddleCenter, kAccent),
                  "hud_video");

    GameObject& cam = element(scene, "kameradegistir", hud, kTopRight, {-68, -68}, {88, 88});
    face(cam, ImageShape::Rounded, "view", kWhite);
    cam.addComponent<Button>();
    cornerCaption(scene, hud, "kameradegistiryazi", "hud_camera", kTopRight, {-68, -126});
    text(element(scene, "gameplaycanvastext1", hud, kTopRight, {-128, -28}, {150, 40}, {1, 1}), "0.00", 28, true,
         TextAlign::MiddleRight);
    label(scene, hud, "mesafebirimi", "unit_km", kTopRight, {-128, -68}, {1, 1}, TextAlign::MiddleRight);
    // The score under the distance, in the corner, clear of where new traffic appears.
    text(element(scene, "gameplaycanvastext2", hud, kTopRight, {-128, -100}, {260, 38}, {1, 1}), "0", 30, true,
         TextAlign::MiddleRight, kMoney);
    label(scene, hud, "skorbirimi", "hud_score", kTopRight, {-128, -138}, {1, 1}, TextAlign::MiddleRight);
}

void banners(Scene& scene, GameObject& hud) {
    // The banners stand under the corner columns, in the sky beside the road, never over the
    // lanes ahead where lorries and buses come into view.
    GameObject& high = element(scene, "highspeedbanner", hud, kTopLeft, {128, -178}, {330, 50}, {0, 1});
    face(high, ImageShape::Rounded, "", kWhite, false);
    bannerAnimator(high, "highspeedanimationduzu", "highspeedanimationtersi");
    kit::localise(text(element(scene, "highspeedyazi", high, {0, 0.5f}, {16, 0}, {196, 40}, {0, 0.5f}), "", 24, true,
                       TextAlign::MiddleLeft, kAccent),
                  "hud_high_speed");
    text(element(scene, "gameplaycanvastext5", high, {1, 0.5f}, {-18, 0}, {100, 40}, {1, 0.5f}), "0.0", 28, true,
         TextAlign::MiddleRight);

    GameObject& combo = element(scene, "combobanner", hud, kTopRight, {-128, -178}, {330, 50}, {1, 1});
    face(combo, ImageShape::Rounded, "", kWhite, false);
    bannerAnimator(combo, "comboduzu", "combotersi");
    kit::localise(text(element(scene, "comboyazi", combo, {0, 0.5f}, {16, 0}, {196, 40}, {0, 0.5f}), "", 24, true,
                       TextAlign::MiddleLeft, kAccent),
                  "hud_near_miss");
    text(element(scene, "gameplaycanvastext3", combo, {1, 0.5f}, {-18, 0}, {100, 40}, {1, 0.5f}), "0", 28, true,
         TextAlign::MiddleRight);

    indicator(scene, hud, "nearmisssol", -1, "nearleft");
    indicator(scene, hud, "nearmisssag", 1, "nearright");
}

// A control button filling its container: a see-through face with its icon and, where `key` is
// given, a short caption under the icon inside the face (the arrows are their own caption).
template <class Handler>
GameObject& controlButton(Scene& scene, GameObject& parent, const char* name, const char* icon, Color iconColor,
                          const char* key) {
    GameObject& b = makeStretchedElement(parent, name);
    Image& img = face(b, ImageShape::Rounded, key ? "" : icon, iconColor);
    img.cornerRadius = 32;
    img.color = kControlFace;
    img.edgeWidth = kControlEdgeWidth;
    img.edgeColor = kControlEdge;
    img.iconShadow = true;
    b.addComponent<Handler>();
    if (key) {
        const Vec2 size = parent.getComponent<RectTransform>()->sizeDelta;
        const float side = std::min(size.x, size.y) * 0.62f;
        GameObject& pic = element(scene, std::string(name) + "icon", b, kCentre, {0, 12}, {side, side});
        face(pic, ImageShape::Icon, icon, iconColor, false).iconShadow = true;
        kit::localise(text(element(scene, std::string(name) + "yazi", b, {0.5f, 0}, {0, 20}, {size.x - 8, 24}), "",
                           kit::kSmallText, true, TextAlign::MiddleCenter),
                      key);
    }
    return b;
}

// A container the run shows or hides, holding one control button that fills it.
template <class Handler>
GameObject& control(Scene& scene, GameObject& hud, const char* container, const char* name, Vec2 anchor,
                    Vec2 offset, Vec2 size, const char* icon, Color iconColor, const char* key = nullptr) {
    GameObject& box = element(scene, container, hud, anchor, offset, size);
    controlButton<Handler>(scene, box, name, icon, iconColor, key);
    return box;
}

// A bar over the nitro button: its fill follows the nitro store and dims while gas is held.
void nitroGauge(Scene& scene, GameObject& nitro) {
    GameObject& gauge = element(scene, "nosgostergesi", nitro, {0.5f, 1}, {0, 16}, {112, 14});
    face(gauge, ImageShape::Rounded, "", kWhite, false).cornerRadius = 7;
    gauge.getComponent<Image>()->color = Color::fromBytes(20, 24, 38, 170);
    GameObject& fill = element(scene, "nosgostergesidolgu", gauge, {0, 0.5f}, {2, 0}, {108, 10}, {0, 0.5f});
    Image& f = face(fill, ImageShape::Rounded, "", kWhite, false);
    f.cornerRadius = 5;
    f.color = kAccent;
    gauge.addComponent<nosgostergesi>().dolgu = &f;
}

// Wind streaks at the two side edges, under everything else; ruzgarcizgileri moves and fades them.
void windStreaks(Scene& scene, GameObject& hud) {
    GameObject& layer = makeStretchedElement(hud, "ruzgarcizgileri");
    auto& wind = layer.addComponent<ruzgarcizgileri>();
    for (int i = 0; i < 14; ++i) {
        const bool left = i % 2 == 0;
        GameObject& line = element(scene, "ruzgarcizgisi", layer, left ? kMidLeft : kMidRight, {0, 0}, {60, 3},
                                   {left ? 0.0f : 1.0f, 0.5f});
        face(line, ImageShape::Rect, "", kWhite, false).color = Color{1, 1, 1, 1};
        line.getComponent<RectTransform>()->alpha = 0;
        wind.cizgiler.push_back(&line);
    }
}

void controls(Scene& scene, GameObject& hud) {
    // Left thumb: steering in button mode, the brake in tilt mode (same place, never both).
    control<oyunsolui>(scene, hud, "solbuton", "oyunsolui", kBottomLeft, {115, 115}, {170, 170}, "left", kWhite);
    control<oyunsagui>(scene, hud, "sagbuton", "oyunsagui", kBottomLeft, {305, 115}, {170, 170}, "right", kWhite);
    control<oyunfrenui>(scene, hud, "frenbutongizli", "oyunfrenui", kBottomLeft, {130, 125}, {190, 190}, "brake", kBad,
                        "hud_brake");
    // Right thumb, kept to the corner so the right lane stays in view: gas in the corner, the
    // brake beside it, nitro above gas with its gauge, the horn between them.
    control<oyungazui>(scene, hud, "gazbuton", "oyungazui", kBottomRight, {-100, 128}, {150, 200}, "gas", kGood, "hud_gas");
    control<oyunfrenui>(scene, hud, "frenbuton", "oyunfrenui", kBottomRight, {-258, 88}, {130, 130}, "brake", kBad,
                        "hud_brake");
    GameObject& nitro = control<oyunnos>(scene, hud, "nosbutton", "oyunnos", kBottomRight, {-100, 312}, {120, 120},
                                         "nitro", kAccent, "hud_nitro");
    nitroGauge(scene, nitro);
    control<oyunkorna>(scene, hud, "kornabuton", "oyunkorna", kBottomRight, {-238, 250}, {104, 104}, "horn", kWhite,
                       "hud_horn");
    // The scene starts in the layout of tilt mode, the mode the run assumes without a saved one.
    scene.findIncludingInactive("solbuton")->setActive(false);
    scene.findIncludingInactive("sagbuton")->setActive(false);
    scene.findIncludingInactive("frenbuton")->setActive(false);
}

}  // namespace

void buildLevelHud(Scene& scene, LevelRefs& refs) {
    GameObject& hud = makeCanvas(scene, "gameplaycanvas");
    windStreaks(scene, hud);
    topBar(scene, hud);
    corners(scene, hud);
    banners(scene, hud);
    controls(scene, hud);
    refs.hudCanvas = &hud;
}

}  // namespace scenes
