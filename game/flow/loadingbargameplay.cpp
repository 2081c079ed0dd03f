/*
 * Runs the level loading screen in three steps: awake settles the scene to load and fills the
 * texts, start refreshes the banner and launches the coroutine, and the coroutine widens the bar
 * in timed stages before it starts and polls the held load. The build index travels from awake to
 * the coroutine in hangibolumyuklenecek, so it must be set before the load begins.
 */
#include "game/flow/loadingbargameplay.h"

#include "engine/prefs/prefs.h"
#include "game/flow/flow.h"
#include "game/flow/scene_loads.h"
#include "game/save/save_keys.h"
#include "game/save/stored_values.h"
#include "game/services/AdmobAds.h"

using namespace engine;

void loadingbargameplay::awake() {
    Time::setTimeScale(1);
    hangibolumyuklenecek = save::readInt(save::keys::hangibolumyuklenecek, flow::kMenuScene, flow::kFirstLevelScene,
                                         flow::kLastLevelScene);
    flow::showLocalised(loadingtext, "loading");
    if (!ipuculari.empty()) {
        ipucu = ipuculari[size_t(Rand::range(0, int(ipuculari.size()) - 1))];
        flow::showLocalised(ipucutext, ipucu);
    }
}

void loadingbargameplay::start() {
    GameObject* services = scene().findWithTag("admobads");
    admobscript = services ? services->getComponent<AdmobAds>() : nullptr;
    if (AdmobAds::Instance) {
        AdmobAds::Instance->bannersil();
        AdmobAds::Instance->banneryukle();
    }
    startRoutine(level(), true);
}

Routine loadingbargameplay::level() {
    co_await seconds(1);
    flow::setBarSize(loadingbar, 120);
    co_await seconds(1);
    flow::setBarSize(loadingbar, 180);
    co_await seconds(1);
    if (admobscript) admobscript->interstialyukle();
    flow::setBarSize(loadingbar, 240);
    ao = flow::loadHeld(hangibolumyuklenecek);
    // The reference points at the object that ao shares, so ao must not be reset while the loop
    // polls it.
    auto& load = *ao;
    // The callback runs only in the poll that releases the load, so the bar jumps from 240 to at
    // least 0.9 x 300 = 270.
    while (!flow::releaseAtNinety(load, [this, &load] { flow::setBarSize(loadingbar, load.progress * 300); }))
        co_await nextFrame();
}

void loadingbargameplay::inspect(Inspector& in) const {
    in.field("admobscript", admobscript != nullptr);
    flow::inspectLoad(in, ao);
    flow::inspectScreen(in, loadingtext, loadingbar);
    in.field("hangibolumyuklenecek", hangibolumyuklenecek);
    in.field("ipucu", ipucu);
}
