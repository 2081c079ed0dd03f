// The menu's calls on the advertising controller: banner, interstitial and whether a rewarded
// video is ready. Without the services object (a menu started on its own) there are no ads.
#include "game/menu/UIManagerMenu.h"
#include "game/services/AdmobAds.h"

bool UIManagerMenu::rewardedVideoReady() const { return AdmobAds::Instance && AdmobAds::Instance->rewardedhazirmi(); }

void UIManagerMenu::showInterstitial() {
    if (AdmobAds::Instance) AdmobAds::Instance->interstialgoster();
}

void UIManagerMenu::bannerac() {
    if (AdmobAds::Instance) AdmobAds::Instance->bannerac();
}

void UIManagerMenu::bannerkapat() {
    if (AdmobAds::Instance) AdmobAds::Instance->bannerkapat();
}

void UIManagerMenu::setRewardReceiver(int receiver) {
    if (AdmobAds::Instance) AdmobAds::Instance->bolumayarla(receiver);
}

void UIManagerMenu::showRewardedVideo() {
    if (AdmobAds::Instance) AdmobAds::Instance->rewardedgoster();
}
