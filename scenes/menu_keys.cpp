// The menu for the keys and a pad: a focus ring over the focused button, above the screens and
// below the ad sandboxes, taking no touches.
#include "game/menu/menuodagi.h"
#include "scenes/menu_scene.h"
#include "scenes/screen_kit.h"

namespace scenes {
using namespace engine;

void buildMenuKeys(Scene& scene, MenuRefs&) {
    kit::keyFocus(scene).girisekrani = scene.findIncludingInactive("touchtostart");
}

}  // namespace scenes
