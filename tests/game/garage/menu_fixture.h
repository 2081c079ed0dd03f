// Helpers of the garage tests: a harness with the menu scene loaded on a prepared store.
#pragma once
#include <functional>
#include <string>

#include "engine/prefs/prefs.h"
#include "engine/ui/ui.h"
#include "game/menu/UIManagerMenu.h"
#include "game/garage/clicksolsag.h"
#include "game/garage/menudatabase.h"
#include "platform/config/config.h"
#include "platform/localisation/localisation.h"
#include "support/scene_harness.h"

namespace garagetest {

// The game's own locale tables in the harness's localisation (English current), found as the
// game finds its assets; by default the fake reads every key as itself.
inline void useGameTexts(SceneHarness& h, const std::string& language = "en") {
    h.localisation().tables = platform::loadLocaleTables(platform::assetDirectory() + "/locale");
    h.localisation().setLanguage(language);
}

// Loads the menu on the store `setUp` prepares and runs its first frame (creation, start-up).
inline void openMenu(SceneHarness& h, const std::function<void(engine::PrefsStore&)>& setUp = {}) {
    if (setUp) setUp(h.prefs());
    h.load(2);
    h.frame();
}

// The menu as after a run in this launch: no intro, the main panel showing.
inline void openMenuAfterIntro(SceneHarness& h, const std::function<void(engine::PrefsStore&)>& setUp = {}) {
    openMenu(h, [&](engine::PrefsStore& p) {
        p.setInt("starttobeginmi", 2);
        if (setUp) setUp(p);
    });
    h.seconds(0.5);  // the panels slide in
}

// Taps an element and lets the screen settle.
inline void tapAndSettle(SceneHarness& h, const std::string& name) {
    h.tap(name);
    h.seconds(0.5);
}

// Into the garage from the main panel.
inline void enterGarage(SceneHarness& h) { tapAndSettle(h, "garagebutton"); }

inline UIManagerMenu& menu(SceneHarness& h) { return *h.find<UIManagerMenu>(); }
inline garage::clicksolsag& carousel(SceneHarness& h) { return *h.find<garage::clicksolsag>(); }
inline garage::menudatabase& stats(SceneHarness& h) { return *h.find<garage::menudatabase>(); }

inline bool active(SceneHarness& h, const std::string& name) {
    engine::GameObject* o = h.object(name);
    return o && o->activeInHierarchy();
}

// Steps right until car `n` is shown.
inline void browseTo(SceneHarness& h, int n) {
    while (carousel(h).suankiaraba < n) tapAndSettle(h, "sagClicked");
    while (carousel(h).suankiaraba > n) tapAndSettle(h, "solClicked");
}

}  // namespace garagetest
