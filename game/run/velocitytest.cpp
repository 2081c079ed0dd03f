/*
 * Drives the player's car through a run and keeps its score, nitro, clock and HUD. awake reads the
 * controls, the car and the level from the save, in that order, and start arms the gearbox timer.
 * Button calls set held flags or immediate effects such as sound; fixedUpdate turns the flags into
 * velocity and force and then measures speed, which the per-frame code reads. update counts near
 * misses, and lateUpdate derives rpm, nitro, clock and score from the state the frame left behind.
 * The gearbox closes the loop by turning rpm into the force for later physics steps.
 */
#include "game/run/velocitytest.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "game/run/run_button.h"
#include "game/save/save_keys.h"
#include "game/save/stored_values.h"
#include "game/services/AdmobAds.h"
#include "game/traffic/pool_index.h"
#include "game/traffic/trafikolusturma.h"

using namespace engine;

velocitytest* velocitytest::Instance = nullptr;

namespace {
constexpr float kCreepSpeed = 9;          // m/s held with nothing pressed below 35 km/h
constexpr float kCreepLimit = 35;         // km/h
constexpr float kBrakeForce = 60000;      // N
constexpr float kStartForce = 8000;       // N, gear 1 until the first shift
constexpr float kForcePerRatio = 5000;    // N per unit of gear ratio
// The gap between the two keeps the gearbox from hunting. An upshift at 7500 scales rpm by the new
// ratio over the old, so neighbouring ratios must stay above 0.6 of each other, or the result
// falls under 4500 and shifts straight back.
constexpr float kUpshiftRpm = 7500, kDownshiftRpm = 4500;
// Nitro burns 0.3 of its store per 1/60 s of game time, so a full store lasts the same 5.6 s at
// every frame rate (334 frames on a 60 Hz phone).
constexpr float kNitroDrain = 0.3f;
constexpr float kNitroDrainRate = kNitroDrain * 60;  // per second
constexpr float kNearMissSpeed = 150;     // km/h
constexpr float kNearMissReach = 2;       // m
constexpr float kComboFrames = 120;       // a combo closes on the frame after this many
constexpr float kHornReach = 70;          // m

}  // namespace

// ---------------------------------------------------------------- statistics and formats

std::array<float, 4> velocitytest::carStatistics(int c, int k0, int k1, int k2) {
    // Cars 14 and 15 leave the rising series: their base values are fixed and their top speeds are
    // 230 and 240, where the general formula would give 330 and 340.
    if (c == 14 || c == 15)
        return {1.2f + float(k0) * 0.02f, 1.2f + float(k1) * 0.02f, 0.12f + float(k2) * 0.002f,
                90.0f + 10.0f * float(c)};
    // The four values scale gas force, brake force and tilt steering, and give the nominal top
    // speed in km/h. Car 5 with upgrade levels 3, 3, 3 gets 1.46, 1.46, 0.146 and 240; upgrades
    // never touch the top speed.
    float base = float(c - 1);
    return {base * 0.1f + 1.0f + float(k0) * 0.02f, base * 0.1f + 1.0f + float(k1) * 0.02f,
            base * 0.01f + 0.1f + float(k2) * 0.002f, 190.0f + 10.0f * float(c)};
}

// Cuts toward zero instead of rounding, so 99.9 reads 99 and a slight backward roll of -0.5 reads
// 0.
std::string velocitytest::truncText(float v) {
    return std::to_string(static_cast<long long>(std::trunc(v)));
}

std::string velocitytest::fixedText(float v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, double(v));
    return buf;
}

// ---------------------------------------------------------------- set-up

void velocitytest::awake() {
    Instance = this;
    rewards::setReceiver(rewards::Slot::Run, this);
    readControlMode();
    GameObject* traffic = scene().find("trafikolusturma");
    trafikolusturmascript = traffic ? traffic->getComponent<trafikolusturma>() : nullptr;
    readCarAndUpgrades();
    // Needs the car number and upgrade digits just read; steering, pushing and the high-speed
    // threshold all work from this array.
    aracbilgileri = carStatistics(kacinciaraba, kacincikademe[0], kacincikademe[1], kacincikademe[2]);
    if (Prefs::hasKey(save::keys::multiplayeroyunmu)) {
        // Has to be known before readLevel, which gives mode 3 its own time and distance instead
        // of the level tables.
        multiplayeroyunmu = save::readInt(save::keys::multiplayeroyunmu, 0);
        if (multiplayeroyunmu == 3) setUpWagerRace();
    }
    readLevel();
    // Placed only after readLevel has settled the distance: 5 km puts the finish at z 5000.
    if (finishraceobject)
        finishraceobject->transform().setPosition({297.42f, 9.45f, gidilecekmesafe * 1000});
    topspeed = save::readInt(save::keys::topspeed, topspeed, 0, INT_MAX);
    recordLevelScene();
}

// The level loader loads the scene the store names. A level started straight into (--scene,
// a new save) is named here, so its restart reloads this level instead of falling back to the
// menu; a run the menu or the loader started finds its own scene named and writes nothing.
void velocitytest::recordLevelScene() {
    const int here = scene().buildIndex();
    if (here >= 3 && here <= 7 && save::readInt(save::keys::hangibolumyuklenecek, 0) != here)
        Prefs::setInt(save::keys::hangibolumyuklenecek, here);
}

void velocitytest::readControlMode() {
    // Done ahead of the early return below, so the left-handed layout applies even when no control
    // mode was ever saved.
    oyuncukontrolleri = run::loadPlayerControls();
    if (oyuncukontrolleri.solakmi) {
        for (RunButton* b : scene().findComponents<RunButton>()) run::mirrorHorizontally(b->gameObject());
        if (solbuton && sagbuton) run::swapPlacement(*solbuton, *sagbuton);
    }
    if (!Prefs::hasKey(save::keys::kontrolsensor)) return;  // stays tilt; buttons as the scene has them
    kontrolsensormu = save::readInt(save::keys::kontrolsensor, 0) != 0;
    // Tilt hides the steering and brake buttons and shows frenbutongizli in their stead; touch
    // does the reverse.
    for (GameObject* b : {solbuton, sagbuton, frenbuton})
        if (b) b->setActive(!kontrolsensormu);
    if (frenbutongizli) frenbutongizli->setActive(kontrolsensormu);
}

void velocitytest::readCarAndUpgrades() {
    const int defaultCar = kacinciaraba;
    kacinciaraba = save::readCarNumber(save::keys::kacinciaraba, defaultCar);
    // True only when the stored number came back unchanged, so a run that fell back to another car
    // is not reported as using the saved one.
    carFromSave = Prefs::hasKey(save::keys::kacinciaraba) && Prefs::getInt(save::keys::kacinciaraba) == kacinciaraba;
    // The key counts cars from zero: car 1 looks under index 0. Without the key the upgrade levels
    // keep their initial values.
    const std::string key = save::keys::kacincikademe(kacinciaraba - 1);
    if (!Prefs::hasKey(key)) return;
    kademestring = Prefs::getString(key);
    // The garage writes three digits; anything else reads as level 0 for that character.
    for (size_t i = 0; i < 3; ++i) {
        // A short string is padded with zeros: "25" gives levels 2, 5, 0, and "1x3" gives 1, 0, 3.
        char ch = i < kademestring.size() ? kademestring[i] : '0';
        kacincikademe[i] = (ch >= '0' && ch <= '9') ? ch - '0' : 0;
    }
}

void velocitytest::readLevel() {
    // A wager race is always 5 km with 120 s on the clock, and it returns before playedLevel is
    // set.
    if (multiplayeroyunmu == 3) {
        kalanzaman = 120;
        gidilecekmesafe = 5;
        return;
    }
    // The services object carries the tables; without it (a run started straight into a
    // level) the scene's copy of the same tables serves. A missing or non-positive level
    // number plays level 1 and one past the tables the last level, so no table is read out
    // of range.
    AdmobAds* ads = AdmobAds::Instance;
    const std::vector<int>& secs = ads ? ads->bolumsure : fallbackLevelSeconds;
    const std::vector<int>& kms = ads ? ads->bolumkackm : fallbackLevelKilometres;
    // The shorter table sets the limit, so a level number within it indexes both.
    int n = int(std::min(secs.size(), kms.size()));
    if (n == 0) return;  // no tables at all: keep the initial values
    int level = std::clamp(save::readInt(save::keys::kacinciharitaoynanan, 1), 1, n);
    playedLevel = level;
    // The services object is asked by level number, while the plain tables count from zero.
    int seconds = ads ? ads->bolumsureal(level) : secs[size_t(level - 1)];
    int km = ads ? ads->bolumkmal(level) : kms[size_t(level - 1)];
    kalanzaman = float(seconds);
    // The progress marker divides by the distance: an entry that is not positive keeps the
    // default distance.
    if (km > 0) gidilecekmesafe = float(km);
}

void velocitytest::start() {
    GameObject* services = scene().findWithTag("admobads");
    admobscript = services ? services->getComponent<AdmobAds>() : nullptr;
    nosmiktar = 100;
    nosbittimi = false;
    rb = gameObject().getComponent<Rigidbody>();
    kullanilanforce = kStartForce;
    // The gearbox runs on its own 0.1 s timer and moves one gear a tick, so its pace does not
    // follow the frame rate.
    invokeRepeating("vitesdegistirme", &velocitytest::vitesdegistirme, 0.0f, 0.1f);
    if (Camera* cam = activeCamera()) cam->blur = false;
}

void velocitytest::onDestroy() {
    // Cleared only while it still points here, so a newer run controller that already took the
    // place in its awake keeps it.
    if (Instance == this) Instance = nullptr;
    rewards::clearReceiver(rewards::Slot::Run, this);
}

// Repeats the clearing for an object destroyed without onDestroy having run, because awake
// registered its bare address.
velocitytest::~velocitytest() { rewards::clearReceiver(rewards::Slot::Run, this); }

// ---------------------------------------------------------------- gearbox

void velocitytest::vitesdegistirme() {
    auto ratio = [&](int gear) {
        // A gear beyond the table yields ratio 0, hence no drive force, instead of a read out of
        // range.
        size_t i = size_t(gear - 1);
        return i < gearratios.size() ? gearratios[i] : 0.0f;
    };
    // rpm is the value leanAndSound last worked out for the current gear. The limit of 5 before
    // the increment makes 6 the highest gear.
    if (rpm > kUpshiftRpm && kacincivites <= 5) {
        ++kacincivites;
        kullanilanforce = ratio(kacincivites) * kForcePerRatio;
        // These cars have their new gear and force by now; they only skip the shift sound and the
        // exhaust burst.
        if (kacinciaraba == 14 || kacinciaraba == 15 || kacinciaraba == 16) return;
        AudioSource* fx = source(3);
        if (fx && trafikkornalar.size() > 14 && trafikkornalar[14]) fx->playOneShot(trafikkornalar[14], 2);
        if (egsozparticle1) egsozparticle1->play();
        if (egsozparticle2) egsozparticle2->play();
    } else if (rpm < kDownshiftRpm && kacincivites >= 2) {
        --kacincivites;
        // Coming back to gear 1 uses that gear's ratio times 5000; the 8000 N starting force is
        // not restored.
        kullanilanforce = ratio(kacincivites) * kForcePerRatio;
    }
}

// ---------------------------------------------------------------- drive (physics step)

void velocitytest::fixedUpdate() {
    if (!rb) return;
    // steer goes first because pushAlong may overwrite the velocity, as when a crashed car is held
    // still. pushAlong judges by the speed measured at the end of the previous step.
    steer();
    pushAlong();
    speed = rb->velocity().z * 3.6f;
}

void velocitytest::steer() {
    Vec3 v = rb->velocity();
    if (kontrolsensormu) {
        const run::PlayerControls& c = oyuncukontrolleri;
        // The target is a sideways speed in m/s. With handling 0.1 and sensitivity 1, a tilt 0.1 g
        // past the centre asks for 0.1 * 400 * 0.1 = 4 m/s.
        float target = (Input::acceleration().x - c.egimmerkezi) * 400 * aracbilgileri[2] * c.egimhassasiyeti;
        yanalhiz = lerp(v.x, target, 0.2f);
    } else {
        // Right wins when both buttons are held. From rest the blend of a tenth per step gives 1.6
        // m/s, then 3.04, closing in on 16.
        float target = sagabasmak ? 16.0f : solabasmak ? -16.0f : 0.0f;
        yanalhiz = lerp(v.x, target, 0.1f);
    }
    // Only x is replaced; the fall and the forward motion pass through untouched.
    rb->setVelocity({yanalhiz, v.y, v.z});
}

void velocitytest::pushAlong() {
    // The first rule that matches decides the step. A crash brakes without the upgrade factor
    // until the car no longer moves forward, then pins it, sideways motion included.
    if (kazami) {
        if (speed > 0) rb->addRelativeForce({0, 0, -kBrakeForce});
        else rb->setVelocity({0, 0, 0});
    } else if (frendugmesi && speed > kCreepLimit) {
        rb->addRelativeForce({0, 0, -kBrakeForce * aracbilgileri[1]});
    } else if (hizdugmesi) {
        rb->addRelativeForce({0, 0, kullanilanforce * aracbilgileri[0]});
    } else if (nosbasmak) {
        // Nitro doubles the current gear's force and leaves the engine upgrade out: 8000 N becomes
        // 16000 N for any car.
        rb->addRelativeForce({0, 0, kullanilanforce * 2});
    } else if (!frendugmesi && speed < kCreepLimit) {
        Vec3 v = rb->velocity();
        // 9 m/s is 32.4 km/h, under the 35 limit, so the rule keeps matching and holds the speed.
        // A car standing still jumps to it in one step.
        rb->setVelocity({v.x, v.y, kCreepSpeed});
    }
}

// ---------------------------------------------------------------- per frame

void velocitytest::update() {
    pitchTarget();
    nearMisses();
}

void velocitytest::pitchTarget() {
    float target = (hizdugmesi || nosbasmak) ? -2.0f : frendugmesi ? 2.0f : 0.0f;
    onarkahiz = lerp(onarkahiz, target, 0.2f);
}

void velocitytest::nearMisses() {
    if (speed > kNearMissSpeed) {
        nearmissvector = (rb ? rb->position() : transform().position()) + Vec3{0, 2, 0};
        // Each side has its own name, flag and indicator. Sharing them would let a car on the left
        // hide a pass on the right.
        sideRay({-1, 0, 0}, hitname, comboacikmi2, 2);
        sideRay({1, 0, 0}, hitnamesag, comboacikmi1, 3);
    }
    closeCombo();
}

// One side's ray: a hit after a clear cast is a near miss.
void velocitytest::sideRay(Vec3 dir, std::string& name, bool& touching, int indicator) {
    RaycastHit hit;
    if (!Physics::raycast(nearmissvector, dir, kNearMissReach, &hit) || !hit.object) {
        // A clear cast rearms this side. Cars following so closely that no cast between them comes
        // up clear count as a single pass.
        touching = false;
        name = "empty";
        return;
    }
    if (name != "empty") return;  // the same pass is still under way
    name = hit.object->name();
    if (Animator* a = animator(1)) a->play("comboduzu");
    ++combosayisi;
    setText(3, std::to_string(combosayisi));
    if (Animator* a = animator(size_t(indicator))) {
        if (!a->currentState().empty()) a->playCurrent();
        else if (!a->states.empty()) a->play(a->states.begin()->first);
    }
    if (AudioSource* s = source(5)) s->play();
    touching = true;
    // A new pass restarts the countdown, so passes keep joining one combo as long as they come
    // soon enough.
    combosuresi = 0;
    comboanimacikmi = true;
    ++toplamcombosayisi;
}

void velocitytest::closeCombo() {
    // The countdown waits while either side still touches a car, and does nothing when no combo is
    // open.
    if (comboacikmi1 || comboacikmi2 || !comboanimacikmi) return;
    combosuresi += 1;
    // Counted in update calls, not seconds: the 121st closes the combo, about 2 s at 60 frames a
    // second.
    if (combosuresi <= kComboFrames) return;
    // Paid in one sum at the close, before the count is cleared; until then the combo is missing
    // from the score.
    totalscore += combosayisi * kComboPoints;
    comboanimacikmi = false;
    if (Animator* a = animator(1)) a->play("combotersi");
    combosuresi = 0;
    combosayisi = 0;
}

// ---------------------------------------------------------------- after frame

void velocitytest::lateUpdate() {
    // The order matters: the clock is lowered before timeOutCheck looks at it, and highSpeed adds
    // its time before the score text uses it.
    leanAndSound();
    nitroAndFov();
    hudAndClock();
    highSpeed();
    // Each part is cut to a whole number on its own: 300 combo points, 1234 m and 2.57 s at high
    // speed give 300 + 123 + 25 = 448.
    setText(2, std::to_string(totalscore + static_cast<long long>(std::trunc(carZ() / 10)) +
                              static_cast<long long>(std::trunc(highspeedtotal * 10))));
    timeOutCheck();
    if (videoiconbikere && carZ() > 200) {
        if (videoiconartion) videoiconartion->setActive(false);
        videoiconbikere = false;
    }
    if (arabaimage)
        arabaimage->transform().setLocalPosition(
            {carZ() / (gidilecekmesafe * 1000) * 500 - 250, 18.5f, 0});
    raceRival();
    finishCheck();
    trackTopSpeed();
}

void velocitytest::leanAndSound() {
    // The body follows the sideways speed: at 16 m/s the wheels turn 3.2 degrees, the body rolls
    // 5.3 and yaws 8.
    if (onlastikler[0]) onlastikler[0]->transform().setLocalEulerAngles({0, yanalhiz / 5 + 180, 0});
    if (onlastikler[1]) onlastikler[1]->transform().setLocalEulerAngles({0, yanalhiz / 5, 0});
    if (carbodyonearkaya) carbodyonearkaya->transform().setLocalEulerAngles({onarkahiz, 0, 0});
    if (carbodysagasola) carbodysagasola->transform().setLocalEulerAngles({0, 0, yanalhiz / 3});
    if (carbodyyekseni) carbodyyekseni->transform().setLocalEulerAngles({0, yanalhiz * 0.5f, 0});
    setText(0, truncText(speed));
    size_t g = size_t(kacincivites - 1);
    // The gearbox timer reads this. 100 km/h with a ratio of 2 gives 6600 rpm and an engine pitch
    // of 1.65.
    rpm = speed * (g < gearratios.size() ? gearratios[g] : 0.0f) * 33;
    if (AudioSource* e = source(2)) e->pitch = rpm / 4000;
}

void velocitytest::nitroAndFov() {
    if (nosbittimi) {
        // Easing only approaches 60, so half a degree off counts as arrived and the camera is then
        // left alone.
        if (Camera* cam = activeCamera(); cam && cam->fieldOfView > 60.5f) easeFov(60);
    } else if (nosbasmak) {
        // Gas overrides nitro (pushAlong): while gas is held the nitro adds no force, so it
        // burns nothing and gives no boost, and the gauge shows it waiting.
        if (nosmiktar > 0 && nitroPushing()) {
            if (AudioSource* n = source(4)) n->pitch = speed / 100;
            // Scaled by frame time: 0.3 goes in a 1/60 s frame and 0.6 in a 1/30 s one. The last
            // frame can carry the store slightly below zero, which is what ends the nitro.
            nosmiktar -= kNitroDrainRate * Time::deltaTime();
            // Only cameras 0 and 3 widen; the others keep their view while nitro burns.
            if (hangikamera == 0 || hangikamera == 3) easeFov(100);
        } else if (nosmiktar > 0) {
            easeFov(60);
        }
        if (nosmiktar < 0) nitroRunsOut();
    } else {
        if (nosmiktar > 0) easeFov(60);
        else if (nosmiktar < 0) nitroRunsOut();
    }
}

// The same order of rules as pushAlong: a crash, braking above creeping speed and the gas each
// come before nitro.
bool velocitytest::nitroPushing() const {
    // Braking at 35 km/h or less does not block nitro, just as in pushAlong. If the two disagreed,
    // the store would drain without any push, or push for free.
    return nosbasmak && !kazami && !(frendugmesi && speed > kCreepLimit) && !hizdugmesi;
}

void velocitytest::nitroRunsOut() {
    // Dropping the held flag ends the force although the finger may still be down, and nosbittimi
    // makes later presses do nothing.
    nosbasmak = false;
    if (AudioSource* n = source(4)) n->stop();
    setEngineVolume(0.2f);
    if (nosbutton) nosbutton->setActive(false);
    nosbittimi = true;
    if (nosparticle1) nosparticle1->stop();
    if (nosparticle2) nosparticle2->stop();
}

void velocitytest::easeFov(float target) {
    // Moves 2 percent of the remaining gap per call, so from 60 toward 100 it goes 60.8, then
    // 61.58, slowing as it nears.
    if (Camera* cam = activeCamera()) cam->fieldOfView = lerp(cam->fieldOfView, target, 0.02f);
}

void velocitytest::hudAndClock() {
    setText(1, fixedText(carZ() / 1000, 2));
    // The distance above keeps updating after the run has ended, while the clock freezes at its
    // last value.
    if (finishmi || kazami || surebittimi) return;
    kalanzaman -= Time::deltaTime();
    // A wager race has no time-out, so its clock runs on below zero; the HUD holds at zero
    // instead of showing a negative time left (an ordinary run ends on the frame it crosses).
    setText(4, fixedText(std::max(kalanzaman, 0.0f), 2));
}

void velocitytest::highSpeed() {
    // Car 1, with a nominal 200 km/h, counts as fast above 160.
    const float threshold = aracbilgileri[3] / 5 * 4;
    if (animasyonlaracikmi.empty()) animasyonlaracikmi.push_back(false);
    if (animasyonlaracikmi[0]) {
        highspeedcurrent += Time::deltaTime();
        // The total feeds the score and is kept for the whole run; the current stretch is only
        // shown and restarts from zero after a drop below the threshold.
        highspeedtotal += Time::deltaTime();
        setText(5, fixedText(highspeedcurrent, 1));
        if (speed < threshold) {
            highspeedcurrent = 0;
            if (Animator* a = animator(0)) a->play("highspeedanimationtersi");
            animasyonlaracikmi[0] = false;
        }
    } else if (speed > threshold) {
        if (Animator* a = animator(0)) a->play("highspeedanimationduzu");
        animasyonlaracikmi[0] = true;
    }
}

void velocitytest::trackTopSpeed() {
    // A new best must beat both the saved record and this run's earlier best. The fraction is
    // dropped, so 210.7 is kept as 210.
    if (speed > float(topspeed) && speed > float(topspeedyeni)) {
        topspeeddegistimi = true;
        topspeedyeni = static_cast<int>(speed);
    }
}

// ---------------------------------------------------------------- controls

void velocitytest::hizdugmesipress(bool basildimi) {
    hizdugmesi = basildimi;
    setEngineVolume(basildimi ? 0.3f : 0.2f);
}

void velocitytest::frendugmesipress(bool basildimifren) {
    frendugmesi = basildimifren;
    if (solstop) solstop->setActive(basildimifren);
    if (sagstop) sagstop->setActive(basildimifren);
}

void velocitytest::nosdugmesipress(bool nosbasildimi) {
    if (nosbasildimi) {
        // A refused press changes nothing, so sound and flames cannot start on an empty store.
        if (nosbittimi || !(nosmiktar > 0)) return;
        nosbasmak = true;
        if (AudioSource* n = source(4)) n->play();
        if (nosparticle1) nosparticle1->play();
        if (nosparticle2) nosparticle2->play();
        setEngineVolume(0.3f);
    } else {
        nosbasmak = false;
        if (nosparticle1) nosparticle1->stop();
        if (nosparticle2) nosparticle2->stop();
        // Paused, since the nitro may be pressed again; nitroRunsOut stops the sound instead.
        if (AudioSource* n = source(4)) n->pause();
        setEngineVolume(0.2f);
    }
}

void velocitytest::arabakornaplay(bool kornases) {
    AudioSource* horn = source(6);
    if (!kornases) {
        // The horn is silenced through its volume; the source itself is neither started nor
        // stopped here.
        if (horn) horn->volume = 0;
        return;
    }
    if (horn) horn->volume = 1;
    if (!rb) return;
    // The ray starts one metre ahead of the front of the car's own box. It runs at the box's
    // mid height: at the body's pivot (road level) it would graze the road and pass under cars.
    BoxCollider* box = collider();
    float len = box ? box->size().z : 0.0f;
    float lift = box ? box->center().y : 0.0f;
    Vec3 p = rb->position();
    RaycastHit hit;
    // With a 4 m box centred at z 100 the ray starts at 103, clear of the car's own collider. Only
    // the first thing hit is considered, so an object in between shields the traffic car.
    if (!Physics::raycast({p.x, p.y + lift, p.z + len / 2 + 1}, {0, 0, 1}, kHornReach, &hit)) return;
    if (!hit.object || hit.object->tag() != "trafikarabalar") return;
    int index = traffic::poolIndexFromName(hit.object->name());
    // A negative index means the name gave no pool number, and then no car is told.
    if (index >= 0) trafficHorn(index);
}

void velocitytest::sagabas(bool sagabastimi) { sagabasmak = sagabastimi; }
void velocitytest::solabas(bool solabastimi) { solabasmak = solabastimi; }

void velocitytest::kameradegistir() {
    if (GameObject* cam = kameralar[size_t(hangikamera) % 4]) cam->setActive(false);
    // Steps 0, 1, 2, 3 and back to 0. The old camera is switched off before the index moves,
    // because the index is the only record of which one was on.
    hangikamera = hangikamera == 3 ? 0 : hangikamera + 1;
    if (GameObject* cam = kameralar[size_t(hangikamera)]) cam->setActive(true);
}

// ---------------------------------------------------------------- traffic

void velocitytest::trafficContact(int index) {
    if (trafikolusturmascript) trafikolusturmascript->carpisma(index);
}

void velocitytest::trafficHorn(int index) {
    if (trafikolusturmascript) trafikolusturmascript->kornaserit(index);
}

// ---------------------------------------------------------------- helpers

Camera* velocitytest::activeCamera() const {
    if (hangikamera < 0 || hangikamera > 3) return nullptr;
    GameObject* obj = kameralar[size_t(hangikamera)];
    return obj ? obj->getComponentInChildren<Camera>(true) : nullptr;
}

AudioSource* velocitytest::source(int i) const {
    // An index outside 0..7 gives null like an unset slot, so callers need just one test.
    return i >= 0 && i < 8 ? audiosourceler[size_t(i)] : nullptr;
}

Animator* velocitytest::animator(size_t i) const {
    return i < animasyonlar.size() ? animasyonlar[i] : nullptr;
}

void velocitytest::setText(int i, const std::string& s) {
    // Unset texts are skipped silently, which lets a scene leave out parts of the HUD.
    if (i >= 0 && i < 6 && gameplaycanvastext[size_t(i)]) gameplaycanvastext[size_t(i)]->text = s;
}

void velocitytest::setEngineVolume(float v) {
    if (AudioSource* e = source(2)) e->volume = v;
}

float velocitytest::carZ() const { return transform().position().z; }

BoxCollider* velocitytest::collider() const { return gameObject().getComponent<BoxCollider>(); }

// ---------------------------------------------------------------- inspection

void velocitytest::inspect(Inspector& in) const {
    in.field("kacinciaraba", kacinciaraba);
    in.field("carFromSave", carFromSave);
    in.field("kademestring", kademestring);
    in.field("kacincikademe", kacincikademe);
    in.field("aracbilgileri", std::vector<float>(aracbilgileri.begin(), aracbilgileri.end()));
    in.field("multiplayeroyunmu", multiplayeroyunmu);
    in.field("gidilecekmesafe", gidilecekmesafe);
    in.field("kalanzaman", kalanzaman);
    in.field("topspeed", topspeed);
    in.field("kontrolsensormu", kontrolsensormu);
    in.field("egimhassasiyeti", oyuncukontrolleri.egimhassasiyeti);
    in.field("egimmerkezi", oyuncukontrolleri.egimmerkezi);
    in.field("solakmi", oyuncukontrolleri.solakmi);
    // For these two links only whether they were found is reported.
    in.field("trafikolusturmascript", trafikolusturmascript != nullptr);
    in.field("admobscript", admobscript != nullptr);
    in.field("gearratios", gearratios);
    in.field("kacincivites", kacincivites);
    in.field("kullanilanforce", kullanilanforce);
    in.field("speed", speed);
    in.field("rpm", rpm);
    in.field("hizdugmesi", hizdugmesi);
    in.field("frendugmesi", frendugmesi);
    in.field("nosbasmak", nosbasmak);
    in.field("sagabasmak", sagabasmak);
    in.field("solabasmak", solabasmak);
    in.field("yanalhiz", yanalhiz);
    in.field("onarkahiz", onarkahiz);
    in.field("nosmiktar", nosmiktar);
    in.field("nosbittimi", nosbittimi);
    in.field("kazami", kazami);
    in.field("hangikamera", hangikamera);
    in.field("totalscore", totalscore);
    in.field("combosayisi", combosayisi);
    in.field("toplamcombosayisi", toplamcombosayisi);
    in.field("comboacikmi1", comboacikmi1);
    in.field("comboacikmi2", comboacikmi2);
    in.field("comboanimacikmi", comboanimacikmi);
    in.field("combosuresi", combosuresi);
    in.field("nearmissvector", nearmissvector);
    in.field("hitname", hitname);
    in.field("hitnamesag", hitnamesag);
    in.field("highspeedcurrent", highspeedcurrent);
    in.field("highspeedtotal", highspeedtotal);
    in.field("surebittimi", surebittimi);
    in.field("finishmi", finishmi);
    in.field("videoiconbikere", videoiconbikere);
    in.field("topspeedyeni", topspeedyeni);
    in.field("topspeeddegistimi", topspeeddegistimi);
    in.field("animasyonlaracikmi", animasyonlaracikmi);
    inspectRunEnd(in);
    inspectWager(in);
}

