// A few lines a person reads at the end of a headless run: the level as the player knows it (city
// and scenery), the car and why that one, how far and how long it drove, the score as the HUD
// shows it, the money in the save (and whether the run's is in it yet) and how the run ended.
#pragma once
#include <string>

#include "engine/core/core.h"

namespace run {

// Lines ending in '\n'. Outside a level it names the scene and the time played.
std::string summary(engine::Engine& engine);

}  // namespace run
