// The menu for the keys and a pad: a focus ring over the focused button, above the screens and
// below the ad sandboxes, taking no touches.
#include "game/menu/menuodagi.h"
#include "scenes/menu_scene.h"
#include "scenes/screen_kit.h"

namespace scenes {
using namespace engine;

void buildMenuKeys(Scene& scene, MenuRefs&) {
    mainmenu::menuodagi& keys = kit::keyFocus(scene);
    keys.girisekrani = scene.findIncludingInactive("touchtostart");
    // Escape closes the topmost panel; in the garage, the map and the share column it is the
    // back button. The phone's back key stays without effect in the menu.
    keys.geriler = {{"ratepleaseobject", "ratepleasekapat"}, {"inappobject", "inappcarpi"},
                    {"waitingimage", "multiplayercarpi"},   {"multiplayerpanel", "multiplayerpanelitersi"},
                    {"panel2setting", "settingbutontersi"}, {"gunlukpanel", "gunlukgiristersi"},
                    {"hediyepaneli", "hediyebuttontersi"},  {"backbuttonobject", "backbutton"}};
}

}  // namespace scenes
