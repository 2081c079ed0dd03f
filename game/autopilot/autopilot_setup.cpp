#include "game/autopilot/autopilot_setup.h"

#include <array>

#include "game/autopilot/Autopilot.h"
#include "game/run/velocitytest.h"

namespace autopilot {

namespace {
// Per engine: the settings and whether the player has taken over.
struct AutopilotService {
    Settings settings;
    Autopilot* driving = nullptr;  // the autopilot of the active scene, if any
    bool handedBack = false;
    std::array<int, 4> tally{};     // runs, finishes, crashes, time-outs so far
};
}  // namespace

void attach(engine::Engine& engine, Settings settings) {
    engine.service<AutopilotService>().settings = settings;
    engine::Engine* e = &engine;
    engine.sceneChangeHooks.push_back([e](engine::Scene& next, engine::Scene*) {
        AutopilotService& s = e->service<AutopilotService>();
        if (s.driving) {  // the old scene still stands: take the tally of its runs over
            s.handedBack = s.handedBack || s.driving->mode == "handed back";
            s.tally = {s.driving->runs, s.driving->finishes, s.driving->crashes, s.driving->timeouts};
        }
        s.driving = nullptr;
        if (s.handedBack || !next.findComponent<velocitytest>()) return;
        auto& pilot = next.create("autopilot").addComponent<Autopilot>();
        pilot.loop = s.settings.loop;
        pilot.handBackOnInput = s.settings.handBackOnInput;
        pilot.runs = s.tally[0];
        pilot.finishes = s.tally[1];
        pilot.crashes = s.tally[2];
        pilot.timeouts = s.tally[3];
        s.driving = &pilot;
    });
}

}  // namespace autopilot
