#include "game/services/services_setup.h"

#include <cstdlib>

#include "engine/prefs/prefs.h"
#include "platform/games/games.h"
#include "platform/matchmaking/matchmaking.h"
#include "platform/notifications/notifications.h"

namespace game {

std::string startLanguage(const std::map<std::string, platform::LocaleTable>& tables) {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        std::string code = std::string(v).substr(0, 2);
        return tables.count(code) ? code : platform::TableLocalisation::kFallback;
    }
    return platform::TableLocalisation::kFallback;
}

void attachServices(engine::Engine& engine, const platform::SandboxOptions& options) {
    const std::string assets = platform::assetDirectory();
    engine.service<platform::DeploymentService>().deployment = platform::loadDeployment(assets + "/config/deployment.json");
    // The chosen language is remembered beside the save (nowhere with an in-memory save);
    // notifications live in the save's own file, in a table of their own.
    auto* prefs = engine.findService<engine::PrefsService>();
    std::string save = prefs && prefs->store ? prefs->store->location() : std::string();
    const bool onDisk = !save.empty() && save != ":memory:";
    auto tables = platform::loadLocaleTables(assets + "/locale");
    std::string language = startLanguage(tables);
    engine.service<platform::LocalisationService>().localisation = std::make_shared<platform::DesktopLocalisation>(
        std::move(tables), language, onDisk ? save + ".language" : std::string());

    auto clock = std::make_shared<platform::SandboxClock>(&engine, options.clock);
    engine.service<platform::ClockService>().clock = clock;
    engine.service<platform::NotificationsService>().notifications =
        std::make_shared<platform::SandboxNotifications>(save, clock, &engine);
    engine.service<platform::MatchmakingService>().matchmaking = std::make_shared<platform::SandboxMatchmaking>(engine);
    auto& ads = engine.service<platform::AdsService>();
    ads.primary = std::make_shared<platform::SandboxAdNetwork>(engine, options.ads);
    ads.second = std::make_shared<platform::SandboxPlacementAds>(engine, options.ads);
    engine.service<platform::GamesServiceSlot>().games = std::make_shared<platform::SandboxGames>();
}

}  // namespace game
