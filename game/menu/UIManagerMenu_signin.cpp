// Sign-in to the games service at the first menu start of a launch, the badge with the
// player's name and picture, and the leaderboards screen.
#include "game/menu/UIManagerMenu.h"
#include "game/services/PixelImage.h"
#include "platform/games/games.h"

using namespace engine;

namespace {
std::shared_ptr<platform::GamesService> games() {
    auto* slot = Engine::current().findService<platform::GamesServiceSlot>();
    return slot ? slot->games : nullptr;
}
}  // namespace

// Silent first: a player the service knows is signed in without a dialog; the interactive
// sign-in only follows when the silent one fails. Later menu starts of the launch skip this.
void UIManagerMenu::startSignIn() { SignInFlow(); }

void UIManagerMenu::SignInNoSilent() {
    auto g = games();
    if (!g) return;
    std::weak_ptr<int> alive = servicestoken;
    g->signInInteractively([this, alive](const std::optional<platform::PlayerAccount>& a) {
        if (!alive.expired() && a) UpdateUIWithAccount(a->displayName);
    });
}

void UIManagerMenu::SignInFlow() {
    auto g = games();
    if (!g) return;
    std::weak_ptr<int> alive = servicestoken;
    std::weak_ptr<platform::GamesService> service = g;
    g->signInSilently([this, alive, service](const std::optional<platform::PlayerAccount>& a) {
        if (alive.expired()) return;
        if (a) return UpdateUIWithAccount(a->displayName);
        auto s = service.lock();
        if (!s) return;
        s->signInInteractively([this, alive](const std::optional<platform::PlayerAccount>& b) {
            if (!alive.expired() && b) UpdateUIWithAccount(b->displayName);
        });
    });
}

bool UIManagerMenu::isSignedIn() const {
    auto g = games();
    return g && g->isSignedIn();
}

bool UIManagerMenu::googleplaybaglimi() const { return googleplaybagli; }

// The badge stands on the main panel; in the garage it waits for the back button, which shows
// it again because the sign-in set googleplaybagli.
void UIManagerMenu::UpdateUIWithAccount(const std::string& displayName) {
    googleplaybagli = true;
    if (!hangiileri) show(iconplaygamesobject, true);
    if (nameplaygames) nameplaygames->text = displayName;
    PrintSignedPlayerInfo();
}

void UIManagerMenu::PrintSignedPlayerInfo() {
    auto g = games();
    if (!g) return;
    std::weak_ptr<int> alive = servicestoken;
    std::weak_ptr<platform::GamesService> service = g;
    g->loadCurrentPlayer([this, alive, service](const std::optional<platform::Player>& p) {
        if (alive.expired() || !p || !p->hasHiResImage) return;
        auto s = service.lock();
        if (!s) return;
        s->loadPicture(p->hiResImageUrl, [this, alive](const std::optional<platform::Picture>& picture) {
            if (alive.expired() || !m_userAvatar) return;
            if (picture) m_userAvatar->setPicture(picture->width, picture->height, picture->rgba);
            else m_userAvatar->clear();
        });
    });
}

void UIManagerMenu::leaderbordgoster() {
    clickcal();
    if (auto g = games()) g->showLeaderboards(nullptr);
}

void UIManagerMenu::inspectServices(Inspector& in) const {
    in.field("inappbikere", inappbikere);
    in.field("arabavideosumuizlendi", arabavideosumuizlendi);
    in.field("googleplaybaglimi", googleplaybagli);
    in.field("nameplaygames", nameplaygames ? nameplaygames->text : std::string());
    in.field("m_userAvatar", m_userAvatar && m_userAvatar->hasPicture());
}
