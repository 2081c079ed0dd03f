// Scene 0, the splash: the persistent services object with the level tables, the launch's
// graphics quality, and a camera. The quality selector stands here, once a launch, rather than
// in the levels: a level would override the player's saved graphics setting at every run.
#include "engine/render/render.h"
#include "game/services/AdmobAds.h"
#include "game/world/qualitytestdeneme.h"
#include "scenes/builders.h"
#include "scenes/level_tables.h"

namespace scenes {
using namespace engine;

void buildSplashScene(Scene& scene) {
    GameObject& services = scene.create("AdmobAds");
    services.setTag("admobads");
    AdmobAds& ads = services.addComponent<AdmobAds>();
    ads.bolumsure = levelSeconds();
    ads.bolumkackm = levelKilometres();

    scene.create("qualitytestdeneme").addComponent<world::qualitytestdeneme>();

    GameObject& camera = scene.create("Main Camera");
    camera.setTag("MainCamera");
    camera.transform().setLocalPosition({0, 1, -10});
    camera.addComponent<Camera>();
}

}  // namespace scenes
