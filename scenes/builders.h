// Builders of the non-level scenes, one file each (the level scenes are in level_scene.h).
#pragma once
#include "engine/core/core.h"

namespace scenes {

void buildSplashScene(engine::Scene& scene);            // build index 0 (splash_scene.cpp)
void buildMenuLoadingScene(engine::Scene& scene);       // build index 1 (loading_screens.cpp)
void buildLevelLoadingScene(engine::Scene& scene);      // build index 8 (loading_screens.cpp)

}  // namespace scenes
