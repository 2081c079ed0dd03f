// Per-engine game services attached before the first scene (platform services, sandboxes).
#pragma once
#include "engine/app/app.h"

namespace game {

// Attaches the platform services the game's components reach: the device clock (the sandbox,
// started at --clock when given), local notifications (kept in the save's file) and the wager
// lobby's matchmaking; the advertising, purchasing and games services attach here as they arrive.
void attachServices(engine::Engine& engine, const engine::Options& options);

}  // namespace game
