// The menu for the keys and a pad: a focus ring over the focused button, above the screens and
// below the ad sandboxes, taking no touches.
#include "game/menu/menuodagi.h"
#include "scenes/menu_scene.h"
#include "scenes/menu_ui_kit.h"

namespace scenes {
using namespace engine;
using namespace menuui;

void buildMenuKeys(Scene& scene, MenuRefs&) {
    GameObject& layer = scene.create("menuodagicanvas");
    layer.layer = 5;
    layer.addComponent<Canvas>().sortingOrder = 400;
    GameObject& ring = element(scene, "menuodagihalka", layer, kTopLeft, {}, {10, 10});
    auto& face = ring.addComponent<Image>();
    face.shape = ImageShape::Rounded;
    face.cornerRadius = 20;
    face.color = Color::fromBytes(251, 165, 0, 90);
    face.raycastTarget = false;
    ring.setActive(false);
    auto& focus = layer.addComponent<mainmenu::menuodagi>();
    focus.halka = &ring;
    focus.girisekrani = scene.findIncludingInactive("touchtostart");
}

}  // namespace scenes
