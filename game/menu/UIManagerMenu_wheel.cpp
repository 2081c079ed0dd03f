// The daily panel with the lucky wheel (one spin every six hours, counted down on the spin
// button, a reminder notification for the next one) and the gift panel.
#include "engine/prefs/prefs.h"
#include "game/menu/UIManagerMenu.h"
#include "game/menu/menu_texts.h"
#include "game/menu/wheel_countdown.h"
#include "game/menu/wheel_spin.h"
#include "game/services/AdmobAds.h"
#include "game/save/save_keys.h"
#include "game/save/stored_values.h"
#include "platform/notifications/notifications.h"
#include "platform/platform.h"

using namespace engine;
namespace keys = save::keys;

namespace {
constexpr int kReminderId = 1;
constexpr const char* kReminderTitle = "*** FREE CAR ***";
constexpr int kFreeCarSpin = 10;       // the tenth spin unlocks car 18
constexpr const char* kAllCarsOffer = "allcars5dollar";
constexpr double kWheelResultSeconds = 3;  // the stopped wheel shows its prize this long

// Without a clock service this returns a default LocalTime, so callers need no null check of their
// own.
platform::LocalTime deviceNow() {
    auto* s = Engine::current().findService<platform::ClockService>();
    return s && s->clock ? s->clock->now() : platform::LocalTime{};
}

// Reminders share one id and fire one full spin wait from now. cancelFirst clears all pending
// notifications through cancelAll, not just this one.
void scheduleReminder(const std::string& text, bool cancelFirst) {
    auto* s = Engine::current().findService<platform::NotificationsService>();
    if (!s || !s->notifications) return;
    if (cancelFirst) s->notifications->cancelAll();
    s->notifications->schedule(kReminderId, kReminderTitle, text, mainmenu::kSpinWaitSeconds);
}

// Keeps a key that was never saved apart from a saved empty string, a difference countdownAtStart
// receives through the optionals.
std::optional<std::string> storedString(const char* key) {
    if (!Prefs::hasKey(key)) return std::nullopt;
    return Prefs::getString(key);
}
}  // namespace

// ---------------------------------------------------------------- countdown

void UIManagerMenu::scheduleStartReminder() {
    if (!startReminder) return;
    scheduleReminder(*startReminder, false);
    startReminder.reset();
}

void UIManagerMenu::setupLuckyWheel() {
    const platform::LocalTime now = deviceNow();
    sistemsaati = mainmenu::clockTimeOf(now);
    sistemtarihi = mainmenu::clockDateOf(now);
    std::optional<std::string> savedTime = storedString(keys::eskisistemsaati);
    std::optional<std::string> savedDate = storedString(keys::eskisistemtarihi);
    eskisistemsaati = savedTime.value_or("");
    eskisistemtarihi = savedDate.value_or("");
    const mainmenu::CountdownStart start = mainmenu::countdownAtStart(savedTime, savedDate, now);
    gerisayimsaniye = start.gerisayimsaniye;
    if (start.restart) {
        // First menu start ever, or a saved pair that cannot be trusted: the wait starts now.
        Prefs::setString(keys::eskisistemsaati, sistemsaati);
        Prefs::setString(keys::eskisistemtarihi, sistemtarihi);
        // Scheduled once the menu start's transaction has committed (scheduleStartReminder):
        // the sandbox keeps its notifications in the save's own file, through a connection of
        // its own, which cannot write while that transaction holds the file.
        startReminder = mainmenu::reminderText(save::readInt(keys::kacwheelfortune, 0, 0, INT_MAX));
    }
    gerisayim = start.gerisayim();
    invokeRepeating("sayim", &UIManagerMenu::sayim, 1, 1);
}

void UIManagerMenu::sayim() {
    if (gerisayim <= 0) {
        gerisayimtext = mainmenu::text("spin");
        showSpinDue(true);
    } else {
        const int g = --gerisayim;
        saat = g / 3600;
        dakika = g % 3600 / 60;
        saniye = g % 60;
        gerisayimtext = mainmenu::countdownText(g);
    }
    if (gerisayimtextcanvas) gerisayimtextcanvas->text = gerisayimtext;
    if (moregametext) moregametext->text = gerisayimtext;
}

void UIManagerMenu::gunlukgiristakemoney() {
    gerisayimsaniye = 0;
    const platform::LocalTime now = deviceNow();
    Prefs::setString(keys::eskisistemsaati, mainmenu::clockTimeOf(now));
    Prefs::setString(keys::eskisistemtarihi, mainmenu::clockDateOf(now));
    gerisayim = mainmenu::kSpinWaitSeconds;
    showSpinDue(false);
}

// The button stays pressable while the wait runs, so an early press gets its cue and sound
// instead of nothing: only its face tells due from waiting.
void UIManagerMenu::showSpinDue(bool due) {
    if (zarbuttonface) zarbuttonface->color = due ? zarhazirrenk : zarbeklerenk;
}

// ---------------------------------------------------------------- spin

void UIManagerMenu::zarbutton() {
    if (gerisayim > 0 || wheelfortunehazirmi || wheelsonucu) {
        flash(zartextanim, "zartextduzu");
        playSound(errorsound);
        return;
    }
    const float discAngle = wheelfortuneici ? wheelfortuneici->transform().localEulerAngles().z : 0;
    spinStartAngle = discAngle + float(Rand::range(0, 359));
    spinSector = mainmenu::wheelSector(mainmenu::spinRestAngle(spinStartAngle));
    spinSeconds = 0;
    // The spin, its prize and the restarted wait are saved as one: a game closed while the wheel
    // turns finds its prize at the next menu start, never the wait without the prize.
    Prefs::transaction([&] {
        const int before = kacwheelfortune++;
        if (before == kFreeCarSpin - 1 && hangiarabalaracik.size() >= 18) {
            hangiarabalaracik[17] = 1;
            writeOwnedCars();
        }
        Prefs::setInt(keys::kacwheelfortune, kacwheelfortune);
        Prefs::setInt(keys::wheelfortuneodul, spinSector);
        gunlukgiristakemoney();
    });
    // The spin's advertisement pays nobody; the menu gets its rewards back once the wheel has
    // stopped and that advertisement has closed.
    setRewardReceiver(3);
    if (rewardedVideoReady()) showRewardedVideo();
    else showInterstitial();
    if (wheelfortuneici) wheelfortuneici->transform().setLocalEulerAngles({0, 0, spinStartAngle});
    playSound(casinosound);
    clickcal();
    if (music) music->mute = true;
    show(wheelfortune, true);
    show(wheelmoneybox, true);
    show(wheelsonucpanel, false);
    writeNumber(wheelmoneytext, money);
    wheelfortunehiz = mainmenu::spinSpeed(0);
    wheelfortunehazirmi = true;
    reminderstring1 = mainmenu::reminderText(kacwheelfortune);
    scheduleReminder(reminderstring1, true);
}

void UIManagerMenu::updateLuckyWheel() {
    if (wheelsonucu) {
        spinSeconds += Time::deltaTime();
        if (spinSeconds < mainmenu::kSpinSeconds + kWheelResultSeconds) return;
        wheelsonucu = false;
        show(wheelfortune, false);
        show(wheelmoneybox, false);
        return;
    }
    if (!wheelfortunehazirmi) return;
    spinSeconds += Time::deltaTime();
    wheelfortunehiz = mainmenu::spinSpeed(spinSeconds);
    const bool atRest = spinSeconds >= mainmenu::kSpinSeconds;
    // At rest the disc shows exactly the angle its prize was decided by.
    const float angle = atRest ? mainmenu::spinRestAngle(spinStartAngle)
                               : float(spinStartAngle + mainmenu::spinTurn(spinSeconds));
    if (wheelfortuneici) wheelfortuneici->transform().setLocalEulerAngles({0, 0, angle});
    if (!atRest) return;
    kacinciwheelfortune = spinSector;
    payWheelSector(spinSector, true);
    // The wheel stays up a moment with what it paid and the money it came to.
    showWheelResult(spinSector);
    wheelsonucu = true;
    wheelfortunehazirmi = false;
    // The music comes back only when the player has it on.
    if (music) music->mute = !muzikacikmi;
    // Menu videos pay the menu again, but the spin's own video may still be open (the menu runs
    // on under it): the handover waits until it closes, so that video never pays the menu.
    if (AdmobAds::Instance) AdmobAds::Instance->bolumayarlaVideodanSonra(2);
}

void UIManagerMenu::showWheelResult(int sector) {
    const mainmenu::WheelPrize& prize = wheelprizes[size_t(sector - 1)];
    show(wheelsonucpanel, true);
    writeLine(wheelsonuctext, prize.allCarsOffer ? mainmenu::text("wheel_allcars_offer") : "+" + std::to_string(prize.money));
    if (wheelilerleme) {
        // The count to car 18 while it is still to win; the spin that wins it says so.
        std::string line;
        if (kacwheelfortune == kFreeCarSpin) line = mainmenu::text("wheel_car18_won");
        else if (kacwheelfortune < kFreeCarSpin)
            line = mainmenu::withNumber(mainmenu::text("wheel_progress"), std::to_string(kacwheelfortune) + "/10");
        writeLine(wheelilerleme, line);
        show(&wheelilerleme->gameObject(), !line.empty());
    }
    writeNumber(wheelmoneytext, money);
}

void UIManagerMenu::payCutOffSpin() {
    // 0 is no spin waiting; a value the game never writes (another type, outside 1..16) pays
    // nothing and stays as it is, like every such value in the save.
    const int sector = save::readInt(keys::wheelfortuneodul, 0, 1, mainmenu::kWheelSectorCount);
    if (sector == 0) return;
    kacinciwheelfortune = sector;
    // The all-cars offer is a purchase to make, not a prize: it is not opened unasked at start.
    payWheelSector(sector, false);
}

void UIManagerMenu::payWheelSector(int sector, bool openOffer) {
    const mainmenu::WheelPrize& prize = wheelprizes[size_t(sector - 1)];
    payClearing(prize.allCarsOffer ? 0 : prize.money, keys::wheelfortuneodul);
    if (!prize.allCarsOffer) {
        awardcal();
    } else if (openOffer) {
        playSound(award2sound);
        buyProduct(kAllCarsOffer);
    }
}

// ---------------------------------------------------------------- panels

void UIManagerMenu::gunlukgiris() {
    clickcal();
    // The top bar with the money stays while the daily panel is open: the prize is money.
    for (auto [a, s] : {std::pair{anim, "girispaneltersi"}, {nextanim, "nextbuttontersi"},
                        {gunlukgirisanim, "gunlukgiristersi"}, {hediyeanim, "hediyebuttontersi"},
                        {gunlukpanelanim, "gunlukpanelduzu"}})
        play(a, s);
}

void UIManagerMenu::gunlukgiristersi() {
    clickcal();
    for (auto [a, s] : {std::pair{gunlukpanelanim, "gunlukpaneltersi"}, {anim, "girispanelduzu"},
                        {nextanim, "nextbuttonduzu"}, {gunlukgirisanim, "gunlukgirisduzu"},
                        {hediyeanim, "hediyebuttonduzu"}})
        play(a, s);
}

void UIManagerMenu::hediyebutton() {
    bannerac();
    clickcal();
    for (auto [a, s] : {std::pair{anim, "girispaneltersi"}, {nextanim, "nextbuttontersi"},
                        {hediyeanim, "hediyebuttontersi"}, {hediyepanelianim, "hediyepaneliduzu"}})
        play(a, s);
    // Set each time the panel opens: a video must be ready and videoreklambikere must be true.
    if (hediyevideobutton) hediyevideobutton->interactable = rewardedVideoReady() && videoreklambikere;
    // A stored key means this button is left as it is; only its absence enables the button. The
    // same goes for the next one.
    if (facebookbutton && !Prefs::hasKey(keys::facebookbutton)) facebookbutton->interactable = true;
    if (youtubebutton && !Prefs::hasKey(keys::youtubebutton)) youtubebutton->interactable = true;
}

// Undoes hediyebutton: the banner call is reversed and the same four animators get their opposite
// clips.
void UIManagerMenu::hediyebuttontersi() {
    bannerkapat();
    clickcal();
    for (auto [a, s] : {std::pair{anim, "girispanelduzu"}, {nextanim, "nextbuttonduzu"},
                        {hediyeanim, "hediyebuttonduzu"}, {hediyepanelianim, "hediyepanelitersi"}})
        play(a, s);
}
