// Builders of the non-level scenes, one file each (the level scenes are in level_scene.h).
#pragma once
#include "engine/core/core.h"

class AdmobAds;

namespace scenes {

void buildSplashScene(engine::Scene& scene);            // build index 0 (splash_scene.cpp)
void buildMenuLoadingScene(engine::Scene& scene);       // build index 1 (loading_screens.cpp)
void buildLevelLoadingScene(engine::Scene& scene);      // build index 8 (loading_screens.cpp)

// The persistent services object of a launch, added to `scene` (services_object.cpp); it lives
// for the process from its awake on.
AdmobAds& buildServicesObject(engine::Scene& scene);
// `build`, preceded by the services object and followed by its start when no services object
// lives yet (a first scene other than the splash); `build` alone otherwise.
engine::SceneBuilder withServicesWithoutLaunch(engine::SceneBuilder build);

}  // namespace scenes
