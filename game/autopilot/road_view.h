// RoadView: what the autopilot sees of the road, through physics queries only. Every physics
// step it looks down each lane ahead of the car and along the neighbouring lanes beside it,
// and follows the nearest thing ahead in each lane from step to step to judge its speed.
//
// Units: metres and metres per second along the road (+z). Heights: the queries run at the
// middle height of the car's own box, where every pool car's box and the barriers reach.
#pragma once
#include <array>
#include <cmath>
#include <vector>

#include "engine/core/core.h"

namespace autopilot {

inline constexpr float kSight = 200;     // how far ahead the driver looks, m (traffic enters 200 ahead)
inline constexpr float kRearSight = 60;  // how far back the mirrors show, m
inline constexpr int kMaxLanes = 8;

// The nearest thing ahead of the car in a lane (or behind it, in the mirrors).
struct LaneAhead {
    float gap = kSight;       // from the car's front bumper to the nearest thing ahead, m
    float speed = 0;          // its speed along the road, m/s (meaningful when gap < kSight)
    float lastMeasured = 0;   // the latest step's measurement, before easing (m/s)
    bool known = false;       // its speed has been followed for a few steps
    const engine::GameObject* thing = nullptr;  // what is ahead; compared, never ordered
    float seenFor = 0;        // seconds it has been followed
};

// A car seen down the road, also behind the nearest one of its lane: the lines of a scan step
// past each car they meet. Followed from scan to scan to judge its speed.
struct SeenCar {
    const engine::GameObject* thing = nullptr;  // compared, never ordered
    float rear = 0, front = 0;  // world z of its bumpers
    float speed = 0;            // along the road, m/s
    bool known = false;         // followed from one scan to the next (its speed measured)
    float seenFor = 0;          // s
    unsigned lanes = 0;         // bit i: it covers a line of lane i
    bool rearSeen = false;      // a line met its rear (not only from inside it)
    // Its sides, looked at across the road: world x of the faces (NaN where no look reached
    // them) and how fast it moves sideways, m/s (+ toward larger x): a car moving over.
    float left = NAN, right = NAN;
    float sideSpeed = 0;
};

// The car as the queries need it: where it is and the size of its own box.
struct OwnCar {
    engine::Vec3 position;    // rigid-body position (pivot), world
    engine::Vec3 boxCenter;   // own box, local to the pivot
    engine::Vec3 boxSize;
    float speed = 0;          // along the road, m/s
    float front() const { return position.z + boxCenter.z + boxSize.z / 2; }
    float rear() const { return position.z + boxCenter.z - boxSize.z / 2; }
    float eyeHeight() const { return position.y + boxCenter.y; }
    float halfWidth() const { return boxSize.x / 2; }
};

class RoadView {
public:
    // Lane centres across the road (x), left to right.
    void setLanes(std::vector<float> centres);
    const std::vector<float>& lanes() const { return lanes_; }
    int laneCount() const { return static_cast<int>(lanes_.size()); }
    // The lane whose centre is nearest to x.
    int laneAt(float x) const;

    // One look, once per physics step of dt seconds.
    void look(const OwnCar& car, float dt);

    const LaneAhead& ahead(int lane) const { return ahead_[size_t(lane)]; }
    // The nearest thing behind the car's rear in a lane: gap from the rear bumper back to its
    // front, its speed along the road (gap kRearSight when nothing is in the mirrors).
    const LaneAhead& behind(int lane) const { return behind_[size_t(lane)]; }
    // Whether anything stands in `lane` beside the car, from `behind` metres behind its rear to
    // `past` metres past its front. Asked only of lanes the car does not overlap.
    bool besideClear(const OwnCar& car, int lane, float behind, float past) const;
    // Distance from the centre of `lane` to the near face of `thing` (the car ahead in that
    // lane), looked at across from `fromX`; a negative value when it cannot be seen.
    float offsetFromCentre(const OwnCar& car, int lane, float fromX) const;

    // A scan of the road from `behind` metres behind the car's rear to the end of sight: every
    // car on two lines down each lane (0.9 m either side of its centre: a car of 2.1 m or more
    // anywhere on the road covers one of them), and on each lane's drift lines (a car of the
    // next lane moving over) to a shorter sight. The
    // own car's box is stepped over. Once per physics step of dt seconds while scanning; a
    // pause in the scans forgets what was followed.
    void scan(const OwnCar& car, const engine::GameObject* self, float behind, float dt);
    const std::vector<SeenCar>& cars() const { return cars_; }
    void forget() {
        cars_.clear();
        lastCars_.clear();
    }

private:
    // Which way a look goes: ahead from the front bumper, or back from the rear one.
    struct Direction {
        float sign;   // +1 ahead, -1 behind
        float sight;  // m
    };
    LaneAhead lookDown(const OwnCar& car, int lane, Direction d) const;
    float startZ(const OwnCar& car, Direction d) const;
    // Follows each lane's nearest thing from the last look to this one to judge its speed.
    void follow(const OwnCar& car, Direction d, std::array<LaneAhead, kMaxLanes>& seen,
                std::array<float, kMaxLanes>& lastZ, float dt);
    void scanLine(const OwnCar& car, const engine::GameObject* self, float x, float z0, float z1, int lane);
    void see(const engine::GameObject* thing, float rear, float front, bool rearSeen, int lane);
    float frontOf(const engine::GameObject* thing, float x, float y, float rear) const;
    void lookAcross(const OwnCar& car, SeenCar& c) const;
    void followSideways(SeenCar& c, const SeenCar& was, float dt) const;
    std::vector<float> lanes_;
    std::vector<SeenCar> cars_, lastCars_;
    std::array<LaneAhead, kMaxLanes> ahead_{}, behind_{};
    std::array<float, kMaxLanes> lastZ_{}, lastRearZ_{};  // world z of each lane's nearest face
};

}  // namespace autopilot
