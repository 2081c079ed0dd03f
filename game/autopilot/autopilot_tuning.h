// The autopilot's controls (by the names of their objects) and its rules of thumb: distances,
// times and speeds it plans with, shared by the component's files. Units: metres, seconds, m/s.
#pragma once

namespace autopilot::tuning {

// The run's controls, by the names of their objects.
inline constexpr const char* kGas = "oyungazui";
inline constexpr const char* kBrake = "oyunfrenui";
inline constexpr const char* kNitro = "oyunnos";
inline constexpr const char* kHorn = "oyunkorna";
inline constexpr const char* kRight = "oyunsagui";
inline constexpr const char* kLeft = "oyunsolui";
// The end-of-run buttons a player presses to play again: decline the continue offer, restart.
inline constexpr const char* kEndButtons[] = {"nothanksbutton", "restartbutton"};
inline constexpr float kEndTapPeriod = 1.0f;  // s between presses on the end screens

inline constexpr float kKmh = 3.6f;
inline constexpr float kOpenRoad = 200;        // m/s: the value of a lane with nothing in sight
inline constexpr float kFirstDecel = 9;        // m/s^2 planned braking until the brake has been felt
inline constexpr float kDecelTrust = 0.7f;     // share of the braking felt that is planned on
inline constexpr float kDecelEase = 0.2f;
inline constexpr float kStandoff = 6;          // m kept behind what it follows ...
inline constexpr float kHeadway = 0.15f;       // ... plus this many seconds of its own speed
inline constexpr float kUnknownSpeed = 5;      // m/s assumed of a thing not yet followed: a crashed car's pace
inline constexpr float kHorizon = 4;           // s over which the lanes are compared
inline constexpr float kChangeGain = 1.5f;     // m/s a lane must promise beyond the current one
inline constexpr float kPassThroughRoom = 4;   // m beyond the stand-off a lane needs to be crossed toward the next
inline constexpr float kBesideBehind = 1;      // m checked beside the car behind its rear ...
inline constexpr float kBesidePast = 1;        // ... and past its front
inline constexpr float kTrafficTop = 39;       // m/s assumed of a car in the mirrors not yet followed
inline constexpr float kRearRoom = 4;          // m left to a car behind in the lane moved into ...
inline constexpr float kRearTime = 1.2f;       // ... plus this many seconds of its closing speed
inline constexpr float kChangeTime = 0.4f;     // s a lane change takes
inline constexpr float kSettled = 0.35f;       // m from the lane's centre that counts as in it
// A new lane choice waits until the car is this near its target lane's centre (its body then
// stays clear of the lines it casts beside it) and this long after the last choice.
inline constexpr float kChoiceNear = 0.6f;
inline constexpr float kSettleTime = 0.25f;
inline constexpr float kBrakeFloor = 35 / kKmh;  // m/s: below this the brake does nothing
inline constexpr float kDropBack = 1.5f;       // m/s below its speed while dropping back
inline constexpr float kWallGap = 80;          // m: every lane blocked this close ahead ...
inline constexpr float kWallSpeed = 11.5f;     // ... by traffic this slow (m/s) ...
inline constexpr float kWallPatience = 5;      // ... for this long (s) is a wall
inline constexpr float kWallOpenMargin = 3;    // m/s faster than a wall: a lane's car is no wall car
inline constexpr float kWallRecedeMin = 0.3f;  // m/s: a wall slower than creep + this never draws away
inline constexpr float kOpenPace = 30;         // m/s reckoned on open road after a wall
inline constexpr float kCreep = 9;             // m/s the car creeps at with nothing held
// The lane planner drives above kPlanFrom; the scan starts a little below, so the cars ahead
// are followed (their speeds known) when it takes over.
inline constexpr float kPlanFrom = 30;         // m/s
inline constexpr float kScanLead = 3;          // m/s
inline constexpr float kScanBehind = 30;       // m the scan reaches behind the rear
inline constexpr float kPlanChangeTilt = 0.12f;  // s a lane change takes under tilt ...
inline constexpr float kPlanChangeButtons = 0.65f;  // ... and with the steering buttons
inline constexpr float kDefaultLaneWidth = 3.25f;  // m between lane centres, for a one-lane road
// A brake multiplier (car statistics) from which the car brakes harder than traffic does.
inline constexpr float kStrongBrake = 2;
inline constexpr float kMovingOver = 0.12f;    // m/s sideways: a car seen moving over to the next lane
inline constexpr float kSpeedBand = 0.3f;      // m/s either side of the target before gas or brake
inline constexpr float kHornReach = 70;        // m the horn's ray reaches from the bumper
inline constexpr float kHornPeriod = 1.0f;     // s between horn presses
inline constexpr float kHornHold = 0.1f;       // s a horn press lasts
inline constexpr float kNitroPushes = 2;       // nitro pushes at twice the gear's force
inline constexpr float kNitroFrom = 8;         // m/s
inline constexpr float kNearMissSpeed = 150 / kKmh + 1;  // m/s: near misses count above 150 km/h
inline constexpr float kNearLean = 0.45f;      // m toward the car being passed
inline constexpr float kNearFrom = 12;         // m ahead the car to pass may be when the lean begins
inline constexpr float kNearClosing = 5;       // m/s faster than it, at least
inline constexpr float kNearOwnLaneClear = 40; // m clear ahead in its own lane during the pass
inline constexpr float kNearCentred = 0.95f;   // m the other car's near face keeps from its lane centre
inline constexpr float kNearLongest = 12;      // m: the longest pool car
inline constexpr float kNearLeanMax = 1.5f;    // s
inline constexpr float kButtonLead = 0.2f;     // s of sideways speed the steering buttons look ahead
inline constexpr float kButtonDeadband = 0.1f; // m
inline constexpr float kTiltGain = 12;         // 1/s: sideways speed asked per metre off the target
inline constexpr float kTiltSideSpeed = 60;    // m/s at most
inline constexpr float kTiltSideDecel = 300;   // m/s^2 it plans to stop sideways at
inline constexpr float kTiltLead = 1;          // how much more than the wanted change of sideways speed it asks
inline constexpr float kTiltStep = 0.002f;     // g: smaller tilt changes are not sent
// Under tilt a lane change with nothing near eases over as a driver's would (about 0.7 s for a
// lane) instead of the quickest change the planner counts on: the lanes it moves between are
// clear ahead for kCalmTime of closing, and at least kCalmGap, and free beside and behind. A
// thing seen but not yet followed counts at kUnknownSpeed, so a car just come into sight
// gets the quick change.
inline constexpr float kTiltCalmSideSpeed = 5;  // m/s at most
inline constexpr float kCalmTime = 12;          // s
inline constexpr float kCalmGap = 60;           // m

inline float standoff(float speed) { return kStandoff + kHeadway * speed; }

}  // namespace autopilot::tuning
