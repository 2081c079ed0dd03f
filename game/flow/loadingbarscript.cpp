/*
 * Drives the menu loading screen: awake restores time and fills the text, then start launches a
 * coroutine that holds the menu's load and polls it each frame until it is done.
 */
#include "game/flow/loadingbarscript.h"

#include "game/flow/flow.h"
#include "game/flow/scene_loads.h"
#include "game/services/AdmobAds.h"

using namespace engine;

void loadingbarscript::awake() {
    Time::setTimeScale(1);
    flow::showLocalised(loadingtext, "loading");
}

void loadingbarscript::start() {
    if (AdmobAds::Instance) AdmobAds::Instance->bannersil();
    startRoutine(menu(), true);
}

Routine loadingbarscript::menu() {
    ao = flow::loadHeld(flow::kMenuScene);
    auto& load = *ao;
    // The width is set only in the callback, so the bar keeps its scene width until the poll that
    // releases the load.
    while (!flow::releaseAtNinety(load, [this, &load] { flow::setBarSize(loadingbar, load.progress * 300); }))
        co_await nextFrame();
}

void loadingbarscript::inspect(Inspector& in) const {
    flow::inspectLoad(in, ao);
    flow::inspectScreen(in, loadingtext, loadingbar);
}
