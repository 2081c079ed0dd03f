// Steps of the menu controller that belong to the city map, settings, lucky wheel, wager lobby,
// purchases, menu videos, sharing and sign-in. Until each is built it does the least that keeps
// the menu whole: nothing, or (the city map) start a run in the highest open city, so a run can
// be started from the garage. When one is built, delete its definition here and define it in
// the file of its concern.
#include "engine/prefs/prefs.h"
#include "game/garage/UIManagerMenu.h"
#include "game/save/save_keys.h"
#include "game/services/AdmobAds.h"

using namespace engine;
namespace keys = save::keys;

// ---- advertising, purchases, videos, sign-in
void UIManagerMenu::videoizlendiadmobad() {}
void UIManagerMenu::arabavideosuizle() {}
void UIManagerMenu::buyProduct(const std::string&) {}
void UIManagerMenu::startSignIn() {}
void UIManagerMenu::setupPurchases() {}
void UIManagerMenu::setupPurchasePanel() {}
bool UIManagerMenu::googleplaybaglimi() const { return false; }
