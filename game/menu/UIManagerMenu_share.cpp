// Sharing a picture of the garage, the social links with their one-time rewards, the rate
// prompt and the store pages.
#include "engine/prefs/prefs.h"
#include "game/menu/UIManagerMenu.h"
#include "game/save/save_keys.h"
#include "platform/links/links.h"
#include "platform/sharing/sharing.h"

using namespace engine;
namespace keys = save::keys;
using platform::LinkRole;

namespace {
constexpr const char* kFacebookApp = "com.facebook.katana";
constexpr const char* kShareTitle = "Google Play & App Store";
constexpr const char* kShareText = "Download now";
constexpr int kSocialPageReward = 5000;
constexpr int kVideoChannelReward = 3000;
constexpr int kRateReward = 30000;

std::shared_ptr<platform::Sharing> sharing() {
    auto* slot = Engine::current().findService<platform::SharingService>();
    return slot ? slot->sharing : nullptr;
}

void openLink(LinkRole role) {
    auto* slot = Engine::current().findService<platform::LinksService>();
    if (slot && slot->links) slot->links->open(role);
    else logLine(std::string("links: no links service; ") + platform::toString(role) + " not opened");
}

// Captures the frame and hands the picture on. The callbacks hold the service only, never the
// menu: they change no game state, so one arriving after the menu has gone is harmless.
void captureAndShare(platform::ShareTarget target, std::string title, std::string text, bool sayWhenBack) {
    std::shared_ptr<platform::Sharing> s = sharing();
    if (!s) return;
    std::weak_ptr<platform::Sharing> weak = s;
    s->captureScreenshot([weak, target, title, text, sayWhenBack](const platform::Screenshot& shot) {
        auto service = weak.lock();
        if (!service) return;
        std::function<void()> back;
        if (sayWhenBack) back = [] { logLine("Sharing flow is finished, User has retured to the app"); };
        service->share(target, shot, title, text, back);
    });
}
}  // namespace

void UIManagerMenu::sharebutton() {
    bannerkapat();
    show(menuvideobuttongercek, false);
    show(menuvideobutton, false);
    shareiconacikmi = true;
    for (auto [a, s] : {std::pair{solbutonsaga, "solbutonsagatersi"}, {sagbutonsola, "sagbutonsolatersi"},
                        {coloranim, "colorbuttontersi"}, {sharebuttonanim, "sharebuttontersi"},
                        {nextanim, "nextbuttontersi"}, {anim2, "ustimagetersi"}})
        play(a, s);
    hangimenu = 2;
    play(sharebutton2anim, "sharebutton2duzu");
    closeSubMenu();
    show(supercarlogo, true);
}

void UIManagerMenu::sharebuttonfacebook() {
    if (!IsAppInstalled(kFacebookApp)) return;
    captureAndShare(platform::ShareTarget::Facebook, "", "", false);
}

void UIManagerMenu::sharebuttonwhatsapp() { captureAndShare(platform::ShareTarget::WhatsApp, "", kShareTitle, false); }

void UIManagerMenu::sharebutton2() { captureAndShare(platform::ShareTarget::Chooser, kShareTitle, kShareText, true); }

bool UIManagerMenu::IsAppInstalled(const std::string& bundleID) {
    logLine(" ********LaunchOtherApp ");
    std::shared_ptr<platform::Sharing> s = sharing();
    return s && s->isAppInstalled(bundleID);
}

// The social rewards are paid once: a key already present (a second press before the button
// went grey, a save that has it) opens the page and pays nothing. The mark and the money are
// one commit.
void UIManagerMenu::payOnce(const char* paidKey, int reward) {
    Prefs::transaction([&] {
        const bool paid = Prefs::hasKey(paidKey);
        Prefs::setInt(paidKey, 1);
        if (!paid) moneydatabase(reward);
    });
}

void UIManagerMenu::facebooklike() {
    openLink(LinkRole::SocialPage);
    if (facebookbutton) facebookbutton->interactable = false;
    payOnce(keys::facebookbutton, kSocialPageReward);
}

void UIManagerMenu::youtobebutton() {
    if (youtubebutton) youtubebutton->interactable = false;
    payOnce(keys::youtubebutton, kVideoChannelReward);
    openLink(LinkRole::VideoChannel);
}

void UIManagerMenu::ratebutton() { openLink(LinkRole::StorePage); }

void UIManagerMenu::multiplayerpaneli() {
    Prefs::setInt(keys::rateyapildimi, 1);
    openLink(LinkRole::StorePage);
}

void UIManagerMenu::ratepleaseokey() {
    show(ratepleaseobject, false);
    ++menukacincigiris;  // in memory only: the prompt does not come back in this visit
    payOnce(keys::rateyapildimi, kRateReward);
    openLink(LinkRole::StorePage);
}

void UIManagerMenu::ratepleasekapat() {
    show(ratepleaseobject, false);
    ++menukacincigiris;
}

void UIManagerMenu::moregamesbutton() { openLink(LinkRole::PublisherPage); }

void UIManagerMenu::refresh() { clickcal(); }
