// `--autopilot`: the autopilot takes the wheel of every run the game starts, until the player
// takes over (windowed) or the process ends.
#pragma once
#include "engine/core/core.h"

namespace autopilot {

struct Settings {
    bool loop = false;             // after each end of run, decline the offers and restart
    bool handBackOnInput = false;  // a touch or key of the player takes over for good
};

// Puts an Autopilot into every level scene as it is activated, on an object named "autopilot".
// Once the player has taken over, later scenes get none.
void attach(engine::Engine& engine, Settings settings);

}  // namespace autopilot
