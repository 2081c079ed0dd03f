// Per-engine game services attached before the first scene (platform services, sandboxes).
#pragma once
#include "engine/app/app.h"

namespace game {

// Attaches the platform services the game's components reach (none needed yet beyond the
// engine's own; the advertising, purchasing and games services attach here).
void attachServices(engine::Engine& engine, const engine::Options& options);

}  // namespace game
