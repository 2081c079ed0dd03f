// Scene 0, the splash: the persistent services object with the level tables, and a camera.
#include "engine/render/render.h"
#include "game/services/AdmobAds.h"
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

    GameObject& camera = scene.create("Main Camera");
    camera.setTag("MainCamera");
    camera.transform().setLocalPosition({0, 1, -10});
    camera.addComponent<Camera>();
}

}  // namespace scenes
