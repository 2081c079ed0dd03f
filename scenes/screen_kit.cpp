/*
 * Lays out flat 2D screens from nested elements, each placed relative to its parent, so moving or
 * scaling a root carries its parts along. The camera and canvas come first, and the logo, road and
 * loading bar are then hung on that canvas. The key focus ring is apart from them, on a canvas of
 * its own. Text is fitted once, from the box width and font size it has when its translation is
 * written.
 */
#include "scenes/screen_kit.h"

#include <algorithm>

#include "engine/render/render.h"
#include "game/garage/text_fit.h"
#include "platform/localisation/localisation.h"
#include "platform/overlay/overlay.h"

namespace scenes::kit {
using namespace engine;

Text& localise(Text& t, const std::string& key) {
    t.text = platform::localisedText(key);
    auto* rt = t.gameObject().getComponent<RectTransform>();
    // Without a box there is no width to fit, so the text keeps its size.
    if (!rt) return t;
    float size = t.fontSize;
    // Each line is measured alone and the smallest size wins. For "AB\nCD" from runs 0, 3, 6: the
    // last find returns npos, which min turns into the length 5, and 6 ends the loop.
    for (size_t from = 0; from <= t.text.size();) {
        const size_t end = std::min(t.text.find('\n', from), t.text.size());
        size = std::min(size, garage::fittingFontSize(t.text.substr(from, end - from), rt->sizeDelta.x, t.fontSize));
        from = end + 1;
    }
    // The floor never enlarges a text: one built at 14 stays at 14 or less. One built at 30 that
    // would need 12 stops at 18 and may run past its box.
    t.fontSize = std::max(std::min(kSmallText, t.fontSize), size);
    return t;
}

GameObject& screen(Scene& scene, const std::string& canvasName) {
    GameObject& camera = scene.create("Main Camera");
    camera.setTag("MainCamera");
    camera.addComponent<Camera>().clearColor = kBackdrop;

    return makeCanvas(scene, canvasName);
}

Image& fill(GameObject& obj, Color color, ImageShape shape, float cornerRadius) {
    auto& img = obj.addComponent<Image>();
    img.color = color;
    img.shape = shape;
    img.cornerRadius = cornerRadius;
    // Decoration must not catch touches meant for a button; a face that is to be pressed turns
    // this on afterwards.
    img.raycastTarget = false;
    return img;
}

GameObject& logo(Scene& scene, GameObject& canvas, Vec2 offset, float scale) {
    const Vec2 centre{0.5f, 0.5f};
    GameObject& root = element(scene, "logo", canvas, centre, offset, {640, 240});
    root.transform().setLocalScale({scale, scale, 1});
    GameObject& badge = element(scene, "logobadge", root, {0.5f, 1}, {0, -44}, {112, 88});
    fill(badge, kAccent, ImageShape::Rounded, 22);
    GameObject& car = element(scene, "logocar", badge, centre, {0, 0}, {84, 64});
    Image& icon = fill(car, kBackdrop, ImageShape::Icon);
    icon.icon = "car";
    icon.iconColor = kBackdrop;
    // The boxes end at -14 and start at 14, and the words are aligned towards each other, so the
    // gap stays 28 whatever width the letters take.
    label(element(scene, "logonear", root, centre, {-144, -22}, {260, 96}), "NEAR", 84, true, kWhite,
          TextAlign::MiddleRight);
    label(element(scene, "logomiss", root, centre, {144, -22}, {260, 96}), "MISS", 84, true, kAccent,
          TextAlign::MiddleLeft);
    fill(element(scene, "logoline", root, centre, {0, -84}, {500, 6}), kAccent, ImageShape::Rounded, 3);
    return root;
}

void road(Scene& scene, GameObject& canvas) {
    GameObject& asphalt = element(scene, "road", canvas, {0.5f, 0}, {0, 0}, {0, 150}, {0.5f, 0});
    auto& rt = *asphalt.getComponent<RectTransform>();
    // With the anchors spread over the parent's width, sizeDelta.x is added to that width, so 0
    // makes the road exactly as wide as the canvas.
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 0};
    rt.sizeDelta = {0, 150};
    fill(asphalt, Color::fromBytes(38, 42, 54));
    // The edge lines and the three lane lines below are 30.5 apart (14, 44.5, 75, 105.5, 136),
    // which gives four equal lanes.
    for (float y : {14.0f, 136.0f}) {
        GameObject& edge = element(scene, "roadedge", asphalt, {0.5f, 0}, {0, y}, {0, 4});
        auto& e = *edge.getComponent<RectTransform>();
        e.anchorMin = {0, 0};
        e.anchorMax = {1, 0};
        e.sizeDelta = {0, 4};
        fill(edge, Color::fromBytes(236, 238, 244));
    }
    // Dashes 60 long every 120, across the widest screens, on the three lane lines.
    for (float y : {44.5f, 75.0f, 105.5f})
        for (int i = -12; i <= 12; ++i)
            fill(element(scene, "roadlane", asphalt, {0.5f, 0}, {float(i) * 120.0f, y}, {60, 3}),
                 Color::fromBytes(200, 204, 214));
}

GameObject& loadingBar(Scene& scene, GameObject& canvas, const std::string& fillName, Vec2 offset,
                       float initialWidth) {
    // 8 larger than the inner area both ways, so a rim of 4 shows around a full bar.
    GameObject& track = element(scene, fillName + "track", canvas, {0.5f, 0.5f}, offset,
                                {kBarTrackWidth + 8, kBarHeight + 8});
    fill(track, Color::fromBytes(44, 50, 70), ImageShape::Rounded, (kBarHeight + 8) / 2);
    GameObject& inner = element(scene, fillName + "inner", track, {0.5f, 0.5f}, {0, 0}, {kBarTrackWidth, kBarHeight});
    // Anchor and pivot are both at the left end, so a new width moves only the right end: 150 is
    // half full, 300 full.
    GameObject& bar = element(scene, fillName, inner, {0, 0.5f}, {0, 0}, {initialWidth, kBarHeight}, {0, 0.5f});
    fill(bar, kAccent, ImageShape::Rounded, kBarHeight / 2);
    return bar;
}

mainmenu::menuodagi& keyFocus(Scene& scene) {
    // Over the system dialogs too, whose buttons the keys reach; the ring shows only on the
    // topmost element under its own centre, so it never stands over a dialog's cover.
    GameObject& layer = makeCanvas(scene, "menuodagicanvas", platform::kSystemDialogOrder + 1);
    GameObject& ring = element(scene, "menuodagihalka", layer, {0, 1}, {}, {10, 10});
    auto& face = ring.addComponent<Image>();
    face.shape = ImageShape::Rounded;
    face.cornerRadius = 20;
    face.color = Color::fromBytes(251, 165, 0, 90);
    face.raycastTarget = false;
    ring.setActive(false);
    // Kept on the layer and not on the ring, so that its own object stays active while the ring is
    // switched off.
    auto& focus = layer.addComponent<mainmenu::menuodagi>();
    focus.halka = &ring;
    return focus;
}

}  // namespace scenes::kit
