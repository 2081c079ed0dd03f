#include "game/autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "game/autopilot/autopilot_tuning.h"
#include "game/run/velocitytest.h"
#include "game/traffic/trafikolusturma.h"

using namespace engine;
using autopilot::kSight;
using autopilot::LaneAhead;
using autopilot::OwnCar;
using namespace autopilot::tuning;

namespace {

InputEvent event(InputEvent::Type type, const char* name = "") {
    InputEvent e;
    e.type = type;
    e.name = name;
    e.time = Engine::current().time().unscaledTime;
    return e;
}

}  // namespace

// ---------------------------------------------------------------- lifecycle

void Autopilot::start() {
    run_ = activeScene().findComponent<velocitytest>();
    std::vector<float> lanes;
    if (auto* t = activeScene().findComponent<trafikolusturma>()) {
        // The road's lane centres, as the scene laid them out (the first four are lanes).
        lanes.assign(t->trafikxkonumlar.begin(), t->trafikxkonumlar.begin() + std::min<size_t>(4, t->trafikxkonumlar.size()));
    }
    if (lanes.empty() && run_) lanes.push_back(run_->transform().position().x);
    view_.setLanes(lanes);
    tiltsteering = !visible(kLeft) && !visible(kRight);
    if (run_) {
        lane = targetlane = view_.laneAt(run_->transform().position().x);
        lateraltarget = view_.lanes().empty() ? 0 : view_.lanes()[size_t(lane)];
    }
}

bool Autopilot::runOver() const { return run_->kazami || run_->finishmi || run_->surebittimi; }

void Autopilot::fixedUpdate() {
    if (!run_ || !run_->rb || view_.lanes().empty() || runOver()) return;
    mode = "driving";
    clock_ += Time::fixedDeltaTime();
    drive();
    applyControls();
}

void Autopilot::update() {
    if (handBackOnInput && playerTookOver()) {
        handBack();
        return;
    }
    if (run_ && runOver()) afterTheEnd();
}

OwnCar Autopilot::ownCar() const {
    OwnCar car;
    car.position = run_->rb->position();
    if (auto* box = run_->gameObject().getComponent<BoxCollider>()) {
        car.boxCenter = box->center();
        car.boxSize = box->size();
    }
    car.speed = run_->rb->velocity().z;  // what the dial shows, as of the latest step
    return car;
}

// Learns how hard the brake stops the car: most of the deceleration felt while it was held.
void Autopilot::feelTheBrake(float speed) {
    const float dt = Time::fixedDeltaTime();
    if (braked_ && speed > kBrakeFloor && dt > 0) {
        float felt = (lastSpeed_ - speed) / dt;
        if (felt > 0) planDecel_ = std::max(kFirstDecel, planDecel_ + (felt * kDecelTrust - planDecel_) * kDecelEase);
    }
    braked_ = run_->frendugmesi && speed > kBrakeFloor;
    // And how hard the gas pushes at this speed, for the lane planner.
    if (gassed_ && dt > 0) gasAccel_ += ((speed - lastSpeed_) / dt - gasAccel_) * kDecelEase;
    gassed_ = run_->hizdugmesi;
    lastSpeed_ = speed;
}

// ---------------------------------------------------------------- deciding

void Autopilot::drive() {
    const OwnCar car = ownCar();
    feelTheBrake(car.speed);
    view_.look(car, Time::fixedDeltaTime());
    lane = view_.laneAt(car.position.x);
    if (++stepsSinceLook_ >= 25) {  // the nitro button disappears when the nitro is spent
        stepsSinceLook_ = 0;
        nitroShown_ = visible(kNitro);
    }
    planning = planAhead(car);
    if (!planning) chooseLane(car);
    watchForWalls(car);
    chooseNearMiss(car);
    if (planning && planbrake <= 0) followPlan(car);
    else chooseSpeed(car);
    chooseSteering(car);
}

// How fast a lane lets the car go over the next few seconds: the speed of what is ahead plus
// the room before it spread over the horizon.
float Autopilot::laneValue(const OwnCar& car, int i) const {
    const LaneAhead& a = view_.ahead(i);
    if (a.gap >= kSight) return kOpenRoad;
    float u = a.known ? std::max(0.0f, a.speed) : kUnknownSpeed;
    return u + std::max(0.0f, a.gap - standoff(car.speed)) / kHorizon;
}

// The neighbouring lane is free beside the car and what is ahead in it leaves room to brake.
bool Autopilot::canEnter(const OwnCar& car, int j) const {
    if (!besideFree(car, j)) return false;
    const LaneAhead& a = view_.ahead(j);
    if (a.gap >= kSight) return true;
    float u = a.known ? std::max(0.0f, a.speed) : kUnknownSpeed;
    float closing = std::max(0.0f, car.speed - u);
    return a.gap > standoff(car.speed) + closing * closing / (2 * planDecel_) + closing * kChangeTime;
}

// Nothing beside the car in lane j, and what comes up behind in it (in the mirrors) has room
// to stay behind.
bool Autopilot::besideFree(const OwnCar& car, int j) const {
    if (!view_.besideClear(car, j, kBesideBehind, kBesidePast)) return false;
    const LaneAhead& b = view_.behind(j);
    if (b.gap >= autopilot::kRearSight) return true;
    float comes = b.known ? b.speed : kTrafficTop;
    return b.gap >= kRearRoom + std::max(0.0f, comes - car.speed) * kRearTime;
}

void Autopilot::chooseLane(const OwnCar& car) {
    const float x = car.position.x;
    const bool settled = std::fabs(x - view_.lanes()[size_t(targetlane)]) < kChoiceNear && clock_ >= settleUntil_;
    if (!settled) return;  // one lane at a time
    targetlane = lane;
    int best = lane;
    float bestValue = laneValue(car, lane) + kChangeGain;
    const float here = bestValue;
    bool betterButBlocked = false;
    for (int side : {-1, 1}) {
        int j = lane + side;
        if (j < 0 || j >= view_.laneCount()) continue;
        int k = j + side;  // the lane beyond, reached through this one
        float beyond = k >= 0 && k < view_.laneCount() ? laneValue(car, k) - kChangeGain / 2 : 0;
        if (!canEnter(car, j)) {
            betterButBlocked = betterButBlocked || std::max(laneValue(car, j), beyond) > here;
            continue;
        }
        float value = laneValue(car, j);
        if (view_.ahead(j).gap > standoff(car.speed) + kPassThroughRoom) value = std::max(value, beyond);
        if (value > bestValue) {
            best = j;
            bestValue = value;
        }
    }
    boxed_ = false;
    if (best != lane) {
        targetlane = best;
        ++lanechanges;
        settleUntil_ = clock_ + kSettleTime;
        nearSide_ = 0;
        decision = std::string("move ") + (best < lane ? "left" : "right") + " to lane " + std::to_string(best);
        return;
    }
    const LaneAhead& a = view_.ahead(lane);
    boxed_ = a.gap < kHornReach && safeSpeed(car, lane) < car.speed + kChangeGain;
    dropBack_ = boxed_ && betterButBlocked;
    decision = dropBack_ ? "boxed in: drop back to open the way to a better lane"
               : boxed_  ? "boxed in: follow and sound the horn"
                         : "keep lane " + std::to_string(lane);
}

// A wall: every lane blocked close ahead by slow traffic. Traffic never speeds up, so a wall
// followed is a wall for good; creeping behind it instead lets it draw away until it is out
// of sight (the traffic takes back cars far ahead) and the road behind it is open. It waits
// when that is quicker, by its own reckoning, than following the wall to the finish.
void Autopilot::watchForWalls(const OwnCar& car) {
    float slowest = kOpenRoad, nearest = kSight;
    bool wall = true, open = false;
    for (int i = 0; i < view_.laneCount(); ++i) {
        const LaneAhead& a = view_.ahead(i);
        wall = wall && a.gap < kWallGap && a.known && a.speed < kWallSpeed;
        open = open || a.gap >= kSight || (a.known && a.speed > kWallSpeed + kWallOpenMargin);
        slowest = std::min(slowest, a.known ? a.speed : slowest);
        nearest = std::min(nearest, a.gap);
    }
    wallFor_ = wall ? wallFor_ + Time::fixedDeltaTime() : 0;
    if (waiting_ && open) {
        waiting_ = false;
        decision = "the wall is gone: drive on";
    }
    if (waiting_ || wallFor_ < kWallPatience) return;
    // Following: the rest at the wall's pace. Waiting: creep until it is out of sight, then the
    // rest at an open-road pace.
    const float left = run_->gidilecekmesafe * 1000 - car.position.z;
    const float recede = slowest - kCreep;
    if (recede < kWallRecedeMin || left <= 0) return;
    const float follow = left / slowest;
    const float wait = (kSight - nearest) / recede;
    const float afterwards = (left - kCreep * wait) / kOpenPace;
    if (wait + std::max(0.0f, afterwards) < follow) {
        waiting_ = true;
        ++walls;
        decision = "a wall: creep and let it draw away";
    }
}

// The speed from which the car can still brake to the pace of what is ahead in the lane
// before reaching the stand-off distance.
float Autopilot::safeSpeed(const OwnCar& car, int i) const {
    const LaneAhead& a = view_.ahead(i);
    if (a.gap >= kSight) return kOpenRoad;
    float u = a.known ? std::max(0.0f, a.speed) : kUnknownSpeed;
    // With a brake weaker than the traffic's, what is ahead counts at the latest measured pace
    // when it is slower: a braking car ahead is followed at once, not as its pace eases in.
    if (a.known && run_->aracbilgileri[1] < kStrongBrake) u = std::max(0.0f, std::min(u, a.lastMeasured));
    float room = std::max(0.0f, a.gap - standoff(car.speed));
    return u + std::sqrt(2 * planDecel_ * room);
}

void Autopilot::chooseSpeed(const OwnCar& car) {
    // Every lane the car's body overlaps, and the lane it steers for, must let it go this fast.
    float target = kOpenRoad;
    const float reach = car.halfWidth() + 1.05f + 0.2f;  // half a pool car's width and a margin
    unsigned mine = 0;
    for (int i = 0; i < view_.laneCount(); ++i)
        if (i == targetlane || std::fabs(view_.lanes()[size_t(i)] - car.position.x) < reach) {
            target = std::min(target, safeSpeed(car, i));
            mine |= 1u << unsigned(i);
        }
    // And every car the scan sees ahead in those lanes, also one moving over into them.
    for (const autopilot::PlanCar& c : predicted_) {
        if (!(c.lanes & mine) || c.rear < car.front()) continue;
        const float room = std::max(0.0f, c.rear - car.front() - standoff(car.speed));
        target = std::min(target, c.speed + std::sqrt(2 * planDecel_ * room));
    }
    // Boxed in with a better lane beside (or beyond the next) that a car beside or just ahead
    // keeps it from: drop back, so the way opens as that car pulls ahead.
    if (dropBack_) target = std::min(target, car.speed - kDropBack);
    if (waiting_) target = std::min(target, kCreep);
    targetspeed = std::min(target, kOpenRoad) * kKmh;
    gas = brake = nitro = false;
    if (car.speed > target + kSpeedBand) brake = true;
    else if (car.speed < target - kSpeedBand) gas = true;
    // Coasting below the brake's floor the car would creep at 9 m/s; holding the brake lets it roll.
    if (!gas && !brake && car.speed < kBrakeFloor && target < kCreep) brake = true;
    mode = waiting_ ? "waiting out a wall" : boxed_ ? "boxed in" : "driving";
    chooseHorn(car, boxed_);
    // Nitro on open road, when it pushes harder than the gas does.
    if (gas && nitroShown_ && run_->aracbilgileri[0] < kNitroPushes && targetlane == lane &&
        view_.ahead(lane).gap >= kSight && car.speed > kNitroFrom && nearSide_ == 0) {
        nitro = true;
        gas = false;
    }
}

void Autopilot::chooseHorn(const OwnCar& car, bool boxed) {
    if (horn && clock_ >= hornRelease_) horn = false;
    if (!boxed || horn || clock_ < hornDue_) return;
    const LaneAhead& a = view_.ahead(lane);
    if (!a.thing || a.gap >= kHornReach) return;
    horn = true;
    hornRelease_ = clock_ + kHornHold;
    hornDue_ = clock_ + kHornPeriod;
    ++horns;
}

// Leans toward a slower car in the next lane while passing it, close enough for the run's
// near-miss ray, when its own lane is clear and the other car keeps to the middle of its lane.
void Autopilot::chooseNearMiss(const OwnCar& car) {
    if (nearSide_ != 0 && (clock_ > nearUntil_ || targetlane != lane)) nearSide_ = 0;
    if (nearSide_ != 0 || car.speed < kNearMissSpeed || targetlane != lane) return;
    if (std::fabs(car.position.x - view_.lanes()[size_t(lane)]) > kSettled) return;
    if (view_.ahead(lane).gap < kNearOwnLaneClear) return;
    for (int side : {-1, 1}) {
        int j = lane + side;
        if (j < 0 || j >= view_.laneCount()) continue;
        const LaneAhead& a = view_.ahead(j);
        if (!a.thing || !a.known || a.gap <= 0 || a.gap > kNearFrom) continue;
        float closing = car.speed - a.speed;
        if (closing < kNearClosing) continue;
        float from = car.position.x + side * (car.halfWidth() + 0.05f);
        if (view_.offsetFromCentre(car, j, from) < kNearCentred) continue;
        nearSide_ = side;
        nearUntil_ = clock_ + std::min(kNearLeanMax, (a.gap + kNearLongest + car.boxSize.z) / closing);
        ++nearmisspasses;
        decision = std::string("pass close on the ") + (side < 0 ? "left" : "right") + " for a near miss";
        return;
    }
}

void Autopilot::chooseSteering(const OwnCar& car) {
    lateraltarget = view_.lanes()[size_t(targetlane)] + nearSide_ * kNearLean;
    const float x = car.position.x;
    const float vx = run_->rb->velocity().x;
    if (tiltsteering) {
        // The sideways speed it wants: as fast as it can still stop at the target, at most
        // kTiltSideSpeed; the tilt asks for more than that while the car is slower (the car
        // only eases toward what the tilt asks).
        const float gain = run_->aracbilgileri[2] > 0 ? run_->aracbilgileri[2] * 400 : 40;
        const float e = lateraltarget - x;
        calm = calmChange(car);
        const float top = calm ? kTiltCalmSideSpeed : kTiltSideSpeed;
        const float reach = std::min({kTiltGain * std::fabs(e), std::sqrt(2 * kTiltSideDecel * std::fabs(e)), top});
        const float want = std::copysign(reach, e);
        tilt = std::clamp((want + kTiltLead * (want - vx)) / gain, -1.0f, 1.0f);
        steer = 0;
        return;
    }
    float e = lateraltarget - (x + vx * kButtonLead);
    steer = e > kButtonDeadband ? 1 : e < -kButtonDeadband ? -1 : 0;
}

// A lane change eases over when, as it begins, the lanes beside are free and every lane from
// the one it begins in to the one it steers for has room ahead for kCalmTime of closing
// (kCalmGap at least); it keeps the calm pace while that room lasts and never takes it up
// again, so each change has one pace, quickened only when something comes near. A near-miss
// lean is no change and keeps its pace. The sides are judged only at the start, while the car
// is inside its lane: once it straddles a lane line the side checks would see its own body.
bool Autopilot::calmChange(const OwnCar& car) {
    if (targetlane != calmTarget_) {
        calmTarget_ = targetlane;
        calmFrom_ = lane;
        calmStill_ = true;
        for (int j = std::min(lane, targetlane); j <= std::max(lane, targetlane); ++j)
            calmStill_ = calmStill_ && (j == lane || besideFree(car, j));
        calmStill_ = calmStill_ && roomForCalm(car);
        if (calmStill_ && targetlane != lane) ++calmchanges;
    }
    calmStill_ = calmStill_ && roomForCalm(car);
    return calmStill_ && nearSide_ == 0;
}

bool Autopilot::roomForCalm(const OwnCar& car) const {
    for (int j = std::min(calmFrom_, targetlane); j <= std::max(calmFrom_, targetlane); ++j) {
        const LaneAhead& a = view_.ahead(j);
        if (a.gap >= kSight) continue;
        const float u = a.known ? std::max(0.0f, a.speed) : kUnknownSpeed;
        if (a.gap < std::max(kCalmGap, (car.speed - u) * kCalmTime)) return false;
    }
    return true;
}

// ---------------------------------------------------------------- the end of a run

void Autopilot::afterTheEnd() {
    if (mode != "run over") {
        mode = "run over";
        decision = run_->finishmi ? "finished" : run_->kazami ? "crashed" : "out of time";
        ++runs;
        (run_->finishmi ? finishes : run_->kazami ? crashes : timeouts) += 1;
        gas = brake = nitro = horn = false;
        steer = 0;
        tilt = 0;
        applyControls();
        nextTap_ = Time::unscaledTime() + kEndTapPeriod;
    }
    if (!loop || Time::unscaledTime() < nextTap_) return;
    for (const char* b : kEndButtons)
        if (visible(b)) {
            tap(b);
            nextTap_ = Time::unscaledTime() + kEndTapPeriod;
            return;
        }
}

// ---------------------------------------------------------------- the player takes over

bool Autopilot::playerTookOver() const {
    const InputSystem& in = Input::system();
    for (const Touch& t : in.touches())
        // Fingers below the press ids are the mouse and real fingers, never this driver's.
        if (t.phase == TouchPhase::Began && t.fingerId < engine::kFirstPressFinger) return true;
    for (const std::string& k : in.keysDownThisFrame())
        if (std::find(ignoredKeys.begin(), ignoredKeys.end(), k) == ignoredKeys.end()) return true;
    return false;
}

void Autopilot::handBack() {
    InputSystem& in = Input::system();
    // A button the player holds by a key is the player's now: leave it held.
    for (const std::string& element : held_) {
        bool byKey = false;
        for (const auto& [key, bound] : in.bindings) byKey = byKey || (bound == element && in.key(key));
        if (!byKey) in.push(event(InputEvent::Type::Release, element.c_str()));
    }
    held_.clear();
    if (tiltsteering) sendTilt(0);
    gas = brake = nitro = horn = false;
    steer = 0;
    mode = "handed back";
    decision = "the player took over";
    setEnabled(false);
}

// ---------------------------------------------------------------- pressing

bool Autopilot::visible(const char* element) const {
    const InputSystem& in = Input::system();
    return in.elementCenter && in.elementCenter(element).has_value();
}

void Autopilot::hold(const char* element, bool want) {
    auto it = std::find(held_.begin(), held_.end(), element);
    if (want == (it != held_.end())) return;
    if (want) {
        Input::system().push(event(InputEvent::Type::Press, element));
        held_.push_back(element);
    } else {
        Input::system().push(event(InputEvent::Type::Release, element));
        held_.erase(it);
    }
}

void Autopilot::tap(const char* element) { Input::system().push(event(InputEvent::Type::Tap, element)); }

void Autopilot::sendTilt(float g) {
    if (std::fabs(g - sentTilt_) < kTiltStep && g != 0) return;
    if (g == sentTilt_) return;
    sentTilt_ = g;
    InputEvent e = event(InputEvent::Type::Tilt);
    e.value = g;
    Input::system().push(e);
}

void Autopilot::applyControls() {
    hold(kGas, gas);
    hold(kBrake, brake);
    hold(kNitro, nitro);
    hold(kHorn, horn);
    if (tiltsteering) {
        sendTilt(tilt);
    } else {
        hold(kRight, steer > 0);
        hold(kLeft, steer < 0);
    }
}

// ---------------------------------------------------------------- report and overlay

void Autopilot::inspect(Inspector& in) const {
    in.field("mode", mode);
    in.field("decision", decision);
    in.field("lane", lane);
    in.field("targetlane", targetlane);
    in.field("targetspeed", targetspeed);
    in.field("lateraltarget", lateraltarget);
    std::vector<float> gaps, speeds;
    for (int i = 0; i < view_.laneCount(); ++i) {
        gaps.push_back(view_.ahead(i).gap);
        speeds.push_back(view_.ahead(i).speed * kKmh);
    }
    in.field("gaps", gaps);
    in.field("aheadspeeds", speeds);
    in.field("gas", gas);
    in.field("brake", brake);
    in.field("nitro", nitro);
    in.field("horn", horn);
    in.field("steer", steer);
    in.field("tilt", tilt);
    in.field("tiltsteering", tiltsteering);
    in.field("calm", calm);
    in.field("horns", horns);
    in.field("lanechanges", lanechanges);
    in.field("calmchanges", calmchanges);
    in.field("walls", walls);
    in.field("brakeplanned", planDecel_);
    in.field("nearmisspasses", nearmisspasses);
    in.field("planning", planning);
    in.field("planbrake", planbrake);
    in.field("planchanges", planchanges);
    in.field("planlane", planlane);
    in.field("planroom", planroom);
    in.field("seencars", seencars);
    in.field("runs", runs);
    in.field("finishes", finishes);
    in.field("crashes", crashes);
    in.field("timeouts", timeouts);
    in.field("loop", loop);
    in.field("handbackoninput", handBackOnInput);
}
