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

// ---- city map and run start
void UIManagerMenu::bolumegirisdeneme() { startbutton(); }
void UIManagerMenu::citybuttons(int kacincisehir) {
    if (kacinciharitaacik < kacincisehir) {
        playSound(errorsound);
        return;
    }
    Prefs::setInt(keys::multiplayeroyunmu, 0);
    multiplayeroyunmu = 0;
    if (AdmobAds* ads = AdmobAds::Instance) {
        ads->bolumayarla(0);  // the next reward goes to the run
        ads->reklamisagasagiayarla();
    }
    bannerac();
    Prefs::setInt(keys::kacincisehir, kacincisehir);
    clickcal();
    Prefs::setInt(keys::kacinciaraba, hangiaraba);
    Prefs::setInt(keys::hangibolumyuklenecek, kacincisehir % 5 + 3);
    Prefs::setInt(keys::kacinciharitaoynanan, kacincisehir);
    Engine::current().scenes().loadSceneAsync(8);
}
void UIManagerMenu::startbutton() { citybuttons(kacinciharitaacik); }

// ---- settings
void UIManagerMenu::settingbuton() {}
void UIManagerMenu::settingbutontersi() {}
void UIManagerMenu::setupSettings() {}

// ---- lucky wheel and wager lobby
void UIManagerMenu::setupLuckyWheel() {}
void UIManagerMenu::updateLuckyWheel() {}
void UIManagerMenu::updateWagerCountdown() {}

// ---- advertising, purchases, videos, sign-in
void UIManagerMenu::videoizlendiadmobad() {}
void UIManagerMenu::arabavideosuizle() {}
void UIManagerMenu::startSignIn() {}
void UIManagerMenu::setupPurchases() {}
void UIManagerMenu::setupPurchasePanel() {}
bool UIManagerMenu::googleplaybaglimi() const { return false; }
