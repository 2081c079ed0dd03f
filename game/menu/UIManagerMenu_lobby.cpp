// The wager lobby: a stake, the waiting picture until the matchmaking's opponent arrives, a
// 20-second countdown during which a car can still be picked, then the race.
#include "engine/prefs/prefs.h"
#include "game/menu/UIManagerMenu.h"
#include "game/garage/clicksolsag.h"
#include "game/menu/menu_texts.h"
#include "game/menu/wager_stake.h"
#include "game/save/save_keys.h"
#include "platform/matchmaking/matchmaking.h"

using namespace engine;
namespace keys = save::keys;

namespace {
constexpr int kLevelLoadingScene = 8;
constexpr int kMenuIdle = 2, kLobbyWaiting = 1, kWagerRace = 3;

platform::Matchmaking* matchmaking() {
    auto* s = Engine::current().findService<platform::MatchmakingService>();
    return s ? s->matchmaking.get() : nullptr;
}

void setMode(UIManagerMenu& m, int mode) {
    m.multiplayeroyunmu = mode;
    Prefs::setInt(keys::multiplayeroyunmu, mode);
}
}  // namespace

void UIManagerMenu::multiplayerpaneliac() {
    bannerac();
    clickcal();
    for (auto [a, s] : {std::pair{nextanim, "nextbuttontersi"}, {anim, "girispaneltersi"},
                        {hediyeanim, "hediyebuttontersi"}, {multiplayeranim, "multiplayeranimationduzu"}})
        play(a, s);
}

void UIManagerMenu::multiplayerpanelitersi() {
    bannerkapat();
    for (auto [a, s] : {std::pair{nextanim, "nextbuttonduzu"}, {anim, "girispanelduzu"},
                        {hediyeanim, "hediyebuttonduzu"}, {multiplayeranim, "multiplayeranimationtersi"}})
        play(a, s);
}

void UIManagerMenu::multiplayerbutton(int hangimulti) {
    clickcal();
    if (!mainmenu::stakeValid(hangimulti)) {  // no stake of nothing or less
        playSound(errorsound);
        return;
    }
    if (!mainmenu::stakeAffordable(money, hangimulti)) {
        errorcal();
        return;  // the stake accepted before, if any, stays
    }
    kacparalikmulti = kabuledilenstake = hangimulti;
    show(waitingimage, true);
    if (waitingtext) waitingtext->text = mainmenu::text("waitingplayer");
    multiplayerprogressbikere = true;
    rakipid.clear();
    rakipsahne = 0;
    // The opponent's arrival starts the countdown; a menu already gone ignores it.
    if (platform::Matchmaking* m = matchmaking())
        m->findOpponent({hangimulti, mainmenu::stakeSkill(multiplayerstakes, hangimulti)},
                        [self = this](const platform::Opponent& o) {
                            if (UIManagerMenu::Instance == self) self->rakipgeldi(o);
                        });
}

void UIManagerMenu::rakipgeldi(const platform::Opponent& opponent) {
    if (kabuledilenstake < 1 || digeroyuncugeldimi) return;
    rakipid = opponent.rival ? opponent.id : std::string();
    rakipsahne = opponent.rival ? opponent.rival->scene : 0;
    if (rakipbilgitext) rakipbilgitext->text = opponent.rival ? mainmenu::rivalLine(*opponent.rival) : std::string();
    multiplayerbaslat();
}

void UIManagerMenu::multiplayerbaslat() {
    if (kabuledilenstake < 1 || digeroyuncugeldimi) return;  // no stake accepted, or already counting
    setMode(*this, kLobbyWaiting);
    hangimenu = 0;
    hanginext = false;
    show(waitingimage, false);
    multiplayerprogressbikere = false;
    // The garage controls come in, so a car can be picked during the countdown.
    for (auto [a, s] : {std::pair{solbutonsaga, "solbutonsagaduzu"}, {sagbutonsola, "sagbutonsoladuzu"},
                        {coloranim, "colorbuttonduzu"}, {backbutonanim, "backbuttonduzu"},
                        {multiplayeranim, "multiplayeranimationtersi"}})
        play(a, s);
    show(countdownmultiplayer, true);
    if (backbuttonmultiplayer) backbuttonmultiplayer->interactable = false;
    if (inappbuttonmultiplayer) inappbuttonmultiplayer->interactable = false;
    digeroyuncuzaman = mainmenu::kWagerCountdownSeconds;
    digeroyuncugeldimi = true;
}

void UIManagerMenu::updateWagerCountdown() {
    if (!digeroyuncugeldimi) return;
    digeroyuncuzaman -= Time::deltaTime();
    if (digeroyuncuzaman >= 0) {
        if (countdownmultiplayer)
            if (auto* t = countdownmultiplayer->getComponent<Text>()) t->text = std::to_string(int(digeroyuncuzaman));
        return;
    }
    // The money may have been spent in the garage meanwhile: the stake is checked again, and a
    // race the player cannot pay for does not start.
    if (!mainmenu::stakeAffordable(money, kacparalikmulti)) {
        multiplayerbitir();
        errorcal();
        return;
    }
    setRewardReceiver(3);  // no video during the race pays
    // The race's mode, car, stake and level in one commit with the stake's charge.
    Prefs::transaction([&] { chargeWagerRace(); });
    Engine::current().scenes().loadSceneAsync(kLevelLoadingScene);
}

void UIManagerMenu::chargeWagerRace() {
    setMode(*this, kWagerRace);
    // The race drives an owned car; the menu after it opens on that car, not on a locked one
    // looked at during the countdown.
    hangiaraba = ownedCarOrFirst();
    Prefs::setInt(keys::kacinciaraba, hangiaraba);
    digeroyuncugeldimi = false;
    Prefs::setInt(keys::hangimulti, kacparalikmulti);  // the run pays from the stake it was charged
    moneydatabaseeksilt(int(mainmenu::stakeMoney(kacparalikmulti)));
    kabuledilenstake = 0;
    // Against a rival the race is driven on the road it was recorded on; the standing second car
    // races on any level.
    Prefs::setString(keys::multiplayerrakip, rakipid);
    Prefs::setInt(keys::hangibolumyuklenecek, rakipsahne ? rakipsahne : Rand::range(3, 7));
}

void UIManagerMenu::multiplayerkontrol() {
    if (digeroyuncugeldimi) multiplayerbitir();
    else multiplayerprogressiptal();
    digeroyuncugeldimi = false;
    Prefs::setInt(keys::multiplayeroyunmu, kMenuIdle);
}

void UIManagerMenu::multiplayerbitir() {
    setMode(*this, kMenuIdle);
    hangimenu = 0;
    hanginext = false;
    multiplayerprogressiptal();
    show(countdownmultiplayer, false);
    for (auto [a, s] : {std::pair{solbutonsaga, "solbutonsagatersi"}, {sagbutonsola, "sagbutonsolatersi"},
                        {coloranim, "colorbuttontersi"}})
        play(a, s);
    closeSubMenu();
    for (auto [a, s] : {std::pair{nextanim, "nextbuttonduzu"}, {anim, "girispanelduzu"},
                        {hediyeanim, "hediyebuttonduzu"}, {backbutonanim, "backbuttontersi"}})
        play(a, s);
    if (backbuttonmultiplayer) backbuttonmultiplayer->interactable = true;
    if (inappbuttonmultiplayer) inappbuttonmultiplayer->interactable = true;
    digeroyuncuzaman = mainmenu::kWagerCountdownSeconds;
    digeroyuncugeldimi = false;
    // Back on the main panel the garage shows the car in use again, not a car picked (perhaps
    // a locked one) during the countdown.
    if (garage::clicksolsag::Instance) garage::clicksolsag::Instance->kullanilanaraciayarla(kullanilanaraba);
    hangiaraba = kullanilanaraba + 1;
    loadCarColours(hangiaraba);
    show(kilitresmiobject, false);
}

void UIManagerMenu::multiplayerprogressiptal() {
    show(waitingimage, false);
    multiplayerprogressbikere = false;
    Prefs::setInt(keys::multiplayeroyunmu, kMenuIdle);
    if (platform::Matchmaking* m = matchmaking()) m->cancel();
    kabuledilenstake = 0;
    if (rakipbilgitext) rakipbilgitext->text.clear();
}

void UIManagerMenu::multiplayercarpi() { multiplayerprogressiptal(); }
