// The persistent services object (advertising with the level tables, and the store's listener)
// that a launch builds in its splash, and the same object for a game whose first scene is not
// the splash, so a tester who opens the menu directly meets the store and the videos a player
// has.
#include "game/services/AdmobAds.h"
#include "game/services/InAppStore.h"
#include "platform/platform.h"
#include "scenes/builders.h"
#include "scenes/level_tables.h"

namespace scenes {
using namespace engine;

AdmobAds& buildServicesObject(Scene& scene) {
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
    return ads;
}

SceneBuilder withServicesWithoutLaunch(SceneBuilder build) {
    return [build](Scene& scene) {
        // A scene built while the services already live (every load after the first, and every
        // load of a launch) builds only itself.
        if (AdmobAds::Instance) return build(scene);
        // First, so its singletons are set before the scene's own components wake up and look
        // for them, as after a splash.
        AdmobAds& ads = buildServicesObject(scene);
        build(scene);
        ads.ilkgiris();  // what the splash's start does; once per process, guarded inside
    };
}

}  // namespace scenes
