// Scene 0, the splash: the persistent services object with the level tables and the ad
// settings, the splash controller, the launch's graphics quality, and the logo over the road.
// The quality selector stands here, once a launch, rather than in the levels: a level would
// override the player's saved graphics setting at every run.
#include "game/flow/splashscreen.h"
#include "game/services/AdmobAds.h"
#include "game/services/InAppStore.h"
#include "game/world/qualitytestdeneme.h"
#include "platform/platform.h"
#include "scenes/builders.h"
#include "scenes/level_tables.h"
#include "scenes/screen_kit.h"

namespace scenes {
using namespace engine;

namespace {

void servicesObject(Scene& scene) {
    GameObject& services = scene.create("AdmobAds");
    services.setTag("admobads");
    AdmobAds& ads = services.addComponent<AdmobAds>();
    ads.bolumsure = levelSeconds();
    ads.bolumkackm = levelKilometres();
    // The ad unit ids and the game id are the build's deployment settings.
    if (auto* d = scene.engine().findService<platform::DeploymentService>()) {
        const platform::Deployment& dep = d->deployment;
        ads.appId = dep.adsApplicationId;
        ads.bannerId = dep.bannerId;
        ads.bannerId2 = dep.secondBannerId;
        ads.interstitialId = dep.interstitialId;
        ads.rewardedId = dep.rewardedId;
        ads.gameId = dep.adsGameId;
    }
    services.addComponent<InAppStore>();  // the store's listener for the whole process
}

}  // namespace

void buildSplashScene(Scene& scene) {
    servicesObject(scene);
    scene.create("qualitytestdeneme").addComponent<world::qualitytestdeneme>();
    GameObject& canvas = kit::screen(scene, "splashcanvas");
    kit::road(scene, canvas);
    kit::logo(scene, canvas, {0, 40}, 1);
    // After the services object, so its singleton is in place before the splash starts it.
    scene.create("splashscreen").addComponent<splashscreen>();
}

}  // namespace scenes
