#include "game/services/services_setup.h"

#include "platform/platform.h"

namespace game {

void attachServices(engine::Engine& engine, const engine::Options& options) {
    // The command line has checked the format; a date the calendar lacks falls back to the
    // system clock with one line.
    std::optional<platform::LocalTime> start;
    if (!options.clock.empty()) {
        start = platform::parseLocalTime(options.clock);
        if (!start) engine::logLine("clock: " + options.clock + " is not a date of the calendar; using the system clock");
    }
    engine.service<platform::ClockService>().clock = std::make_shared<platform::SandboxClock>(&engine, start);
}

}  // namespace game
