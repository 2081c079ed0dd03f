// The scene list by build index and the content registered by name.
#include "scenes/scenes.h"

#include "assets/cars/cars.h"
#include "assets/scenery/scenery.h"
#include "assets/sounds/sounds.h"
#include "scenes/builders.h"
#include "scenes/level_scene.h"
#include "scenes/menu_scene.h"

namespace scenes {
using namespace engine;

void registerScenes(SceneManager& m) {
    m.registerScene(0, "splash", buildSplashScene);
    m.registerScene(1, "menuloading", buildMenuLoadingScene);
    m.registerScene(2, "menu", buildMenuScene);
    for (int i = 3; i <= 7; ++i)
        m.registerScene(i, "level" + std::to_string(i - 2), [i](Scene& s) { buildLevelScene(s, i); });
    m.registerScene(8, "levelloading", buildLevelLoadingScene);
}

// The menu's scenes and the level loading screen bring the services along when the game opens
// on them. A level opened directly stays without them: it is the run's own bench (headless
// summaries, the autopilot's single run, the balance bench), where a continue offer would
// stand in front of every crash; a level reached through its loading screen has them.
void registerGameScenes(SceneManager& m) {
    registerScenes(m);
    m.registerScene(1, "menuloading", withServicesWithoutLaunch(buildMenuLoadingScene));
    m.registerScene(2, "menu", withServicesWithoutLaunch(buildMenuScene));
    m.registerScene(8, "levelloading", withServicesWithoutLaunch(buildLevelLoadingScene));
}

void registerResources() {
    static bool done = false;  // the registry is process-wide; once is enough
    if (done) return;
    done = true;
    assets::registerSounds();
    assets::registerCars();
    assets::registerScenery();
}

}  // namespace scenes
