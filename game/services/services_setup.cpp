#include "game/services/services_setup.h"

#include "engine/prefs/prefs.h"
#include "platform/matchmaking/matchmaking.h"
#include "platform/notifications/notifications.h"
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
    auto clock = std::make_shared<platform::SandboxClock>(&engine, start);
    engine.service<platform::ClockService>().clock = clock;
    // Notifications live beside the save, in its own file's table (in memory with an in-memory save).
    auto* prefs = engine.findService<engine::PrefsService>();
    std::string save = prefs && prefs->store ? prefs->store->location() : std::string();
    engine.service<platform::NotificationsService>().notifications =
        std::make_shared<platform::SandboxNotifications>(save, clock, &engine);
    engine.service<platform::MatchmakingService>().matchmaking = std::make_shared<platform::SandboxMatchmaking>(engine);
}

}  // namespace game
