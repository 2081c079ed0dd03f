// Lane planner: a time-space search for a fast car. Every car the driver has seen is predicted
// at the speed it was followed at, in the lanes it covers now, never through a slower car ahead
// of it in a lane they share; the own car follows a speed profile (full gas, or a short brake
// and then full gas). Over the next few seconds it searches
// the lane sequences, one lane change at a time, in which the own car never comes within a
// margin of a predicted car, and that end where it could still brake to the pace of what is
// ahead. Of a profile's sequences the one ending with the most room ahead wins, less a cost
// per lane change that grows the later it starts. Full gas wins whenever it has a sequence;
// else the gentlest braking that has one, but a lane change while braking must promise clearly
// more room than keeping on.
//
// Pure arithmetic over what it is given (no queries, no random numbers): the same input gives
// the same plan. Units: metres along the road (+z), m/s, seconds.
#pragma once
#include <vector>

namespace autopilot {

// A car as predicted: its rear and front along the road now, its speed, the lanes it covers
// (bit i: lane i).
struct PlanCar {
    float rear = 0, front = 0;
    float speed = 0;
    unsigned lanes = 0;
};

struct PlanInput {
    float front = 0, rear = 0;  // the own car's bumpers now
    float speed = 0;            // m/s
    float accel = 0;            // m/s^2 the gas gives at this speed (>= 0)
    float brakeDecel = 9;       // m/s^2 the brake gives
    int laneCount = 4;
    int lane = 0;               // the lane it is in, or leaving
    int target = 0;             // the lane it steers for; != lane while a change is under way
    float changeLeft = 0;       // s until a change under way is over
    float changeTime = 0.25f;   // s a lane change takes (both lanes must be free meanwhile)
    std::vector<PlanCar> cars;
};

struct Plan {
    bool found = false;   // a sequence survives with one of the profiles
    int move = 0;         // -1 start a change to the left now, +1 to the right, 0 keep on
    float brakeFor = 0;   // s of braking the chosen profile starts with (0: full gas)
    int changes = 0;      // lane changes in the chosen sequence
    int finalLane = 0;
    float room = 0;       // m ahead at the horizon beyond what braking to the pace ahead needs
    float score = 0;      // the room less what its lane changes cost (m): what plans are ranked by
};

inline constexpr float kPlanHorizon = 4;    // s searched ahead
inline constexpr float kPlanStep = 0.05f;   // s between the samples of a sequence
inline constexpr float kPlanRoomCap = 250;  // m: room beyond this counts the same

Plan planLanes(const PlanInput& in);

}  // namespace autopilot
