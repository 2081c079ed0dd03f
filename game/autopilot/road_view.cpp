#include "game/autopilot/road_view.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/physics/physics.h"

namespace autopilot {
using engine::Physics;
using engine::RaycastHit;
using engine::Vec3;

namespace {
// The three lines down a lane: its centre and 1 m either side, which a car anywhere in the
// lane (every pool car is wider than 2 m, the player's car 1.7 m) cannot slip between.
constexpr float kLaneLineOffset = 1.0f;
// Ahead, two more lines 1.55 m either side catch a car of the next lane drifting over (a lane
// change) once it has moved about half a metre: a car centred in its lane, 2.5 m wide at most,
// keeps 2 m from the centre of this one.
constexpr float kDriftLineOffset = 1.55f;
// The lines start this far past the bumper, outside the car's own box.
constexpr float kStartPastBumper = 0.1f;
// A new thing ahead counts as followed after this long, m/s estimates easing in at this rate.
constexpr float kKnownAfter = 0.1f;
constexpr float kSpeedEase = 0.3f;
}  // namespace

void RoadView::setLanes(std::vector<float> centres) {
    if (centres.size() > size_t(kMaxLanes)) centres.resize(size_t(kMaxLanes));
    lanes_ = std::move(centres);
    ahead_ = {};
}

int RoadView::laneAt(float x) const {
    int best = 0;
    for (int i = 1; i < laneCount(); ++i)
        if (std::fabs(lanes_[size_t(i)] - x) < std::fabs(lanes_[size_t(best)] - x)) best = i;
    return best;
}

float RoadView::startZ(const OwnCar& car, Direction d) const {
    return d.sign > 0 ? car.front() + kStartPastBumper : car.rear() - kStartPastBumper;
}

LaneAhead RoadView::lookDown(const OwnCar& car, int lane, Direction d) const {
    LaneAhead out;
    out.gap = d.sight;
    const Vec3 start{lanes_[size_t(lane)], car.eyeHeight(), startZ(car, d)};
    const float ahead[] = {-kDriftLineOffset, -kLaneLineOffset, 0.0f, kLaneLineOffset, kDriftLineOffset};
    const float behind[] = {-kLaneLineOffset, 0.0f, kLaneLineOffset};
    for (float dx : d.sign > 0 ? std::span<const float>(ahead) : std::span<const float>(behind)) {
        RaycastHit hit;
        if (Physics::raycast(start + Vec3{dx, 0, 0}, {0, 0, d.sign}, d.sight, &hit) && hit.distance < out.gap) {
            out.gap = hit.distance;
            out.thing = hit.object;
        }
    }
    return out;
}

void RoadView::look(const OwnCar& car, float dt) {
    follow(car, {1, kSight}, ahead_, lastZ_, dt);
    follow(car, {-1, kRearSight}, behind_, lastRearZ_, dt);
}

void RoadView::follow(const OwnCar& car, Direction d, std::array<LaneAhead, kMaxLanes>& seen,
                      std::array<float, kMaxLanes>& lastZ, float dt) {
    const std::array<LaneAhead, kMaxLanes> before = seen;
    const std::array<float, kMaxLanes> beforeZ = lastZ;
    for (int lane = 0; lane < laneCount(); ++lane) {
        LaneAhead now = lookDown(car, lane, d);
        const float z = startZ(car, d) + d.sign * now.gap;
        lastZ[size_t(lane)] = z;
        seen[size_t(lane)] = now;
        if (!now.thing) continue;
        // The same thing as last step, in this lane or in another (it changed lanes or we did).
        int was = -1;
        if (before[size_t(lane)].thing == now.thing) was = lane;
        for (int j = 0; j < laneCount() && was < 0; ++j)
            if (before[size_t(j)].thing == now.thing) was = j;
        if (was < 0 || dt <= 0) continue;
        LaneAhead& a = seen[size_t(lane)];
        const LaneAhead& prev = before[size_t(was)];
        a.seenFor = prev.seenFor + dt;
        // A query that starts inside a thing sees no face to follow: keep the estimate.
        if (now.gap <= 0 || prev.gap <= 0) {
            a.speed = prev.speed;
            a.known = prev.known;
            continue;
        }
        float measured = (z - beforeZ[size_t(was)]) / dt;
        a.speed = prev.seenFor <= 0 ? measured : prev.speed + (measured - prev.speed) * kSpeedEase;
        a.known = a.seenFor >= kKnownAfter;
    }
}

bool RoadView::besideClear(const OwnCar& car, int lane, float behind, float past) const {
    const float x = lanes_[size_t(lane)];
    const float y = car.eyeHeight();
    for (float dx : {-kLaneLineOffset, 0.0f, kLaneLineOffset})
        if (Physics::linecast({x + dx, y, car.rear() - behind}, {x + dx, y, car.front() + past})) return false;
    return true;
}

float RoadView::offsetFromCentre(const OwnCar& car, int lane, float fromX) const {
    const LaneAhead& a = ahead(lane);
    if (!a.thing || a.gap <= 0) return -1;
    const float x = lanes_[size_t(lane)];
    const float dir = x > fromX ? 1.0f : -1.0f;
    const Vec3 from{fromX, car.eyeHeight(), car.front() + kStartPastBumper + a.gap + 0.3f};
    RaycastHit hit;
    if (!Physics::raycast(from, {dir, 0, 0}, std::fabs(x - fromX) + 1, &hit) || hit.object != a.thing) return -1;
    return std::fabs(hit.point.x - x);
}

}  // namespace autopilot
