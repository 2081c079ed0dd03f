// Autopilot: a driver for the run. It plays through the same on-screen controls a player
// presses (gas, brake, nitro, horn, the steering buttons, or tilt in tilt steering), as input
// events queued on the engine's input path: a press lands as a touch at the button's centre,
// so a hidden or covered button cannot be pressed. It sees the road only through physics
// queries (RoadView) and its own car as a driver knows it: position, speed on the dial, the
// car's statistics and which buttons the screen shows.
//
// Fast (above 30 m/s) a lane planner drives (Autopilot_planning.cpp, lane_planner.h): it sees
// every car down the road, also behind each lane's nearest, predicts them and keeps full gas
// along a lane sequence that survives the next seconds, braking only when none does. Slower,
// or when the planner finds no way through, it keeps to the lane it can drive fastest in,
// changes lanes through gaps when the lane
// beside is clear, brakes to follow what it cannot pass, sounds the horn at the car ahead when
// boxed in, passes slower cars close enough for a near miss when that is safe, and burns the
// nitro on open road when the nitro pushes harder than the gas. It decides once per physics
// step (deterministic: it draws no random numbers and orders nothing by address).
//
// At the end of a run it lifts every finger. With `loop` it then declines the continue offer and
// presses restart, as a player would. With `handBackOnInput` (a windowed game: the attract
// mode), any touch or key from the player hands the car back: the autopilot lets go of what the
// player is not holding and switches itself off.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "game/autopilot/lane_planner.h"
#include "game/autopilot/road_view.h"

class velocitytest;

class Autopilot : public engine::Component {
public:
    const char* typeName() const override { return "Autopilot"; }
    void inspect(engine::Inspector& in) const override;
    void start() override;
    void fixedUpdate() override;
    void update() override;

    // Settings, given before start.
    bool loop = false;             // restart after every end of run
    bool handBackOnInput = false;  // any touch or key of the player takes over
    // Keys that never hand the car back (the debug overlay's toggle).
    std::vector<std::string> ignoredKeys = {"F3"};

    // What it decided at the latest step; shown by inspect (report and overlay).
    std::string mode = "waiting";  // waiting | driving | boxed in | waiting out a wall | run over | handed back
    std::string decision;          // the latest reason, in words
    int lane = 0;                  // the lane it is in
    int targetlane = 0;            // the lane it steers for
    float targetspeed = 0;         // km/h it aims at
    float lateraltarget = 0;       // x it steers for, m
    bool gas = false, brake = false, nitro = false, horn = false;
    int steer = 0;                 // -1 left, 0 none, +1 right (steering buttons)
    float tilt = 0;                // g, in tilt steering
    bool tiltsteering = false;
    int horns = 0;                 // horn presses this run
    int lanechanges = 0;
    int calmchanges = 0;           // of them begun at the calm pace (tilt only)
    bool calm = false;             // under tilt: the change under way eases over (nothing near)
    int walls = 0;                 // walls of slow traffic it waited out
    int nearmisspasses = 0;        // passes it leaned into for a near miss
    bool planning = false;         // the lane planner drives (fast), else the lane chooser
    float planbrake = 0;           // s of braking the plan starts with (0: full gas)
    int planchanges = 0;           // lane changes in the plan
    int planlane = 0;              // the lane the plan ends in
    float planroom = 0;            // m of room the plan ends with
    int seencars = 0;              // cars the scan sees, also behind the nearest of each lane
    // Ends of run since the autopilot first took the wheel (carried from run to run).
    int runs = 0, finishes = 0, crashes = 0, timeouts = 0;

    // Called when the player takes over (also by the hand-back check).
    void handBack();

private:
    bool runOver() const;
    autopilot::OwnCar ownCar() const;
    void drive();
    void feelTheBrake(float speed);
    bool planAhead(const autopilot::OwnCar& car);
    void predict(const autopilot::OwnCar& car);
    void followPlan(const autopilot::OwnCar& car);
    float laneWidth() const;
    void chooseLane(const autopilot::OwnCar& car);
    float laneValue(const autopilot::OwnCar& car, int lane) const;
    bool canEnter(const autopilot::OwnCar& car, int lane) const;
    bool besideFree(const autopilot::OwnCar& car, int lane) const;
    float safeSpeed(const autopilot::OwnCar& car, int lane) const;
    void chooseSpeed(const autopilot::OwnCar& car);
    void watchForWalls(const autopilot::OwnCar& car);
    void chooseNearMiss(const autopilot::OwnCar& car);
    void chooseSteering(const autopilot::OwnCar& car);
    bool calmChange(const autopilot::OwnCar& car);
    bool roomForCalm(const autopilot::OwnCar& car) const;
    void chooseHorn(const autopilot::OwnCar& car, bool boxed);
    void afterTheEnd();
    bool playerTookOver() const;
    bool visible(const char* element) const;
    // Queues presses and releases so the held buttons match the wishes.
    void applyControls();
    void hold(const char* element, bool want);
    void tap(const char* element);
    void sendTilt(float g);

    velocitytest* run_ = nullptr;
    autopilot::RoadView view_;
    std::vector<autopilot::PlanCar> predicted_;  // the scanned cars, as the planner takes them
    std::vector<std::string> held_;  // elements this driver holds down
    float clock_ = 0;                // seconds of physics steps driven
    float planDecel_ = 9;            // m/s^2 it plans to brake at: most of what the brake gave
    float lastSpeed_ = 0;            // m/s at the previous step
    float gasAccel_ = 0;             // m/s^2 the gas gave lately
    bool gassed_ = false;            // the gas was held through the previous step
    bool braked_ = false;            // the brake was held through the previous step
    float sentTilt_ = 0;
    bool nitroShown_ = true;
    int stepsSinceLook_ = 0;
    bool boxed_ = false;
    bool dropBack_ = false;          // boxed in, a better lane blocked by a car beside or just ahead
    float wallFor_ = 0;              // s every lane has been walled off
    bool waiting_ = false;           // creeping while a wall draws away
    float hornDue_ = 0;              // clock_ of the next horn press allowed
    float hornRelease_ = 0;          // clock_ the held horn is let go
    float settleUntil_ = 0;          // no new lane choice before this clock_
    int nearSide_ = 0;               // -1 / +1 while leaning toward a car beside, 0 otherwise
    float nearUntil_ = 0;
    int calmTarget_ = -1;            // the lane change under way: its target, ...
    int calmFrom_ = 0;               // ... the lane it began in ...
    bool calmStill_ = false;         // ... and whether it keeps the calm pace
    float nextTap_ = 0;              // unscaled time of the next press on the end screens
};
