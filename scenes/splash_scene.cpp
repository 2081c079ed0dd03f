// Scene 0, the splash: the persistent services object with the level tables and the ad
// settings, the splash controller, the launch's graphics quality, and the logo over the road.
// The quality selector stands here, once a launch, rather than in the levels: a level would
// override the player's saved graphics setting at every run.
#include "game/flow/splashscreen.h"
#include "game/world/qualitytestdeneme.h"
#include "scenes/builders.h"
#include "scenes/screen_kit.h"

namespace scenes {
using namespace engine;

void buildSplashScene(Scene& scene) {
    buildServicesObject(scene);
    scene.create("qualitytestdeneme").addComponent<world::qualitytestdeneme>();
    GameObject& canvas = kit::screen(scene, "splashcanvas");
    kit::road(scene, canvas);
    kit::logo(scene, canvas, {0, 40}, 1);
    // After the services object, so its singleton is in place before the splash starts it.
    scene.create("splashscreen").addComponent<splashscreen>();
}

}  // namespace scenes
