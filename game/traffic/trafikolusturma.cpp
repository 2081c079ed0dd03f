#include "game/traffic/trafikolusturma.h"

#include <cmath>
#include <string>

using engine::Physics;
using engine::Vec3;

namespace {
// Spawning and recycling.
constexpr float kSpawnAhead = 200;        // a new car enters this far ahead of the player
constexpr int kSpawnSpeedBase = 10;       // + a draw of 0..29: whole numbers 10..39 m/s
constexpr int kSpawnSpeedExtra = 29;
constexpr float kSameLane = 1;            // |dx| below this is the same lane
constexpr float kOverlapPad = 1;          // each car lengthened by this at both ends
constexpr float kOverlapGap = 10;         // ...and kept at least this far apart
constexpr float kRecycleBehind = 20;
constexpr float kRecycleAhead = 230;
// Active-car cap by the player's speed (m/s).
constexpr float kCapSpeed = 200;
constexpr int kCapFast = 18;
constexpr int kCapSlow = 13;
// Per-car driving.
constexpr float kBlockReach = 5;          // something this close ahead: drop to kBlockedSpeed
constexpr float kBlockedSpeed = 10;
constexpr float kSlowReach = 20;          // something this close ahead, one metre either side
constexpr float kSlowOffset = 1;
constexpr float kBrakeAbove = 10.5f;      // brake gradually only above this speed
constexpr float kBrakeRate = 0.02f;       // lerp factor per frame toward kBlockedSpeed
constexpr float kCrashSpeed = 5;
constexpr float kCrashRate = 0.05f;
// Lane changes.
constexpr float kWindowNear = 60;         // timed candidates: strictly between these, ahead
constexpr float kWindowFar = 150;
constexpr float kChangeReach = 30;        // road ahead clear from 1 to this in front of the bumper
constexpr float kHornLeftReach = 20;      // the horn's left-first path looks only this far
constexpr float kSideOffset = 3.3f;       // side lines this far to the left or right
constexpr float kTimedSideMargin = 40;    // side lines reach this far behind the rear and past the front
constexpr float kHornSideMargin = 30;
constexpr float kRightBound = 300;        // a right move needs x below this
constexpr float kLeftBound = 294;         // a left move needs x above this
constexpr float kSideSpeed = 1;           // m/s sideways, approached by kSideRate per frame
constexpr float kSideRate = 0.1f;
constexpr float kChangeTravel = 3.25f;
constexpr int kRightFirstFrom = 6;        // draw 0..9: this or more tries the right first
}  // namespace

// ------------------------------------------------------------------ start-up and frame

void trafikolusturma::start() {
    surucurigidbody = surucu ? surucu->getComponent<engine::Rigidbody>() : nullptr;
    for (int i = 0; i < kPool; ++i) {
        aktifarabalar[i] = 0;
        kazaliarabalar[i] = 0;
        engine::GameObject* car = i < static_cast<int>(trafikarabalar.size()) ? trafikarabalar[i] : nullptr;
        aracrigidbodyler[i] = car ? car->getComponent<engine::Rigidbody>() : nullptr;
        auto* box = car ? car->getComponent<engine::BoxCollider>() : nullptr;
        lengths_[i] = box ? box->size().z * car->transform().lossyScale().z : 0;
    }
    invokeRepeating("aracgeridekaldi", &trafikolusturma::aracgeridekaldi, 2, 2);
    invokeRepeating("aracolustur", &trafikolusturma::aracolustur, 1, 0.2f);
    invokeRepeating("seritdegistirme", &trafikolusturma::seritdegistirme, 5, 5);
    invokeRepeating("sinyaller", &trafikolusturma::sinyaller, 4, 0.3f);
    invokeRepeating("sinyallerkorna", &trafikolusturma::sinyallerkorna, 4, 0.3f);
}

void trafikolusturma::update() {
    for (int i = 0; i < kPool; ++i)
        if (aktifarabalar[i] == 1 && validCar(i)) driveCar(i);
    updateCap();
    if (seritdegistiriliyormukorna) moveLaneChange(hornChange());
    if (seritdegistiriliyormu) moveLaneChange(timedChange());
}

// ------------------------------------------------------------------ helpers

int trafikolusturma::draw(int lo, int hi) {
    return drawInt ? drawInt(lo, hi) : engine::Rand::range(lo, hi);
}

Vec3 trafikolusturma::carPosition(int i) const { return aracrigidbodyler[i]->position(); }

Vec3 trafikolusturma::playerPosition() const {
    if (surucurigidbody) return surucurigidbody->position();
    return surucu ? surucu->transform().position() : Vec3{};
}

float trafikolusturma::playerSpeed() const {
    return surucurigidbody ? surucurigidbody->velocity().z : 0;
}

void trafikolusturma::setLight(int index, bool on) {
    if (index < 0 || index >= static_cast<int>(aracisiklari.size())) return;
    if (engine::GameObject* light = aracisiklari[index]) light->setActive(on);
}

// Parking row slot of car i, at its current height, at rest.
void trafikolusturma::park(int i) {
    engine::Rigidbody* body = aracrigidbodyler[i];
    body->teleport({kParkSpacing * i, carPosition(i).y, 0});
    body->setVelocity({});
}

// ------------------------------------------------------------------ spawning and recycling

void trafikolusturma::aracolustur() {
    if (kacarabaaktif >= maxarac) return;
    int k = draw(0, kPool - 1);
    rasgelekacinci = k;
    if (aktifarabalar[k] == 1 || !validCar(k)) return;  // a lost attempt: no second draw
    int lane = draw(0, 3);
    rasgelexkonum = lane;
    float x = lane < static_cast<int>(trafikxkonumlar.size()) ? trafikxkonumlar[lane] : 0;
    engine::Rigidbody* body = aracrigidbodyler[k];
    body->teleport({x, carPosition(k).y, playerPosition().z + kSpawnAhead});
    body->setVelocity({0, 0, static_cast<float>(kSpawnSpeedBase + draw(0, kSpawnSpeedExtra))});
    ++kacarabaaktif;
    aktifarabalar[k] = 1;
    if (overlapsAnother(k)) {
        park(k);
        --kacarabaaktif;
        aktifarabalar[k] = 0;
    }
}

// Both cars lengthened by one metre at each end; closer than 10 m along the road, or
// overlapping, in the same lane.
bool trafikolusturma::overlapsAnother(int k) const {
    Vec3 pk = carPosition(k);
    float rearK = pk.z - lengths_[k] / 2, frontK = pk.z + lengths_[k] / 2;
    for (int i = 0; i < kPool; ++i) {
        if (i == k || aktifarabalar[i] != 1 || !validCar(i)) continue;
        Vec3 pi = carPosition(i);
        float rearI = pi.z - lengths_[i] / 2, frontI = pi.z + lengths_[i] / 2;
        if (std::fabs(pk.x - pi.x) < kSameLane &&
            (rearK - kOverlapPad) - (frontI + kOverlapPad) < kOverlapGap &&
            (frontK + kOverlapPad) - (rearI - kOverlapPad) > -kOverlapGap)
            return true;
    }
    return false;
}

void trafikolusturma::aracgeridekaldi() {
    float zp = playerPosition().z;
    for (int i = 0; i < kPool; ++i) {
        if (aktifarabalar[i] != 1 || !validCar(i)) continue;
        float z = carPosition(i).z;
        if (!(z < zp - kRecycleBehind || z > zp + kRecycleAhead)) continue;
        park(i);
        kazaliarabalar[i] = 0;
        aktifarabalar[i] = 0;
        --kacarabaaktif;
        for (int l = 0; l < kLightsPerCar; ++l) setLight(kLightsPerCar * i + l, false);
    }
}

void trafikolusturma::carpisma(int hangitrafikaraci) {
    if (hangitrafikaraci < 0 || hangitrafikaraci >= kPool) return;
    kazaliarabalar[hangitrafikaraci] = 1;
}

// ------------------------------------------------------------------ per-frame driving

void trafikolusturma::driveCar(int i) {
    engine::Rigidbody* body = aracrigidbodyler[i];
    Vec3 pos = carPosition(i);
    Vec3 v = body->velocity();
    Vec3 probe{pos.x, pos.y, pos.z + lengths_[i] / 2 + 1};
    aracbaslangickonum = probe;
    bool brake = false;
    if (kazaliarabalar[i] == 1) {
        v.z = engine::lerp(v.z, kCrashSpeed, kCrashRate);
        brake = true;
    } else if (Physics::linecast(probe, probe + Vec3{0, 0, kBlockReach})) {
        v.z = kBlockedSpeed;
    } else if (Physics::linecast(probe + Vec3{-kSlowOffset, 0, 0}, probe + Vec3{-kSlowOffset, 0, kSlowReach}) ||
               Physics::linecast(probe + Vec3{kSlowOffset, 0, 0}, probe + Vec3{kSlowOffset, 0, kSlowReach})) {
        if (v.z > kBrakeAbove) {
            brake = true;
            v.z = engine::lerp(v.z, kBlockedSpeed, kBrakeRate);
        }
    }
    if (v.z != body->velocity().z) body->setVelocity(v);
    setLight(kLightsPerCar * i, brake);
    setLight(kLightsPerCar * i + 1, brake);
}

void trafikolusturma::updateCap() {
    float v = playerSpeed();
    if (v > kCapSpeed)
        maxarac = kCapFast;
    else if (v < kCapSpeed)
        maxarac = kCapSlow;
}

// ------------------------------------------------------------------ lane changes

trafikolusturma::LaneChange trafikolusturma::timedChange() {
    return {seritdegistirmeislemi, seritdegistiriliyormu, seritdegistirmeilk, ilkxkonumseritdegistirme,
            hangiaracserit, seritsolsag, sinyalvarmi, sinyalleracikmi};
}

trafikolusturma::LaneChange trafikolusturma::hornChange() {
    return {seritdegistirmeislemikorna, seritdegistiriliyormukorna, seritdegistirmeilkkorna,
            ilkxkonumseritdegistirmekorna, hangiaracseritkorna, seritsolsagkorna, sinyalvarmikorna,
            sinyalleracikmikorna};
}

// Clear from 1 m to `reach` metres in front of car i's bumper, at its pivot height.
bool trafikolusturma::roadClear(int i, float reach) const {
    Vec3 p = carPosition(i);
    float front = p.z + lengths_[i] / 2;
    return !Physics::linecast({p.x, p.y, front + 1}, {p.x, p.y, front + reach});
}

// Clear along a line `side` metres to the side, from `margin` behind the rear to `margin`
// past the front of car i.
bool trafikolusturma::sideClear(int i, float side, float margin) const {
    Vec3 p = carPosition(i);
    float half = lengths_[i] / 2;
    return !Physics::linecast({p.x + side, p.y, p.z - half - margin}, {p.x + side, p.y, p.z + half + margin});
}

void trafikolusturma::startChange(LaneChange c, int car, bool right) {
    c.hangi = car;
    c.solsag = right;
    c.degistiriliyormu = true;
    c.islemi = false;
}

void trafikolusturma::seritdegistirme() {
    if (!seritdegistirmeislemi) return;
    seritdegistirmeilk = true;
    float zp = playerPosition().z;
    for (int i = 0; i < kPool; ++i) {
        if (aktifarabalar[i] != 1 || !validCar(i)) continue;
        Vec3 p = carPosition(i);
        float d = p.z - zp;
        if (!(d < kWindowFar && d > kWindowNear)) continue;
        bool rightFirst = draw(0, 9) >= kRightFirstFrom;
        float first = rightFirst ? kSideOffset : -kSideOffset;
        bool firstBound = rightFirst ? p.x < kRightBound : p.x > kLeftBound;
        bool otherBound = rightFirst ? p.x > kLeftBound : p.x < kRightBound;
        if (!roadClear(i, kChangeReach)) continue;
        if (sideClear(i, first, kTimedSideMargin)) {
            if (!firstBound) continue;
            startChange(timedChange(), i, rightFirst);
            return;
        }
        if (sideClear(i, -first, kTimedSideMargin) && otherBound) {
            startChange(timedChange(), i, !rightFirst);
            return;
        }
    }
}

void trafikolusturma::kornaserit(int kornaarac) {
    if (kornaarac < 0 || kornaarac >= kPool) return;
    if (!seritdegistirmeislemikorna || kornaarac == hangiaracserit) return;
    hangiaracseritkorna = kornaarac;
    seritdegistirmekorna(kornaarac);
}

void trafikolusturma::seritdegistirmekorna(int k) {
    if (!seritdegistirmeislemikorna) return;
    seritdegistirmeilkkorna = true;
    int r = draw(0, 9);
    if (!validCar(k)) return;
    float x = carPosition(k).x;
    if (r >= kRightFirstFrom) {
        bool road = roadClear(k, kChangeReach);
        if (road && sideClear(k, kSideOffset, kHornSideMargin)) {
            if (x < kRightBound) startChange(hornChange(), k, true);
        } else if (road && sideClear(k, -kSideOffset, kHornSideMargin) && x > kLeftBound) {
            startChange(hornChange(), k, false);
        }
        return;
    }
    // Left first: the first look ahead reaches only 20 m, the fallback to the right needs 30.
    if (roadClear(k, kHornLeftReach) && sideClear(k, -kSideOffset, kHornSideMargin)) {
        if (x > kLeftBound) startChange(hornChange(), k, false);
    } else if (roadClear(k, kChangeReach) && sideClear(k, kSideOffset, kHornSideMargin) && x < kRightBound) {
        startChange(hornChange(), k, true);
    }
}

// One frame of sideways motion of the machine's car; only vx is written.
void trafikolusturma::moveLaneChange(LaneChange c) {
    if (!validCar(c.hangi)) {
        c.degistiriliyormu = false;
        c.islemi = true;
        return;
    }
    int h = c.hangi;
    engine::Rigidbody* body = aracrigidbodyler[h];
    float x = carPosition(h).x;
    if (c.ilk) {
        c.ilkx = x;
        c.ilk = false;
    }
    Vec3 v = body->velocity();
    c.sinyal = c.solsag ? 2 : 1;
    v.x = engine::lerp(v.x, c.solsag ? kSideSpeed : -kSideSpeed, kSideRate);
    bool done = c.solsag ? x > c.ilkx + kChangeTravel : x < c.ilkx - kChangeTravel;
    if (done) {
        v.x = 0;
        c.sinyal = 0;
        c.degistiriliyormu = false;
        c.acikmi = false;
        setLight(kLightsPerCar * h + 2, false);
        setLight(kLightsPerCar * h + 3, false);
        c.islemi = true;
    }
    body->setVelocity(v);
}

void trafikolusturma::blink(LaneChange c) {
    if (c.sinyal != 1 && c.sinyal != 2) return;
    setLight(kLightsPerCar * c.hangi + (c.sinyal == 1 ? 2 : 3), !c.acikmi);
    c.acikmi = !c.acikmi;
}

void trafikolusturma::sinyaller() { blink(timedChange()); }
void trafikolusturma::sinyallerkorna() { blink(hornChange()); }

// ------------------------------------------------------------------ inspection

void trafikolusturma::inspect(engine::Inspector& in) const {
    std::vector<int> active(aktifarabalar.begin(), aktifarabalar.end());
    std::vector<int> crashed(kazaliarabalar.begin(), kazaliarabalar.end());
    in.field("aktifarabalar", active);
    in.field("kazaliarabalar", crashed);
    in.field("trafikxkonumlar", trafikxkonumlar);
    in.field("surucu", surucu ? surucu->name() : std::string());
    in.field("kacarabaaktif", kacarabaaktif);
    in.field("maxarac", maxarac);
    in.field("rasgelekacinci", rasgelekacinci);
    in.field("rasgelexkonum", rasgelexkonum);
    in.field("aracbaslangickonum", aracbaslangickonum);
    in.field("seritdegistirmeislemi", seritdegistirmeislemi);
    in.field("seritdegistiriliyormu", seritdegistiriliyormu);
    in.field("seritdegistirmeilk", seritdegistirmeilk);
    in.field("ilkxkonumseritdegistirme", ilkxkonumseritdegistirme);
    in.field("hangiaracserit", hangiaracserit);
    in.field("seritsolsag", seritsolsag);
    in.field("sinyalvarmi", sinyalvarmi);
    in.field("sinyalleracikmi", sinyalleracikmi);
    in.field("seritdegistirmeislemikorna", seritdegistirmeislemikorna);
    in.field("seritdegistiriliyormukorna", seritdegistiriliyormukorna);
    in.field("seritdegistirmeilkkorna", seritdegistirmeilkkorna);
    in.field("ilkxkonumseritdegistirmekorna", ilkxkonumseritdegistirmekorna);
    in.field("hangiaracseritkorna", hangiaracseritkorna);
    in.field("seritsolsagkorna", seritsolsagkorna);
    in.field("sinyalvarmikorna", sinyalvarmikorna);
    in.field("sinyalleracikmikorna", sinyalleracikmikorna);
}
