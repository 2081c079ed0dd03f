// Building blocks of the full-screen 2D scenes (splash, the two loading screens, the stand-in
// menu) in the house style: a night-blue backdrop with a stretch of road along the bottom, the
// game's logo, labels and the loading bar, laid out in the 1280x720 reference space.
#pragma once
#include <string>

#include "engine/core/core.h"
#include "engine/ui/ui.h"
#include "game/menu/menuodagi.h"

namespace scenes::kit {

inline constexpr engine::Color kBackdrop = engine::Color::fromBytes(14, 18, 32);
inline constexpr engine::Color kPanel = engine::Color::fromBytes(20, 24, 38, 224);
inline constexpr engine::Color kEdge = engine::Color::fromBytes(255, 255, 255, 31);
inline constexpr engine::Color kAccent = engine::Color::fromBytes(251, 165, 0);
inline constexpr engine::Color kSecondary = engine::Color::fromBytes(185, 192, 210);
inline constexpr engine::Color kWhite{1, 1, 1, 1};

// The bar's track and its fill, in UI units: the fill grows from the track's left end.
inline constexpr float kBarTrackWidth = 300, kBarHeight = 15;

// A camera clearing to the backdrop colour and a full-screen canvas; returns the canvas.
engine::GameObject& screen(engine::Scene& scene, const std::string& canvasName);

// A UI element under parent (in parent's scene): anchor (x, y with y up) in the parent, offset
// from it, size, pivot; see engine::makeElement.
inline engine::GameObject& element(engine::Scene&, const std::string& name, engine::GameObject& parent,
                                   engine::Vec2 anchor, engine::Vec2 offset, engine::Vec2 size,
                                   engine::Vec2 pivot = {0.5f, 0.5f}) {
    return engine::makeElement(parent, name, anchor, offset, size, pivot);
}

// A text over a flat backdrop, not the 3D scene (no outline); see engine::addText.
inline engine::Text& label(engine::GameObject& obj, const std::string& text, float size, bool bold,
                           engine::Color color = kWhite, engine::TextAlign align = engine::TextAlign::MiddleCenter) {
    return engine::addText(obj, text, size, bold, color, align);
}

// The smallest size a screen's text is drawn at, in canvas units (12 pixels on an 800x480
// phone): a longer translation shrinks to fit its box down to this size and no further.
inline constexpr float kSmallText = 18;

// Writes the text of `key` in the current language into t and shrinks it, where the translation
// is longer than its box is wide, to fit its widest line (never below kSmallText). Scenes are
// built after the language is chosen and none of them switches it, so this runs once, at build.
engine::Text& localise(engine::Text& t, const std::string& key);

engine::Image& fill(engine::GameObject& obj, engine::Color color, engine::ImageShape shape = engine::ImageShape::Rect,
                    float cornerRadius = 0);

// The logo: a car badge over "NEAR MISS" with an accent underline, centred at offset from the
// canvas centre; scale 1 is 640 units wide.
engine::GameObject& logo(engine::Scene& scene, engine::GameObject& canvas, engine::Vec2 offset, float scale);

// A stretch of four-lane road along the bottom edge, seen from above: asphalt, edge lines and
// dashed lane lines.
void road(engine::Scene& scene, engine::GameObject& canvas);

// The loading bar centred at offset: a rounded track 300 x 15 and, inside it, the fill object
// (returned) anchored at the track's left end, initialWidth wide.
engine::GameObject& loadingBar(engine::Scene& scene, engine::GameObject& canvas, const std::string& fillName,
                               engine::Vec2 offset, float initialWidth);

// The keys' and a pad's focus: a ring over the focused button on a canvas of its own, above the
// game's screens and below the sandboxes' windows, taking no touches.
mainmenu::menuodagi& keyFocus(engine::Scene& scene);

}  // namespace scenes::kit
