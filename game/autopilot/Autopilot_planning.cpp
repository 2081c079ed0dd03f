// The autopilot's lane planner at work: the scan, the prediction of what it saw, the plan, and
// following a plan at full gas.
#include <algorithm>
#include <cmath>

#include "engine/core/core.h"
#include "game/autopilot/Autopilot.h"
#include "game/autopilot/autopilot_tuning.h"
#include "game/autopilot/lane_planner.h"
#include "game/run/velocitytest.h"

using namespace engine;
using autopilot::LaneAhead;
using autopilot::OwnCar;
using namespace autopilot::tuning;

// Fast, the lane planner drives: it sees every car down the road (not only each lane's
// nearest), predicts them and searches the lane sequences over the next seconds at full gas,
// braking only when none survives. When even braking leaves no sequence, the lane chooser
// below takes over.
bool Autopilot::planAhead(const OwnCar& car) {
    if (car.speed < kPlanFrom - kScanLead || waiting_) {
        view_.forget();
        predicted_.clear();
        seencars = 0;
        return false;
    }
    view_.scan(car, &run_->gameObject(), kScanBehind, Time::fixedDeltaTime());
    seencars = int(view_.cars().size());
    predict(car);
    if (car.speed < kPlanFrom) return false;
    autopilot::PlanInput in;
    in.front = car.front();
    in.rear = car.rear();
    in.speed = car.speed;
    in.accel = std::max(0.0f, gasAccel_);
    in.brakeDecel = planDecel_;
    in.laneCount = view_.laneCount();
    in.changeTime = tiltsteering ? kPlanChangeTilt : kPlanChangeButtons;
    const float x = car.position.x;
    const float off = view_.lanes()[size_t(targetlane)] + nearSide_ * kNearLean - x;
    in.lane = in.target = targetlane;
    if (std::fabs(off) > kSettled) {  // a change under way: from the lane on the far side
        in.lane = std::clamp(targetlane + (off > 0 ? -1 : 1), 0, view_.laneCount() - 1);
        in.changeLeft = std::min(1.0f, std::fabs(off) / laneWidth()) * in.changeTime;
    }
    in.cars = predicted_;
    const autopilot::Plan plan = autopilot::planLanes(in);
    planbrake = plan.brakeFor;
    planchanges = plan.changes;
    planlane = plan.finalLane;
    planroom = plan.room;
    if (!plan.found) {
        decision = "plan: no way through, the lane chooser takes over";
        return false;
    }
    // Kept to its lane behind something it must brake for: boxed in (the horn may open the way).
    const LaneAhead& a = view_.ahead(lane);
    boxed_ = plan.brakeFor > 0 && plan.move == 0 && in.lane == in.target && a.gap < kHornReach &&
             safeSpeed(car, lane) < car.speed + kChangeGain;
    dropBack_ = false;
    if (plan.move != 0 && in.lane == in.target) {
        targetlane = in.lane + plan.move;
        ++lanechanges;
        settleUntil_ = clock_ + kSettleTime;
        nearSide_ = 0;
    }
    decision = "plan: " + std::string(plan.brakeFor > 0 ? "brake as late as it can" : "full gas") +
               (plan.move < 0 ? ", change left now" : plan.move > 0 ? ", change right now" : "") + ", " +
               std::to_string(plan.changes) + " changes to lane " + std::to_string(plan.finalLane);
    return true;
}

// The scanned cars as the planner takes them: at the speed they were followed at (a car not
// followed yet: ahead, a crashed car's pace; behind, the traffic's top speed), in the lanes
// they cover; a car moving over in the lane it moves to as well.
void Autopilot::predict(const OwnCar& car) {
    predicted_.clear();
    for (const autopilot::SeenCar& c : view_.cars()) {
        const bool ahead = c.rear > car.front();
        const float u = c.known ? std::max(0.0f, c.speed) : ahead ? kUnknownSpeed : kTrafficTop;
        unsigned lanes = c.lanes;
        for (int i = 0; i < view_.laneCount(); ++i) {
            if (!((c.lanes >> unsigned(i)) & 1u)) continue;
            if (c.sideSpeed > kMovingOver && i + 1 < view_.laneCount()) lanes |= 1u << unsigned(i + 1);
            if (c.sideSpeed < -kMovingOver && i > 0) lanes |= 1u << unsigned(i - 1);
        }
        predicted_.push_back({c.rear, c.front, u, lanes});
    }
}

// A plan at full gas: the gas (or the nitro where it pushes harder). A plan that needs the
// brake leaves the speed to chooseSpeed, which brakes as late as the lanes ahead allow.
void Autopilot::followPlan(const OwnCar& car) {
    gas = true;
    brake = nitro = horn = false;
    targetspeed = kOpenRoad * kKmh;
    mode = "driving";
    if (nitroShown_ && run_->aracbilgileri[0] < kNitroPushes && targetlane == lane && nearSide_ == 0 && car.speed > kNitroFrom) {
        nitro = true;
        gas = false;
    }
}

// Between the first two lane centres (the road's lanes are evenly spaced).
float Autopilot::laneWidth() const {
    const std::vector<float>& x = view_.lanes();
    return x.size() >= 2 ? std::fabs(x[1] - x[0]) : kDefaultLaneWidth;
}
