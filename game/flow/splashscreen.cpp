/*
 * Prepares the stored launch flags, then moves on to the menu after a timed wait. The keys are
 * written before the routine starts, so they are in place when the menu scene reads them.
 */
#include "game/flow/splashscreen.h"

#include "engine/prefs/prefs.h"
#include "game/flow/flow.h"
#include "game/flow/scene_loads.h"
#include "game/save/save_keys.h"
#include "game/services/AdmobAds.h"

using namespace engine;
namespace keys = save::keys;

void splashscreen::writeLaunchKeys() {
    // The menu's start treats any value but 2 as the first visit of a launch: it signs in and
    // stores 2 itself.
    Prefs::setInt(keys::starttobeginmi, 1);
    Prefs::setInt(keys::ilkacilis, 1);
    // Keys behind a hasKey test keep the value of an earlier run; the others are overwritten at
    // every launch.
    if (!Prefs::hasKey(keys::kontrolsensor)) Prefs::setInt(keys::kontrolsensor, 0);
    if (!Prefs::hasKey(keys::menukacincigiris)) Prefs::setInt(keys::menukacincigiris, 0);
    Prefs::setInt(keys::multiplayeroyunmu, 5);
    Prefs::setInt(keys::kacincireklam, 2);
    if (!Prefs::hasKey(keys::kacinciharitaacik)) Prefs::setInt(keys::kacinciharitaacik, 1);
}

void splashscreen::awake() {
    writeLaunchKeys();
    startRoutine(splash(), true);
}

void splashscreen::start() {
    if (AdmobAds::Instance) AdmobAds::Instance->ilkgiris();
}

Routine splashscreen::splash() {
    co_await seconds(3);
    ao = flow::loadHeld(flow::kMenuScene);
    while (!flow::releaseAtNinety(*ao)) co_await nextFrame();
}

void splashscreen::inspect(Inspector& in) const { flow::inspectLoad(in, ao); }
