// Helpers of the shop, video, sharing and sign-in tests: the launch's services object (the
// splash scene), then the menu on a prepared store, with the harness's fake services.
#pragma once
#include <functional>
#include <string>

#include "engine/audio/audio.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/ui.h"
#include "game/menu/UIManagerMenu.h"
#include "game/services/InAppStore.h"
#include "support/scene_harness.h"

namespace servicestest {

struct Launch {
    bool storeReady = true;     // the store answers its initialisation before the menu opens
    bool afterIntro = true;     // a later menu start of the launch: no intro, no sign-in
};

// The splash scene's services object, then the menu's first frame and its panels settled.
inline void openMenu(SceneHarness& h, Launch launch = {}, const std::function<void(engine::PrefsStore&)>& setUp = {}) {
    h.load(0);
    h.frame();
    if (launch.storeReady) h.purchasing().finishInitialization();
    if (launch.afterIntro) h.prefs().setInt("starttobeginmi", 2);
    if (setUp) setUp(h.prefs());
    h.load(2);
    h.frame();
    h.seconds(0.5);
}

inline UIManagerMenu& menu(SceneHarness& h) { return *h.find<UIManagerMenu>(); }

inline void tapAndSettle(SceneHarness& h, const std::string& name) {
    h.tap(name);
    h.seconds(0.5);
}

inline bool active(SceneHarness& h, const std::string& name) {
    engine::GameObject* o = h.object(name);
    return o && o->activeInHierarchy();
}

inline bool interactable(SceneHarness& h, const std::string& name) {
    engine::GameObject* o = h.object(name);
    engine::Button* b = o ? o->getComponent<engine::Button>() : nullptr;
    return b && b->interactable;
}

inline bool playing(engine::AudioSource* s) { return s && s->isPlaying(); }

// Whether the menu reloads through its loading scene within the next seconds.
inline bool menuReloads(SceneHarness& h, double seconds = 2) {
    bool viaLoader = false;
    h.engine().sceneChangeHooks.push_back([&viaLoader](engine::Scene& next, engine::Scene*) {
        if (next.buildIndex() == 1) viaLoader = true;
    });
    h.seconds(seconds);
    h.engine().sceneChangeHooks.pop_back();
    return viaLoader;
}

}  // namespace servicestest
