// Building blocks of the menu's screens, in the look of the game: panels, labels, buttons and
// the sliding show/hide state pairs every menu group plays ("...duzu" in, "...tersi" out).
// Positions are in the 1280x720 reference space; anchors (x, y) with y up: 0 = bottom or left
// edge, 1 = top or right edge.
#pragma once
#include <functional>
#include <string>

#include "engine/ui/ui.h"
#include "scenes/screen_kit.h"

namespace scenes::menuui {

using kit::element;  // a UI object under parent, placed at anchor + offset with a size and pivot
using kit::kAccent;
using kit::kPanel;
using kit::kSecondary;
using kit::kWhite;
inline constexpr engine::Color kMoney = engine::Color::fromBytes(255, 214, 64);
inline constexpr engine::Color kGood = engine::Color::fromBytes(92, 214, 120);
inline constexpr engine::Color kBad = engine::Color::fromBytes(240, 84, 84);

inline constexpr engine::Vec2 kTopLeft{0, 1}, kTopCentre{0.5f, 1}, kTopRight{1, 1};
inline constexpr engine::Vec2 kBottomLeft{0, 0}, kBottomCentre{0.5f, 0}, kBottomRight{1, 0};
inline constexpr engine::Vec2 kMidLeft{0, 0.5f}, kMidRight{1, 0.5f}, kCentre{0.5f, 0.5f};

// Type sizes at the reference resolution.
inline constexpr float kHeading = 36, kButtonText = 24, kSmall = 18, kNumber = 28;

// A text on obj, outlined for legibility over the 3D garage, with tabular digits.
engine::Text& label(engine::GameObject& obj, const std::string& text, float size, bool bold,
                    engine::TextAlign align = engine::TextAlign::MiddleCenter, engine::Color color = kWhite);
// A text in its own child element, pivoted on its anchor (the offset insets it from there).
engine::Text& labelAt(engine::Scene& scene, const std::string& name, engine::GameObject& parent, engine::Vec2 anchor,
                      engine::Vec2 offset, engine::Vec2 size, const std::string& text, float fontSize, bool bold,
                      engine::TextAlign align = engine::TextAlign::MiddleCenter, engine::Color color = kWhite);
// A rounded panel face (16 units of corner) that takes no touches unless `target`.
engine::Image& panelFace(engine::GameObject& obj, engine::Color color = kPanel, bool target = false);
// An icon drawn in colour, taking no touches.
engine::Image& icon(engine::GameObject& obj, const std::string& name, engine::Color color);
// A button face with an optional icon and caption; `onClick` runs on a click. The object's name
// is the handler's, so input files can tap it.
engine::Button& button(engine::Scene& scene, const std::string& name, engine::GameObject& parent, engine::Vec2 anchor,
                       engine::Vec2 offset, engine::Vec2 size, const std::string& iconName, const std::string& caption,
                       std::function<void()> onClick, engine::Color face = kPanel);

// A square-ish tile: the icon above a short caption (garage buttons).
engine::Button& tileButton(engine::Scene& scene, const std::string& name, engine::GameObject& parent,
                           engine::Vec2 anchor, engine::Vec2 offset, engine::Vec2 size, const std::string& iconName,
                           const std::string& caption, std::function<void()> onClick, engine::Color face = kPanel);
// The show/hide pair of a group that slides in by `away` (reference units) from its home
// offset and fades; hidden groups are inactive, so they take no touches. startShown leaves the
// group at home and visible.
engine::Animator& slidePair(engine::GameObject& obj, const std::string& show, const std::string& hide,
                            engine::Vec2 away, bool startShown = false);
// A pair that fades and grows in place (centre groups).
engine::Animator& fadePair(engine::GameObject& obj, const std::string& show, const std::string& hide,
                           bool startShown = false);
// A looping "pulse" state, its default, that eases the alpha from 1 to `dimTo` and back over
// `seconds`: a prompt that breathes while it waits.
engine::Animator& pulse(engine::GameObject& obj, float seconds, float dimTo);
// A cue that appears at full strength each time `stateName` plays and fades out over `seconds`,
// inactive at its end (so it takes no touches); it starts hidden and inactive.
engine::Animator& fadingCue(engine::GameObject& obj, const std::string& stateName, float seconds);

}  // namespace scenes::menuui
