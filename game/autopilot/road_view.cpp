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
// A scan's lines: two down each lane, 0.9 m either side of its centre, stepping past every car
// they meet; and a lane's drift lines (kDriftLineOffset), which look this far past the bumper.
constexpr float kScanLineOffset = 0.9f;
constexpr float kDriftSight = 60;
constexpr int kScanMostPerLine = 16;
// Every pool car is shorter than this, m: a look back from this far past a car's rear meets its
// front unless another car stands in between.
constexpr float kLongerThanAnyCar = 12.6f;
constexpr float kStepPast = 0.05f;      // m a scan moves on past a face it met
constexpr int kFrontSearchSteps = 10;
// Looks across at a car's sides start this far from the centre of its lane: beyond the half
// width of any pool car (1.25 m), short of the near face of a car centred in the next lane (2 m).
constexpr float kAcrossFrom = 1.9f;
constexpr float kAcrossReach = 3.5f;
constexpr float kAcrossSight = 160;    // m ahead of the bumper the sides are looked at
constexpr float kSideEase = 0.3f;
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
            a.lastMeasured = prev.lastMeasured;
            a.known = prev.known;
            continue;
        }
        float measured = (z - beforeZ[size_t(was)]) / dt;
        a.speed = prev.seenFor <= 0 ? measured : prev.speed + (measured - prev.speed) * kSpeedEase;
        a.lastMeasured = measured;
        a.known = a.seenFor >= kKnownAfter;
    }
}

void RoadView::scan(const OwnCar& car, const engine::GameObject* self, float behind, float dt) {
    lastCars_.swap(cars_);
    cars_.clear();
    const float z0 = car.rear() - behind;
    for (int lane = 0; lane < laneCount(); ++lane) {
        const float x = lanes_[size_t(lane)];
        for (float dx : {-kScanLineOffset, kScanLineOffset}) scanLine(car, self, x + dx, z0, car.front() + kSight, lane);
        for (float dx : {-kDriftLineOffset, kDriftLineOffset}) scanLine(car, self, x + dx, z0, car.front() + kDriftSight, lane);
    }
    for (SeenCar& c : cars_) {
        lookAcross(car, c);
        auto was = std::find_if(lastCars_.begin(), lastCars_.end(), [&](const SeenCar& o) { return o.thing == c.thing; });
        if (was == lastCars_.end() || dt <= 0) continue;
        // The rear when both looks met it, else the front (a line that starts inside a car
        // sees no rear).
        const float moved = c.rearSeen && was->rearSeen ? c.rear - was->rear : c.front - was->front;
        const float measured = moved / dt;
        c.speed = was->seenFor <= 0 ? measured : was->speed + (measured - was->speed) * kSpeedEase;
        c.seenFor = was->seenFor + dt;
        // Two looks that met the same face give its speed exactly: known at once.
        c.known = true;
        followSideways(c, *was, dt);
    }
}

// Across the road at the middle of the car from beside it, from both sides of its lane.
void RoadView::lookAcross(const OwnCar& car, SeenCar& c) const {
    if (c.rear > car.front() + kAcrossSight || c.front < car.rear()) return;
    const float z = (c.rear + c.front) / 2;
    // Its lane: the middle of the lines it covers.
    int lo = laneCount(), hi = -1;
    for (int i = 0; i < laneCount(); ++i)
        if ((c.lanes >> unsigned(i)) & 1u) lo = std::min(lo, i), hi = std::max(hi, i);
    if (hi < 0) return;
    const float centre = (lanes_[size_t(lo)] + lanes_[size_t(hi)]) / 2;
    for (float side : {-1.0f, 1.0f}) {
        RaycastHit hit;
        const Vec3 from{centre + side * kAcrossFrom, car.eyeHeight(), z};
        if (!Physics::raycast(from, {-side, 0, 0}, kAcrossReach, &hit) || hit.object != c.thing || hit.distance <= 0) continue;
        (side < 0 ? c.left : c.right) = from.x - side * hit.distance;
    }
}

// Sideways speed from a face looked at in both looks.
void RoadView::followSideways(SeenCar& c, const SeenCar& was, float dt) const {
    float moved = NAN;
    if (!std::isnan(c.left) && !std::isnan(was.left)) moved = c.left - was.left;
    else if (!std::isnan(c.right) && !std::isnan(was.right)) moved = c.right - was.right;
    if (std::isnan(moved)) {
        c.sideSpeed = was.sideSpeed;
        return;
    }
    c.sideSpeed = was.sideSpeed + (moved / dt - was.sideSpeed) * kSideEase;
}

void RoadView::scanLine(const OwnCar& car, const engine::GameObject* self, float x, float z0, float z1, int lane) {
    const float y = car.eyeHeight();
    float z = z0;
    for (int n = 0; n < kScanMostPerLine && z < z1; ++n) {
        RaycastHit hit;
        if (!Physics::raycast({x, y, z}, {0, 0, 1}, z1 - z, &hit) || !hit.object) return;
        if (hit.object == self) {
            z = std::max(z + hit.distance, car.front()) + kStepPast;
            continue;
        }
        const float rear = z + hit.distance;
        const float front = frontOf(hit.object, x, y, rear);
        see(hit.object, rear, front, hit.distance > 0, lane);
        z = front + kStepPast;
    }
}

void RoadView::see(const engine::GameObject* thing, float rear, float front, bool rearSeen, int lane) {
    auto it = std::find_if(cars_.begin(), cars_.end(), [&](const SeenCar& c) { return c.thing == thing; });
    if (it == cars_.end()) {
        SeenCar c;
        c.thing = thing;
        c.rear = rear;
        c.front = front;
        c.rearSeen = rearSeen;
        c.lanes = 1u << unsigned(lane);
        cars_.push_back(c);
        return;
    }
    // A line that started inside it saw a rear too far forward: the farthest back is the truest.
    if (rearSeen && (!it->rearSeen || rear < it->rear)) it->rear = rear;
    if (!it->rearSeen && !rearSeen) it->rear = std::min(it->rear, rear);
    it->rearSeen = it->rearSeen || rearSeen;
    it->front = std::max(it->front, front);
    it->lanes |= 1u << unsigned(lane);
}

// The front of `thing`, whose rear a line down x met at `rear`: a look back from past any car's
// length meets it, unless another car stands in between; then a search for where the line
// leaves it (a line starting inside a box hits it at distance 0).
float RoadView::frontOf(const engine::GameObject* thing, float x, float y, float rear) const {
    const float far = rear + kLongerThanAnyCar;
    RaycastHit hit;
    float hi = far;
    if (Physics::raycast({x, y, far}, {0, 0, -1}, kLongerThanAnyCar - kStepPast, &hit)) {
        if (hit.object == thing && hit.distance > 0) return far - hit.distance;
        hi = far - hit.distance;
    }
    auto inside = [&](float z) {
        RaycastHit h;
        return Physics::raycast({x, y, z}, {0, 0, 1}, 0.01f, &h) && h.object == thing && h.distance <= 0;
    };
    float lo = rear;
    for (int i = 0; i < kFrontSearchSteps; ++i) {
        const float mid = (lo + hi) / 2;
        (inside(mid) ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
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
