#include "game/autopilot/autopilot_setup.h"

#include "game/autopilot/Autopilot.h"
#include "game/run/velocitytest.h"

namespace autopilot {

namespace {
// Per engine: the settings and whether the player has taken over.
struct AutopilotService {
    Settings settings;
    Autopilot* driving = nullptr;  // the autopilot of the active scene, if any
    bool handedBack = false;
};
}  // namespace

void attach(engine::Engine& engine, Settings settings) {
    engine.service<AutopilotService>().settings = settings;
    engine::Engine* e = &engine;
    engine.sceneChangeHooks.push_back([e](engine::Scene& next, engine::Scene*) {
        AutopilotService& s = e->service<AutopilotService>();
        if (s.driving && s.driving->mode == "handed back") s.handedBack = true;
        s.driving = nullptr;
        if (s.handedBack || !next.findComponent<velocitytest>()) return;
        auto& pilot = next.create("autopilot").addComponent<Autopilot>();
        pilot.loop = s.settings.loop;
        pilot.handBackOnInput = s.settings.handBackOnInput;
        s.driving = &pilot;
    });
}

}  // namespace autopilot
