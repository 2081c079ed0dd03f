// The run's end: contacts with walls and traffic, the crash, the time-out and the finish, the
// top-speed record, the game-over routine and its money count-up, the rewarded videos, the
// pause menu and the buttons that leave the run.
//
// Money rule: the run's money reaches the balance exactly once, by whichever path comes first:
// the end of the count-up (when no four-times offer is made), the four-times video, or the
// main-menu and restart buttons of the game-over screen. creditRunMoney() is that one door.
// Once the results have the run's money (no continue is possible then), it is saved as waiting
// to be paid; the payment clears it in the same write, and a game closed before the payment
// finds it at the next menu start, which pays it once. A won wager race's pot waits the same
// way, from the finish until its count pays it.
#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/core.h"
#include "engine/core/number_text.h"
#include "engine/prefs/prefs.h"
#include "game/run/velocitytest.h"
#include "game/save/save_keys.h"
#include "game/save/stored_values.h"
#include "game/services/AdmobAds.h"
#include "game/traffic/pool_index.h"
#include "platform/games/games.h"
#include "platform/localisation/localisation.h"

using namespace engine;

namespace {
// Audio sources and clips of the run (the car's eight sources, trafikkornalar's fifteen clips).
constexpr int kHornSource = 0, kCountUpSource = 1, kEffectSource = 3, kRewardSource = 7;
constexpr size_t kCrashClip = 10, kScrapeClip = 11, kTickClip = 12;
constexpr int kHornClips = 10;
constexpr float kShakeIntensity = 0.05f;  // metres
constexpr int kContinueSeconds = 60;
constexpr int kMoneyRows = 100;           // count-up calls: 99 steps and the exact total
constexpr int kMenuLoader = 1, kLevelLoader = 8;
// Reveal steps of the game-over screen: 0 score, 1 distance, 2 near misses, 3 high speed,
// 4 the money (its count-up starts), 5 the oncoming lane (where the level has one).
constexpr int kMoneyStep = 4, kOncomingStep = 5, kRevealSteps = 6;

long long truncLong(float v) { return static_cast<long long>(std::trunc(v)); }

// The shortest text that reads back as the same float ("2", "2.0345"), cut to four characters.
std::string kilometreText(float km) {
    const std::string s = engine::numtext::shortest(km);
    return s.size() > 4 ? s.substr(0, 4) : s;
}

}  // namespace

// ---------------------------------------------------------------- money

// One unit of money per 5 m driven, of the distance the distance row showed. The total counts
// this same figure, so the rows on screen add up to the total even when the car still rolls
// behind the results (after a time-out or a finish).
long long velocitytest::distanceMoney() const { return truncLong(resultZ / 5); }

int velocitytest::addMoney(long long amount) {
    const int stored = save::saturatingAdd(save::readInt(save::keys::money, 0), amount);
    Prefs::setInt(save::keys::money, stored);
    return stored;
}

void velocitytest::creditRunMoney(int multiplier) {
    if (runMoneyCredited) return;
    runMoneyCredited = true;
    payClearingWaiting(truncLong(totalmoney) * multiplier);
}

void velocitytest::payClearingWaiting(long long amount) {
    Prefs::transaction([&] {
        addMoney(amount);
        Prefs::setInt(save::keys::bekleyenpara, 0);
    });
}

// The one-times amount, the least the run pays whichever way the player leaves the results.
void velocitytest::recordWaitingRunMoney() {
    if (!runMoneyCredited) recordWaiting(truncLong(totalmoney));
}

void velocitytest::recordWaiting(long long amount) {
    const long long held = std::clamp(amount, 0LL, static_cast<long long>(save::keys::bekleyenparaMax));
    Prefs::setInt(save::keys::bekleyenpara, static_cast<int>(held));
}

// ---------------------------------------------------------------- contacts

void velocitytest::onCollisionEnter(const Collision& c) {
    if (!c.other) return;
    if (c.other->name() == "yanduvar") {
        if (AudioSource* fx = source(kEffectSource); fx && trafikkornalar.size() > kScrapeClip)
            fx->playOneShot(trafikkornalar[kScrapeClip], 1);
        shakeCamera(kShakeIntensity);
    }
    if (c.other->tag() != "trafikarabalar") return;
    int index = traffic::poolIndexFromName(c.other->name());
    if (index < 0) return;  // not a car of the pool
    trafficContact(index);
    shakeCamera(kShakeIntensity);
    // Once the run has ended every contact is light, and a wager race cannot end by a crash.
    bool strong = std::fabs(c.impulse.x) > kStrongImpulse || std::fabs(c.impulse.z) > kStrongImpulse;
    if (!strong || runEnded() || multiplayeroyunmu == 3) lightContact();
    else crash();
}

void velocitytest::lightContact() {
    AudioSource* fx = source(kEffectSource);
    if (fx && trafikkornalar.size() > kScrapeClip) fx->playOneShot(trafikkornalar[kScrapeClip], 1);
    int horn = std::clamp(kornasirasi, 0, kHornClips - 1);
    if (AudioSource* h = source(kHornSource); h && size_t(horn) < trafikkornalar.size())
        h->playOneShot(trafikkornalar[size_t(horn)], 1);
    kornasirasi = horn == kHornClips - 1 ? 0 : horn + 1;
}

void velocitytest::crash() {
    topSpeedRecord();
    kazami = true;
    setEngineVolume(0);
    if (AudioSource* fx = source(kEffectSource); fx && trafikkornalar.size() > kCrashClip)
        fx->playOneShot(trafikkornalar[kCrashClip], 1);
    setBlur(true);
    frendugmesi = true;
    if (rewardedReady() && !videoizledimi) {
        if (rewardedgui) rewardedgui->setActive(true);
    } else {
        gameovermenu();
    }
}

void velocitytest::topSpeedRecord() {
    if (!topspeeddegistimi) return;
    Prefs::setInt(save::keys::topspeed, topspeedyeni);
    auto* slot = Engine::current().findService<platform::GamesServiceSlot>();
    if (slot && slot->games && slot->games->isSignedIn())
        slot->games->submitScore(topSpeedLeaderboard, topspeedyeni, "");
}

// ---------------------------------------------------------------- time-out and finish

void velocitytest::timeOutCheck() {
    if (multiplayeroyunmu == 3 || kalanzaman > 0 || finishmi || kazami || kalanzamanbikere != 0) return;
    topSpeedRecord();
    setBlur(true);
    setEngineVolume(0);
    surebittimi = true;
    frendugmesi = true;
    kalanzamanbikere = 1;
    if (rewardedReady() && !videoizledimi) {
        if (rewardedgui) rewardedgui->setActive(true);
    } else {
        gameovermenu();
    }
}

void velocitytest::finishCheck() {
    if (carZ() / 1000 < gidilecekmesafe || kazami || surebittimi || finishsayi != 0) return;
    if (multiplayeroyunmu == 3) wagerFinish();
    else ordinaryFinish();
}

// The finish's writes (a new top speed, the next city opened) are one commit.
void velocitytest::ordinaryFinish() {
    Prefs::transaction([&] {
        topSpeedRecord();
        unlockNextLevel();
    });
    setEngineVolume(0);
    finishmi = true;
    setBlur(true);
    gameovermenu();
    frendugmesi = true;
    finishsayi = 1;
}

// The level driven is compared with the highest open one as the run read it (inside the
// tables, level 1 when the store names none), so finishing the last level opens one past the
// tables once and never more, and a missing level key still counts as level 1. A missing open
// level reads as 1, which the finish of level 1 raises to 2.
void velocitytest::unlockNextLevel() {
    if (playedLevel <= 0) return;
    const int open = save::readInt(save::keys::kacinciharitaacik, 1, 1, INT_MAX);
    if (playedLevel == open) Prefs::setInt(save::keys::kacinciharitaacik, save::saturatingAdd(open, 1));
}

// ---------------------------------------------------------------- game over

void velocitytest::gameovermenu() {
    if (gameOverStarted) return;
    gameOverStarted = true;
    freezeBackdrop();
    revealedSteps = 0;
    startRoutine(gameOverRoutine());
}

// The screen comes in (backdrops, and the broken glass after a crash), then a row every 0.5 s:
// score, distance, near misses, high speed, the money (whose count-up starts there) and, in a
// level with an oncoming lane, that row. A skip may do the remaining steps while it waits.
Routine velocitytest::gameOverRoutine() {
    writeHeadline();
    showLayer(0, false);
    showLayer(1, true);
    if (kazami) showLayer(2, true);
    playOn(12, "gameoverbackgroundduzu");
    playOn(13, "gameoverbackgroundduzu");
    if (kazami) playOn(14, "gameoverkirikcamduzu");
    co_await seconds(2);
    co_await seconds(0.25);
    for (int step = 0; step < kRevealSteps; ++step) {
        if (step == kOncomingStep && !karsiseritvarmi) co_return;
        if (step > 0) co_await seconds(0.5);
        if (revealedSteps > step) co_return;  // skipped meanwhile
        revealStep(step, true);
    }
}

void velocitytest::revealStep(int step, bool withTick) {
    revealedSteps = step + 1;
    switch (step) {
        case 0:
            playOn(4, "gameoverscoreduzu");
            break;
        case 1:
            resultZ = carZ();
            setGameOverText(0, kilometreText(resultZ / 1000));
            setGameOverText(1, std::to_string(distanceMoney()));
            playOn(5, "gameoverdistanceduzu");
            break;
        case 2:
            setGameOverText(2, std::to_string(toplamcombosayisi));
            setGameOverText(3, std::to_string(static_cast<long long>(toplamcombosayisi) * 15));
            playOn(6, "gameovernearmissduzu");
            break;
        case 3:
            setGameOverText(4, fixedText(highspeedtotal, 1));
            setGameOverText(5, std::to_string(truncLong(highspeedtotal * 15)));
            playOn(7, "gameoveroverspeedduzu");
            break;
        case kMoneyStep:
            playOn(11, "gameovermoneyduzu");
            if (withTick) tick();
            totalmoney = float(static_cast<long long>(toplamcombosayisi) * 15 + distanceMoney() +
                               truncLong(highspeedtotal * 15));
            recordWaitingRunMoney();
            gameoversayi = 0;
            invokeRepeating("sayim", &velocitytest::sayim, 0.0f, 0.01f);
            if (AudioSource* s = source(kCountUpSource)) s->play();
            break;
        case kOncomingStep:
            if (!karsiseritvarmi) return;
            playOn(8, "gameoveroppositeduzu");
            break;
        default:
            return;
    }
    if (withTick) tick();
}

void velocitytest::sayimatla() {
    if (!gameOverStarted || countUpFinished) return;
    if (multiplayeroyunmu == 3) {
        skipWagerCount();
        return;
    }
    for (int step = revealedSteps; step < kRevealSteps; ++step) revealStep(step, false);
    // Where the count's 99 steps would have left it, then its end, which pays as it always does.
    gameoversayi = totalmoney / kMoneyRows * float(kMoneyRows - 1);
    countUpEnds();
}

void velocitytest::writeHeadline() {
    const char* key = kazami ? "run_crashed" : finishmi ? "run_city_done" : surebittimi ? "run_times_up" : "run_results";
    if (gameoverbaslik) gameoverbaslik->text = platform::localisedText(key);
}

// After a finish, when the next city is open (this finish opened it, or an earlier one did): the
// line that names it and says where it is chosen.
void velocitytest::showNextCity() {
    if (!nexticon || playedLevel <= 0) return;
    const int open = save::readInt(save::keys::kacinciharitaacik, 1, 1, INT_MAX);
    if (open <= playedLevel) return;
    if (auto* line = nexticon->getComponent<Text>()) {
        std::string text = platform::localisedText("next_city_open");
        const std::string city = std::to_string(static_cast<long long>(playedLevel) + 1);
        if (size_t at = text.find("{n}"); at != std::string::npos) text.replace(at, 3, city);
        line->text = text;
    }
    nexticon->setActive(true);
}

// 99 steps of a hundredth of the total, then the exact total. The steps are counted, not
// compared as sums of floats, so rounding never adds a hundred-and-first call.
void velocitytest::sayim() {
    const float step = totalmoney / kMoneyRows;
    const int done = step > 0 ? static_cast<int>(std::lround(gameoversayi / step)) : kMoneyRows;
    if (done < kMoneyRows - 1) {
        gameoversayi = step * float(done + 1);
        setGameOverText(9, truncText(gameoversayi));
        return;
    }
    countUpEnds();
}

void velocitytest::countUpEnds() {
    setGameOverText(9, truncText(totalmoney));
    if (AudioSource* s = source(kCountUpSource)) s->stop();
    tick();
    const bool offer = rewardedReady() && videoreklambikere;
    if (kazami || (!finishmi && surebittimi)) {
        if (offer && ikikatbutton) ikikatbutton->setActive(true);
        else creditRunMoney(1);
        playOn(9, "gameovermainmenuduzu");
        playOn(10, "gameoverrestartduzu");
        if (nexticon) nexticon->setActive(false);
    } else if (finishmi) {
        if (offer && ikikatbutton) ikikatbutton->setActive(true);
        else creditRunMoney(1);
        // The main-menu button comes in whichever way the money went: after a finish the HUD
        // and its pause button are gone, and the menu is the way to the newly opened city.
        playOn(9, "gameovermainmenuduzu");
        playOn(10, "gameoverrestartduzu");
        showNextCity();
    }
    setGameOverText(8, std::to_string(totalscore));
    cancelInvoke("sayim");
    countUpFinished = true;
}

// ---------------------------------------------------------------- videos

void velocitytest::videoizlendiadmobad() {
    if (hangivideobutton) {
        videoizledimi = true;
        videoreklambikere = false;
        setGameOverText(9, std::to_string(truncLong(totalmoney) * 4));
        if (AudioSource* s = source(kRewardSource)) s->play();
        if (ikikatbutton) ikikatbutton->setActive(false);
        Prefs::transaction([&] {
            creditRunMoney(4);
            Prefs::setInt(save::keys::kacvideo, save::saturatingAdd(save::readInt(save::keys::kacvideo, 0, 0, INT_MAX), 1));
        });
        return;
    }
    // A continue pays only while the game-over screen has not begun: the screen has already
    // hidden the HUD and is counting the money of this end.
    if (gameOverStarted) return;
    if (rewardedgui) rewardedgui->setActive(false);
    videoizledimi = true;
    videoreklambikere = false;
    if (AudioSource* s = source(kRewardSource)) s->play();
    frendugmesi = false;
    kazami = false;
    surebittimi = false;
    kalanzamanbikere = 0;
    kalanzaman += kContinueSeconds;
    setBlur(false);
    setEngineVolume(0.2f);
}

void velocitytest::ikikatkazan() {
    hangivideobutton = true;
    ShowRewardedAd();
}

void velocitytest::videoiconartionbutton() {
    hangivideobutton = false;
    ShowRewardedAd();
}

void velocitytest::ShowRewardedAd() {
    if (AdmobAds* a = ads()) a->rewardedgoster();
}

void velocitytest::videokapatildi() {
    if (ikikatbutton) ikikatbutton->setActive(false);
}

void velocitytest::nothanksbutton() {
    Time::setTimeScale(1);
    if (rewardedgui) rewardedgui->setActive(false);
    gameovermenu();
}

// ---------------------------------------------------------------- pause menu and buttons

void velocitytest::pausebutton() {
    Time::setTimeScale(0);
    setEngineVolume(0);
    showLayer(0, false);
    showLayer(3, true);
}

void velocitytest::pausecontiune() {
    if (AdmobAds* a = ads()) a->bannerkapat();
    Time::setTimeScale(1);
    setEngineVolume(0.2f);
    showLayer(0, true);
    showLayer(3, false);
}

void velocitytest::pausemainmenu() {
    if (AdmobAds* a = ads()) a->bolumayarla(2);
    if (multiplayeroyunmu == 3 && !videoizledimi) showInterstitial();
    loadScene(kMenuLoader);
}

void velocitytest::pauserestart() {
    if (multiplayeroyunmu == 3) return;
    if (!videoizledimi) showInterstitial();
    restartLevel();
}

// A wager race is not restarted: a reload would race again for free and pay the stake again.
void velocitytest::restartgame() {
    if (multiplayeroyunmu == 3) return;
    if (!videoizledimi) showInterstitial();
    restartLevel();
}

void velocitytest::restartbutton() {
    if (multiplayeroyunmu == 3) return;
    Time::setTimeScale(1);
    if (!videoizledimi) {
        creditRunMoney(1);
        showInterstitial();
    }
    loadScene(kLevelLoader);
}

void velocitytest::mainmenu() {
    if (!videoizledimi && multiplayeroyunmu != 3) {
        creditRunMoney(1);
        showInterstitial();
    }
    if (AdmobAds* a = ads()) a->bolumayarla(2);
    loadScene(kMenuLoader);
}

// Stores the level scene of the chosen city (city mod 5 + 3, never outside 3..7 even for a
// negative city) and loads the level loading screen.
void velocitytest::restartLevel() {
    int city = save::readInt(save::keys::kacincisehir, 0);
    Prefs::setInt(save::keys::hangibolumyuklenecek, (city % 5 + 5) % 5 + 3);
    loadScene(kLevelLoader);
}

void velocitytest::onApplicationFocus(bool hasFocus) {
    if (hasFocus) return;
    // Only where the player could press pause: the HUD is up, and neither the pause menu nor the
    // continue offer (which covers the HUD and already waits for the player) is open.
    const bool hudShown = canvaslar[0] ? canvaslar[0]->activeSelf() : !runEnded();
    const bool paused = canvaslar[3] && canvaslar[3]->activeSelf();
    const bool offered = rewardedgui && rewardedgui->activeSelf();
    if (hudShown && !paused && !offered) pausebutton();
}

// ---------------------------------------------------------------- helpers

// Leaving the run always runs the next scene at normal speed: a paused run's time scale of 0
// would otherwise stall every timed wait of the loading screen.
void velocitytest::loadScene(int buildIndex) {
    Time::setTimeScale(1);
    Engine::current().scenes().loadSceneAsync(buildIndex);
}

AdmobAds* velocitytest::ads() const { return admobscript ? admobscript : AdmobAds::Instance; }

bool velocitytest::rewardedReady() const {
    AdmobAds* a = ads();
    return a && a->rewardedhazirmi();
}

void velocitytest::showInterstitial() {
    if (AdmobAds* a = ads()) a->interstialgoster();
}

void velocitytest::tick() {
    if (AudioSource* fx = source(kEffectSource); fx && trafikkornalar.size() > kTickClip)
        fx->playOneShot(trafikkornalar[kTickClip], 1);
}

void velocitytest::showLayer(int i, bool shown) {
    if (i >= 0 && i < 4 && canvaslar[size_t(i)]) canvaslar[size_t(i)]->setActive(shown);
}

void velocitytest::playOn(size_t entry, const std::string& state) {
    if (Animator* a = animator(entry)) a->play(state);
}

void velocitytest::setGameOverText(int i, const std::string& s) {
    if (i >= 0 && i < int(gameovertexts.size()) && gameovertexts[size_t(i)]) gameovertexts[size_t(i)]->text = s;
}

void velocitytest::shakeCamera(float intensity) {
    Camera* cam = activeCamera();
    if (auto* shake = cam ? cam->gameObject().getComponent<CameraShake>() : nullptr) shake->shake(intensity);
}

void velocitytest::setBlur(bool on) {
    if (Camera* cam = activeCamera()) {
        cam->blur = on;
        if (!on) cam->blurFrozen = false;
    }
}

// The results stand over a still, blurred world: the renderer blurs it once and keeps showing
// that picture (until the blur goes), instead of drawing the level under the results every frame.
void velocitytest::freezeBackdrop() {
    if (Camera* cam = activeCamera()) cam->blurFrozen = true;
}

void velocitytest::inspectRunEnd(Inspector& in) const {
    in.field("kornasirasi", kornasirasi);
    in.field("videoizledimi", videoizledimi);
    in.field("videoreklambikere", videoreklambikere);
    in.field("hangivideobutton", hangivideobutton);
    in.field("totalmoney", totalmoney);
    in.field("gameoversayi", gameoversayi);
    in.field("kalanzamanbikere", kalanzamanbikere);
    in.field("finishsayi", finishsayi);
    in.field("karsiseritvarmi", karsiseritvarmi);
    in.field("playedLevel", playedLevel);
    in.field("gameOverStarted", gameOverStarted);
    in.field("runMoneyCredited", runMoneyCredited);
    in.field("countUpFinished", countUpFinished);
    in.field("revealedSteps", revealedSteps);
}
