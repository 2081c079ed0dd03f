#include "game/autopilot/lane_planner.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numeric>

namespace autopilot {

namespace {

constexpr int kSamples = int(kPlanHorizon / kPlanStep + 0.5f);
constexpr int kMaxLanes = 8;
constexpr float kNone = -std::numeric_limits<float>::infinity();

// Margins around a predicted car: ahead of the own bumper a fixed part, a part that grows with
// how far ahead in time the prediction reaches (a followed speed is off by a little), and one
// of the closing speed; behind the own rear a fixed part.
constexpr float kFrontMargin = 1.0f;     // m
constexpr float kMarginPerSecond = 0.3f; // m per s of prediction
constexpr float kClosingMargin = 0.02f;  // s of closing speed
constexpr float kRearMargin = 1.0f;      // m
// A car following a slower one in its lane keeps this far behind it (it brakes; it never passes
// through it).
constexpr float kQueueGap = 1.0f;        // m
// At the horizon the own car must be able to brake to the pace of what is ahead, keeping this.
constexpr float kEndStandoff = 4;        // m
constexpr float kEndHeadway = 0.1f;      // s of its own speed
// A lane change costs this much room (m), and more the later it starts: of two sequences with
// the same end, the one that changes early keeps the lane open it needs.
constexpr float kChangeCost = 20;
constexpr float kLateCost = 4;           // m per s of delay
// When it must brake anyway, a lane change must promise this much more room than keeping on.
constexpr float kBrakingChangeGain = 30;
// The profiles tried, gentlest first: seconds of braking before full gas.
constexpr std::array<float, 6> kBrakeProfiles = {0, 0.1f, 0.25f, 0.5f, 1.0f, 2.0f};
constexpr float kSpeedFloor = 10;        // m/s the braking profiles stop at

// Where each car is at each sample: its own speed, but never into a slower car ahead of it
// in a lane they share.
struct Prediction {
    std::vector<std::array<float, kSamples + 1>> rear, front;
};

Prediction predict(const std::vector<PlanCar>& cars) {
    const size_t n = cars.size();
    Prediction p;
    p.rear.resize(n);
    p.front.resize(n);
    // Farthest first, so a car's leader has its own prediction already (ties: input order).
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return cars[a].rear > cars[b].rear; });
    for (size_t oi = 0; oi < n; ++oi) {
        const size_t i = order[oi];
        const PlanCar& c = cars[i];
        const float length = c.front - c.rear;
        for (int k = 0; k <= kSamples; ++k) {
            float front = c.front + c.speed * float(k) * kPlanStep;
            for (size_t oj = 0; oj < oi; ++oj) {
                const size_t j = order[oj];
                if (!(cars[j].lanes & c.lanes) || cars[j].rear < c.front) continue;
                front = std::min(front, p.rear[j][size_t(k)] - kQueueGap);
            }
            // It never rolls back either.
            if (k > 0) front = std::max(front, p.front[i][size_t(k - 1)]);
            p.front[i][size_t(k)] = front;
            p.rear[i][size_t(k)] = front - length;
        }
    }
    return p;
}

// The own car's distance travelled and speed at each sample of a profile.
struct Motion {
    std::array<float, kSamples + 1> s{}, v{};
};

Motion motion(const PlanInput& in, float brakeFor) {
    Motion m;
    float s = 0, v = in.speed;
    for (int k = 0; k <= kSamples; ++k) {
        m.s[size_t(k)] = s;
        m.v[size_t(k)] = v;
        const float t = float(k) * kPlanStep;
        float next = t < brakeFor ? std::max(std::min(v, kSpeedFloor), v - in.brakeDecel * kPlanStep)
                                  : v + std::max(0.0f, in.accel) * kPlanStep;
        s += (v + next) / 2 * kPlanStep;
        v = next;
    }
    return m;
}

struct Search {
    const PlanInput& in;
    const Prediction& pred;
    const Motion& own;
    std::array<std::array<bool, kMaxLanes>, kSamples + 1> free{};

    bool carIn(size_t i, int lane) const { return (in.cars[i].lanes >> unsigned(lane)) & 1u; }

    void markFree() {
        for (int k = 0; k <= kSamples; ++k) {
            const float t = float(k) * kPlanStep;
            const float ownFront = in.front + own.s[size_t(k)], ownRear = in.rear + own.s[size_t(k)];
            for (int lane = 0; lane < in.laneCount; ++lane) {
                bool ok = true;
                for (size_t i = 0; i < in.cars.size() && ok; ++i) {
                    if (!carIn(i, lane)) continue;
                    const float closing = std::max(0.0f, own.v[size_t(k)] - in.cars[i].speed);
                    const float ahead = kFrontMargin + kMarginPerSecond * t + kClosingMargin * closing;
                    ok = !(pred.rear[i][size_t(k)] < ownFront + ahead && pred.front[i][size_t(k)] > ownRear - kRearMargin);
                }
                free[size_t(k)][size_t(lane)] = ok;
            }
        }
    }

    // Room ahead in a lane at the horizon beyond what braking to the pace ahead needs.
    float endRoom(int lane) const {
        const float v = own.v[kSamples];
        const float ownFront = in.front + own.s[kSamples];
        float room = kPlanRoomCap;
        for (size_t i = 0; i < in.cars.size(); ++i) {
            const float rear = pred.rear[i][kSamples];
            if (!carIn(i, lane) || rear < ownFront) continue;
            const float closing = std::max(0.0f, v - in.cars[i].speed);
            const float need = kEndStandoff + kEndHeadway * v + closing * closing / (2 * in.brakeDecel);
            room = std::min(room, rear - ownFront - need);
        }
        return room;
    }

    bool bothFree(int from, int to, int k0, int k1) const {
        for (int k = k0; k <= std::min(k1, kSamples); ++k)
            if (!free[size_t(k)][size_t(from)] || !free[size_t(k)][size_t(to)]) return false;
        return true;
    }
};

}  // namespace

namespace {
using Moves = std::array<std::array<int, kMaxLanes>, kSamples + 1>;

// The lane a sequence ends in, followed from (sample, lane) along the chosen moves.
int finalLane(const Moves& move, int lane, int at, int changeSamples) {
    while (at < kSamples) {
        const int m = move[size_t(at)][size_t(lane)];
        if (m == 0) {
            ++at;
        } else {
            lane += m;
            at += changeSamples;
        }
    }
    return lane;
}

// What one profile allows: its best sequence, and the best that keeps on as it is at first.
struct ProfilePlan {
    Plan best, keepOn;
};
ProfilePlan planProfile(const PlanInput& in, const Prediction& pred, float brakeFor);
}  // namespace

Plan planLanes(const PlanInput& in) {
    // Full gas when a sequence survives at full gas. Else the gentlest braking that leaves a
    // sequence; but a lane change then must win clearly over keeping on behind what it brakes
    // for (with whatever braking that takes): changing lanes to brake a little less is no gain.
    const int lanes = std::min(in.laneCount, kMaxLanes);
    if (lanes <= 0 || in.lane < 0 || in.lane >= lanes || in.target < 0 || in.target >= lanes) return {};
    const Prediction pred = predict(in.cars);
    std::vector<ProfilePlan> profiles;
    for (float brakeFor : kBrakeProfiles) {
        ProfilePlan p = planProfile(in, pred, brakeFor);
        if (brakeFor <= 0 && p.best.found) return p.best;
        profiles.push_back(p);
    }
    const ProfilePlan* gentlest = nullptr;
    const Plan* keepOn = nullptr;
    for (const ProfilePlan& p : profiles) {
        if (!gentlest && p.best.found) gentlest = &p;
        if (!keepOn && p.keepOn.found) keepOn = &p.keepOn;
    }
    if (!gentlest) return {};
    if (gentlest->best.move != 0 && keepOn && gentlest->best.score < keepOn->score + kBrakingChangeGain) return *keepOn;
    return gentlest->best;
}

namespace {

ProfilePlan planProfile(const PlanInput& in, const Prediction& pred, float brakeFor) {
    ProfilePlan out;
    const int lanes = std::min(in.laneCount, kMaxLanes);
    const int changeSamples = std::max(1, int(std::ceil(in.changeTime / kPlanStep - 1e-4f)));
    {
        const Motion own = motion(in, brakeFor);
        Search search{in, pred, own};
        search.markFree();
        // Backward over the samples: the best end reachable from each (sample, lane), the first
        // move toward it and the lane changes on the way.
        std::array<std::array<float, kMaxLanes>, kSamples + 1> best;
        Moves move{}, changes{};
        for (auto& row : best) row.fill(kNone);
        for (int l = 0; l < lanes; ++l) {
            const float room = search.endRoom(l);
            if (search.free[kSamples][size_t(l)] && room >= 0) best[kSamples][size_t(l)] = room;
        }
        for (int k = kSamples - 1; k >= 0; --k) {
            for (int l = 0; l < lanes; ++l) {
                if (!search.free[size_t(k)][size_t(l)]) continue;
                float value = search.free[size_t(k + 1)][size_t(l)] ? best[size_t(k + 1)][size_t(l)] : kNone;
                int m = 0, n = changes[size_t(k + 1)][size_t(l)];
                for (int side : {-1, 1}) {
                    const int to = l + side;
                    const int end = k + changeSamples;
                    if (to < 0 || to >= lanes || end > kSamples || !search.bothFree(l, to, k, end)) continue;
                    const float v = best[size_t(end)][size_t(to)] - kChangeCost - kLateCost * float(k) * kPlanStep;
                    if (v > value) {
                        value = v;
                        m = side;
                        n = changes[size_t(end)][size_t(to)] + 1;
                    }
                }
                best[size_t(k)][size_t(l)] = value;
                move[size_t(k)][size_t(l)] = m;
                changes[size_t(k)][size_t(l)] = n;
            }
        }
        float value = kNone;
        int first = 0, n = 0, at = 0, lane = in.target;
        if (in.target == in.lane) {
            value = best[0][size_t(in.lane)];
            first = move[0][size_t(in.lane)];
            n = changes[0][size_t(in.lane)];
            if (search.free[0][size_t(in.lane)] && search.free[1][size_t(in.lane)] && best[1][size_t(in.lane)] != kNone) {
                Plan& k = out.keepOn;
                k.found = true;
                k.brakeFor = brakeFor;
                k.score = best[1][size_t(in.lane)];
                k.changes = changes[1][size_t(in.lane)];
                k.finalLane = finalLane(move, in.lane, 1, changeSamples);
                k.room = search.endRoom(k.finalLane);
            }
        } else {
            // A change under way is finished first: both lanes free until it is over.
            at = std::min(kSamples, int(std::ceil(in.changeLeft / kPlanStep - 1e-4f)));
            if (search.bothFree(in.lane, in.target, 0, at)) {
                value = best[size_t(at)][size_t(in.target)];
                n = changes[size_t(at)][size_t(in.target)];
            }
        }
        if (value == kNone) return out;
        if (first != 0) {
            lane = in.lane + first;
            at = changeSamples;
        }
        Plan& b = out.best;
        b.found = true;
        b.move = first;
        b.brakeFor = brakeFor;
        b.changes = n;
        b.finalLane = finalLane(move, lane, at, changeSamples);
        b.score = value;
        b.room = search.endRoom(b.finalLane);
    }
    return out;
}

}  // namespace

}  // namespace autopilot
