// The menu's rewarded videos: money (1000 or 3000, one a visit), the car on show, and the
// hundredth video of the player's history, which unlocks car 14.
#include "engine/prefs/prefs.h"
#include "game/menu/UIManagerMenu.h"
#include "game/save/save_keys.h"
#include "game/services/AdmobAds.h"

using namespace engine;
namespace keys = save::keys;

namespace {
constexpr int kVideosForCar14 = 100;
constexpr int kCar14Index = 13;
constexpr int kMenuLoadingScene = 1;
}  // namespace

void UIManagerMenu::ShowRewardedAd() {
    if (AdmobAds::Instance) AdmobAds::Instance->rewardedgoster();
}

void UIManagerMenu::videoizle() {
    hangivideoizlendi = 1;
    arabavideosumuizlendi = false;
    ShowRewardedAd();
}

void UIManagerMenu::videoizle3000() {
    hangivideoizlendi = 3;
    arabavideosumuizlendi = false;
    ShowRewardedAd();
}

// The form of the garage's video button shown while a car is still locked. Like every menu
// video offer it plays only a ready video and only once a visit; otherwise the error sound.
void UIManagerMenu::garageVideoButton() {
    if (!rewardedVideoReady() || !videoreklambikere) {
        playSound(errorsound);
        return;
    }
    videoizle();
}

void UIManagerMenu::arabavideosuizle() {
    arabavideosumuizlendi = true;
    ShowRewardedAd();
}

// A watched video's reward (money or a car, the video count, car 14 at the hundredth) is one
// commit.
void UIManagerMenu::videoizlendiadmobad() {
    Prefs::transaction([&] { payWatchedVideo(); });
}

void UIManagerMenu::payWatchedVideo() {
    if (arabavideosumuizlendi) {
        grantSelectedCar();  // the car on show, without money
        return;
    }
    videoreklambikere = false;
    show(menuvideobuttongercek, false);
    if (inappvideobutton) inappvideobutton->interactable = false;
    if (hediyevideobutton) hediyevideobutton->interactable = false;
    moneydatabase(hangivideoizlendi * 1000);
    awardcal();
    ++kacvideoizlendi;
    writeNumber(textvideoust, kacvideoizlendi);
    Prefs::setInt(keys::kacvideo, kacvideoizlendi);
    if (kacvideoizlendi == kVideosForCar14) {
        hangiarabalaracik[kCar14Index] = 1;
        writeOwnedCars();
        Engine::current().scenes().loadSceneAsync(kMenuLoadingScene);
    }
}

void UIManagerMenu::videokapatildi() {
    videoreklambikere = false;
    show(menuvideobuttongercek, false);
    show(menuvideobutton, false);
    if (inappvideobutton) inappvideobutton->interactable = false;
    if (hediyevideobutton) hediyevideobutton->interactable = false;
}
