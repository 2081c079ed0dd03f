// The debug overlay: a panel over the game listing the fields of the active scene's game
// components, read through the same inspect visitor as the report. A key (F3) shows and hides it.
#pragma once
#include <string>

#include "engine/core/core.h"

namespace engine {

// Seconds of unscaled game time between two refreshes of the shown overlay's text.
inline constexpr double kDebugOverlayRefresh = 0.25;

// Hooks the overlay into the engine's frames; call after attachInput. The panel's objects live in
// the active scene while it is shown and are rebuilt after a scene change. Its text is refreshed
// when it appears and then every kDebugOverlayRefresh seconds.
void attachDebugOverlay(Engine& engine, const std::string& toggleKey = "F3");

// The overlay's text for a scene: one paragraph a component, "Name: field=value ...".
std::string debugOverlayText(Scene& scene);

}  // namespace engine
