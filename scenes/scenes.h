// The nine scenes by build index, and the resources the game loads by name.
//   0 splash, 1 menu loading screen, 2 menu, 3..7 the five level scenes, 8 level loading screen.
#pragma once
#include "engine/core/core.h"

namespace scenes {

// Registers every scene builder with the manager.
void registerScenes(engine::SceneManager& manager);
// The same scenes as the game runs them: a first scene other than the splash (the menu, its
// loading screen or the level loading screen) starts the launch's services too, once.
void registerGameScenes(engine::SceneManager& manager);
// Registers every prefab, clip, material and mesh of assets/ with engine::Resources.
void registerResources();

}  // namespace scenes
