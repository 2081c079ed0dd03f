/*
 * Builds menu widgets by adding components to UI objects and returning the main component, so a
 * caller can still adjust it afterwards. A button is put together in steps: a rounded face that
 * takes touches, child elements for icon and caption, then the Button on the face itself. A
 * show/hide group gets an Animator with two named states that share their timing and alpha rules,
 * and is put straight into its starting pose. A sliding group must stand at its home position
 * before its pair is made, because home is read at that moment.
 */
#include "scenes/menu_ui_kit.h"

#include <algorithm>

#include "game/garage/text_fit.h"

namespace scenes::menuui {
using namespace engine;

namespace {
constexpr float kShowSeconds = 0.3f, kHideSeconds = 0.22f;  // panels leave a little faster

AnimState state(float duration, bool showing) {
    AnimState s;
    s.duration = duration;
    s.ease = showing ? AnimState::Ease::OutCubic : AnimState::Ease::InCubic;
    // Every state starts from where the group stands, so a show played on a shown group (or a
    // hide on a hidden one) does not flicker.
    s.alphaTo = showing ? 1.0f : 0.0f;
    // The object stays on after a show and is switched off only once the hide has played out.
    s.activeAtEnd = showing;
    return s;
}

Animator& pair(GameObject& obj, const std::string& show, const std::string& hide, AnimState in, AnimState out,
               bool startShown) {
    auto& a = obj.addComponent<Animator>();
    a.states[show] = in;
    a.states[hide] = out;
    obj.getComponent<RectTransform>()->alpha = startShown ? 1.0f : 0.0f;
    // A group that starts hidden is put where its hide would have left it. The show state has no
    // start values of its own, so from home or full size it would only fade in, without moving or
    // growing.
    if (!startShown && out.positionTo) obj.transform().setLocalPosition(*out.positionTo);
    if (!startShown && out.scaleTo) obj.transform().setLocalScale(*out.scaleTo);
    obj.setActive(startShown);
    return a;
}
}  // namespace

Text& label(GameObject& obj, const std::string& text, float size, bool bold, TextAlign align, Color color) {
    Text& t = kit::label(obj, text, size, bold, color, align);
    t.outline = true;
    // Digits of equal width keep a changing number from shifting sideways.
    t.tabularDigits = true;
    return t;
}

Text& labelAt(Scene& scene, const std::string& name, GameObject& parent, Vec2 anchor, Vec2 offset, Vec2 size,
              const std::string& text, float fontSize, bool bold, TextAlign align, Color color) {
    // The anchor is also the pivot: with {1, 1} the text's own top right corner is placed, so an
    // offset of {-20, -10} keeps a box of any size inside the parent's corner.
    return label(element(scene, name, parent, anchor, offset, size, anchor), text, fontSize, bold, align, color);
}

Image& panelFace(GameObject& obj, Color color, bool target) {
    Image& img = kit::fill(obj, color, ImageShape::Rounded, 16);
    // Set after kit::fill, which turns touches off.
    img.raycastTarget = target;
    return img;
}

Image& icon(GameObject& obj, const std::string& name, Color color) {
    Image& img = kit::fill(obj, color, ImageShape::Icon);
    img.icon = name;
    img.iconColor = color;
    return img;
}

namespace {
// The face every button stands on, and the Button with its click handler.
GameObject& face(Scene& scene, const std::string& name, GameObject& parent, Vec2 anchor, Vec2 offset, Vec2 size,
                 Color color) {
    GameObject& obj = element(scene, name, parent, anchor, offset, size);
    panelFace(obj, color, true);
    return obj;
}
Button& clickable(GameObject& obj, std::function<void()> onClick) {
    auto& b = obj.addComponent<Button>();
    // Calling an empty std::function throws, so a button made without a handler gets no entry in
    // the list.
    if (onClick) b.onClick.push_back(std::move(onClick));
    return b;
}
}  // namespace

Button& button(Scene& scene, const std::string& name, GameObject& parent, Vec2 anchor, Vec2 offset, Vec2 size,
               const std::string& iconName, const std::string& caption, std::function<void()> onClick, Color color) {
    GameObject& obj = face(scene, name, parent, anchor, offset, size, color);
    const bool both = !iconName.empty() && !caption.empty();
    if (!iconName.empty()) {
        // For a 200 x 60 button with both parts the icon is 30 wide and centred at 31, so it spans
        // 16 to 46. The caption then starts at 54 and is 138 wide, which leaves 8 at the right. An
        // icon alone is centred and 36 wide.
        const float side = std::min(size.y, size.x) * (both ? 0.5f : 0.6f);
        GameObject& ic = element(scene, name + "_icon", obj, both ? kMidLeft : kCentre,
                                 both ? Vec2{16 + side / 2, 0} : Vec2{}, {side, side});
        icon(ic, iconName, kWhite);
    }
    if (!caption.empty()) {
        const float left = both ? 16 + std::min(size.y, size.x) * 0.5f + 8 : 8;
        GameObject& cap = element(scene, name + "_text", obj, kMidLeft, {left, 0}, {size.x - left - 8, size.y}, {0, 0.5f});
        label(cap, caption, garage::fittingFontSize(caption, size.x - left - 8, kButtonText), true,
              both ? TextAlign::MiddleLeft : TextAlign::MiddleCenter);
    }
    return clickable(obj, std::move(onClick));
}

Button& tileButton(Scene& scene, const std::string& name, GameObject& parent, Vec2 anchor, Vec2 offset, Vec2 size,
                   const std::string& iconName, const std::string& caption, std::function<void()> onClick, Color color) {
    GameObject& obj = face(scene, name, parent, anchor, offset, size, color);
    // The icon hangs from the top edge and the caption stands on the bottom one, so they meet at a
    // height of 14 + 44 + 28 + 10 = 96; a lower tile makes them overlap.
    icon(element(scene, name + "_icon", obj, kTopCentre, {0, -14}, {44, 44}, {0.5f, 1}), iconName, kWhite);
    GameObject& cap = element(scene, name + "_text", obj, kBottomCentre, {0, 10}, {size.x - 12, 28}, {0.5f, 0});
    label(cap, caption, garage::fittingFontSize(caption, size.x - 16, kSmall + 2), true);
    return clickable(obj, std::move(onClick));
}

Animator& slidePair(GameObject& obj, const std::string& show, const std::string& hide, Vec2 away, bool startShown) {
    // Read before pair() moves a hidden group away. A second call on a group that is still hidden
    // would take the away position for home.
    const Vec3 home = obj.transform().localPosition();
    const Vec3 off{home.x + away.x, home.y + away.y, home.z};
    AnimState in = state(kShowSeconds, true), out = state(kHideSeconds, false);
    in.positionTo = home;
    out.positionTo = off;
    return pair(obj, show, hide, in, out, startShown);
}

Animator& fadePair(GameObject& obj, const std::string& show, const std::string& hide, bool startShown) {
    AnimState in = state(kShowSeconds, true), out = state(kHideSeconds, false);
    // These scales are absolute: a group built at another scale ends at 1 after its first show.
    in.scaleTo = Vec3{1, 1, 1};
    out.scaleTo = Vec3{0.9f, 0.9f, 1};
    return pair(obj, show, hide, in, out, startShown);
}

Animator& pulse(GameObject& obj, float seconds, float dimTo) {
    auto& a = obj.addComponent<Animator>();
    AnimState beat;
    beat.duration = seconds;
    beat.loop = true;
    beat.ease = AnimState::Ease::InOutCubic;
    beat.alphaFrom = 1;
    beat.alphaTo = dimTo;
    a.states["pulse"] = beat;
    a.defaultState = "pulse";
    return a;
}

Animator& fadingCue(GameObject& obj, const std::string& stateName, float seconds) {
    auto& a = obj.addComponent<Animator>();
    AnimState fade;
    fade.duration = seconds;
    // The fixed start lets a replay begin at full strength, even in the middle of a fade. Without
    // it the cue, resting at 0, would fade from 0 to 0.
    fade.alphaFrom = 1.0f;
    fade.alphaTo = 0.0f;
    fade.ease = AnimState::Ease::InCubic;
    fade.activeAtEnd = false;
    a.states[stateName] = fade;
    obj.getComponent<RectTransform>()->alpha = 0;
    obj.setActive(false);
    return a;
}

}  // namespace scenes::menuui
