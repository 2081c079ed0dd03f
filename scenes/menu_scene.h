// The menu scene (build index 2): the lit garage with the eighteen cars on a turntable, the
// garage camera on its pivot, and the canvas of screens the menu controller slides in and out.
//
// The builder runs in parts, one file each, sharing MenuRefs:
//   menu_scene.cpp        the scene's objects and components, wiring every reference
//   menu_garage.cpp       room, stage, car models with wheels, headlights and paint
//   menu_screens.cpp      intro, top bar, main panel, next / gift / back buttons
//   menu_garage_panel.cpp arrows, lock picture with its four indicators, garage buttons
//   menu_submenus.cpp     colours and reflection, performance, horn and lights
//   menu_services.cpp     purchase panel, share sub-panel, rate prompt, games badge and the
//                         service buttons (leaderboard, shop, rating, more games)
// Scene values (prices, camera tuning) live in menu_values.cpp.
#pragma once
#include <array>
#include <string>

#include "engine/core/core.h"

class UIManagerMenu;
namespace garage {
class clicksolsag;
class menudatabase;
class menuaracsesleri;
class menucamerac;
}  // namespace garage

namespace scenes {

struct MenuRefs {
    UIManagerMenu* menu = nullptr;
    garage::clicksolsag* carousel = nullptr;
    garage::menudatabase* stats = nullptr;
    garage::menuaracsesleri* engineSounds = nullptr;
    garage::menucamerac* followCamera = nullptr;
    engine::GameObject* canvas = nullptr;  // the screen layer every screen hangs under
};

void buildMenuScene(engine::Scene& scene);

// Files the caption of a button made by the menu's UI kit under its localisation key.
void localiseCaption(UIManagerMenu& menu, engine::GameObject& button, const std::string& key, int index = -1);

void buildMenuGarage(engine::Scene& scene, MenuRefs& refs);
void buildMenuScreens(engine::Scene& scene, MenuRefs& refs);
void buildMenuGaragePanel(engine::Scene& scene, MenuRefs& refs);
void buildMenuSubMenus(engine::Scene& scene, MenuRefs& refs);

// Panels built elsewhere. Each gets its (empty) panel object, already named, placed, with its
// animator states, and adds its contents and bindings.
void buildMenuCityMap(engine::Scene& scene, MenuRefs& refs, engine::GameObject& nextbutton2);
void buildMenuSettings(engine::Scene& scene, MenuRefs& refs, engine::GameObject& panel2setting);
void buildMenuRewards(engine::Scene& scene, MenuRefs& refs, engine::GameObject& canvas);
void buildMenuLobby(engine::Scene& scene, MenuRefs& refs, engine::GameObject& canvas);
void buildMenuPurchasePanel(engine::Scene& scene, MenuRefs& refs, engine::GameObject& inappobject);
void buildMenuShare(engine::Scene& scene, MenuRefs& refs, engine::GameObject& canvas);
// The keys' and pad's way through the menu: the focus ring on a canvas of its own.
void buildMenuKeys(engine::Scene& scene, MenuRefs& refs);
// The games badge, the service buttons and the rate prompt's contents (after the panels).
void buildMenuServices(engine::Scene& scene, MenuRefs& refs);

}  // namespace scenes
