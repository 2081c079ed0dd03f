// The wager race's side of a run: the stake read at set-up, the finish over 5 km against the
// second car, the result screen with both purses counting, and the payout of twice the stake.
// The race's outcome is final at the finish: a won race's pot is saved as waiting there, so a
// game closed during the count is paid it once at the next menu start; the count's payment
// clears it in the same write. A lost race records nothing.
// Its other rules sit where they apply: no time-out, every contact light, no restart.
#include <algorithm>
#include <climits>

#include "engine/core/core.h"
#include "engine/prefs/prefs.h"
#include "game/run/velocitytest.h"
#include "game/save/save_keys.h"
#include "game/save/stored_values.h"
#include "platform/localisation/localisation.h"

using namespace engine;

namespace {
constexpr int kCountUpSource = 1;
constexpr float kWagerKilometres = 5;
constexpr int kWagerSteps = 3;         // the two car rows, then the count
constexpr int kWagerCountCalls = 202;  // more than the count's 201 calls
}  // namespace

void velocitytest::setUpWagerRace() {
    if (videoiconartion) videoiconartion->setActive(false);
    // A stake the lobby cannot have taken (below zero, or one whose double payout would not fit
    // the balance) reads as no stake.
    multiplayerkacparalikoyun = save::readInt(save::keys::hangimulti, 0, 0, INT_MAX / 2000);
    if (multiplayerarabaui) multiplayerarabaui->setActive(true);
    setUpRival();
}

// The finish's writes (a new top speed, a won pot waiting) are one commit.
void velocitytest::wagerFinish() {
    if (carZ() < float(multiplayerzkonum)) multiplayerkimkazandi = false;
    Prefs::transaction([&] {
        topSpeedRecord();
        recordWaitingWagerPot();
    });
    finishmi = true;
    setEngineVolume(0);
    setBlur(true);
    multiplayergameovermenu();
    frendugmesi = true;
    finishsayi = 1;
}

// The lobby's stakes make pots far below the waiting limit; one read from a stake the lobby
// never offers waits only up to that limit, and the count still pays it whole.
void velocitytest::recordWaitingWagerPot() {
    if (multiplayerkimkazandi && !runMoneyCredited) recordWaiting(static_cast<long long>(multiplayerkacparalikoyun) * 2000);
}

void velocitytest::multiplayergameovermenu() {
    if (gameOverStarted) return;
    gameOverStarted = true;
    revealedSteps = 0;
    freezeBackdrop();
    startRoutine(wagerGameOverRoutine());
}

// A tap skips the race's count as it skips the ordinary one: the car rows not yet in come in,
// and the count runs its own remaining steps at once, so it ends exactly where it would have
// (purses, result, payment once).
void velocitytest::skipWagerCount() {
    if (revealedSteps < 1) playOn(15, "multiplayeraracduzu");
    if (revealedSteps < 2) playOn(16, "multiplayeraracduzu");
    revealedSteps = kWagerSteps;
    cancelInvoke("sayimmultiplayer");
    for (int i = 0; i < kWagerCountCalls && !countUpFinished; ++i) sayimmultiplayer();
}

Routine velocitytest::wagerGameOverRoutine() {
    const std::string stake = std::to_string(static_cast<long long>(multiplayerkacparalikoyun) * 1000);
    setPurses(stake, stake);
    showLayer(0, false);
    showLayer(1, true);
    playOn(4, "gameoverscoreduzu");
    setGameOverText(8, "");
    setGameOverText(10, "");
    playOn(12, "gameoverbackgroundduzu");
    playOn(13, "gameoverbackgroundduzu");
    showRivalOnResult();
    co_await seconds(2);
    if (countUpFinished) co_return;  // skipped meanwhile
    playOn(15, "multiplayeraracduzu");
    revealedSteps = 1;
    co_await seconds(0.5);
    if (countUpFinished) co_return;
    playOn(16, "multiplayeraracduzu");
    revealedSteps = 2;
    co_await seconds(0.5);
    if (countUpFinished) co_return;
    revealedSteps = kWagerSteps;
    setPurses(stake, stake);
    invokeRepeating("sayimmultiplayer", &velocitytest::sayimmultiplayer, 0.0f, 0.01f);
    if (AudioSource* s = source(kCountUpSource)) s->play();
}

// The pot moves from the loser's purse to the winner's in steps of a two-hundredth: 200 steps
// and the final call, whatever the stake.
void velocitytest::sayimmultiplayer() {
    const long long s = multiplayerkacparalikoyun, m = multigerisayimdeger;
    const long long b = m + s * 1000, a = s * 2000;
    const std::string pot = std::to_string(a), left = std::to_string(s * 1000 - m), moved = std::to_string(b);
    if (b < a) {
        if (multiplayerkimkazandi) setPurses(moved, left);
        else setPurses(left, moved);
        multigerisayimdeger = static_cast<int>(m + s * 5);
        return;
    }
    if (multiplayerkimkazandi) {
        setPurses(pot, "0");
        setGameOverText(10, platform::localisedText("youwin"));
    } else {
        setPurses("0", pot);
        setGameOverText(10, platform::localisedText("youlose"));
    }
    if (AudioSource* src = source(kCountUpSource)) src->stop();
    playOn(9, "gameovermainmenuduzu");
    if (multiplayerkimkazandi && !runMoneyCredited) {
        runMoneyCredited = true;
        payClearingWaiting(a);
    }
    cancelInvoke("sayimmultiplayer");
    countUpFinished = true;
}

void velocitytest::setPurses(const std::string& player, const std::string& rival) {
    if (multiaraba1text) multiaraba1text->text = player;
    if (multiaraba2text) multiaraba2text->text = rival;
}

void velocitytest::multiplayerarabadeger(int zkonum) {
    if (multiplayeroyunmu != 3 || rakipayrildi) return;
    multiplayerzkonum = zkonum;
    // A rival past the finish drives on (its z decides the race), but its marker waits at the
    // bar's end instead of running off it.
    const float shown = std::min(float(zkonum), kWagerKilometres * 1000);
    if (multiplayerarabaui)
        multiplayerarabaui->transform().setLocalPosition({shown / (kWagerKilometres * 1000) * 500 - 250, -18.5f, 0});
}

// A rival who left cannot win the race: its position is set back to the start (the marker
// stays where it left, under the sign), so the player wins on reaching the finish wherever the
// rival was. Raising it past the finish instead would hand the pot to a car that never got there.
void velocitytest::oyuncuayrildi() {
    if (multiplayeroyunmu != 3 || rakipayrildi || finishmi) return;
    rakipayrildi = true;
    if (multiplayercarpiui) multiplayercarpiui->setActive(true);
    multiplayerzkonum = 0;
}

void velocitytest::inspectWager(Inspector& in) const {
    in.field("multiplayerkacparalikoyun", multiplayerkacparalikoyun);
    in.field("multiplayerzkonum", multiplayerzkonum);
    in.field("multiplayerkimkazandi", multiplayerkimkazandi);
    in.field("multigerisayimdeger", multigerisayimdeger);
    in.field("rakipid", rakip ? rakipid : std::string());
    in.field("rakipsuresi", rakip ? rakip->finishSeconds() : -1.0);
    in.field("rakipayrildi", rakipayrildi);
    in.field("yarissaati", yarissaati);
    in.field("oyuncubitirmesuresi", oyuncubitirmesuresi);
}
