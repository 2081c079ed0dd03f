/*
 * Fills the engine's service slots with desktop sandbox implementations, building each from the
 * assets, the options and a location derived from the save. attachServices loads the deployment
 * settings and finds the save location first, then hands the save and the clock to
 * attachStoreAndSocial, which reads the same deployment back from its service. Notifications and
 * games share one clock, so they agree on the time.
 */
#include "game/services/services_setup.h"

#include <cctype>
#include <cstdlib>

#include "engine/prefs/prefs.h"
#include "engine/render/render.h"
#include "platform/games/games.h"
#include "platform/links/links.h"
#include "platform/matchmaking/matchmaking.h"
#include "platform/notifications/notifications.h"
#include "platform/purchasing/purchasing.h"
#include "platform/sharing/sharing.h"
#include "platform/storage/paths.h"

namespace game {

std::string startLanguage(const std::map<std::string, platform::LocaleTable>& tables) {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        // An empty variable counts as unset and the next one is tried.
        if (!v || !*v) continue;
        // "de_DE.UTF-8" gives "de"; a value shorter than two characters, such as "C", is taken
        // whole.
        std::string code = std::string(v).substr(0, 2);
        // The first non-empty variable decides alone: if LC_ALL names a language without a table,
        // the fallback is returned even when LANG names one that has a table.
        return tables.count(code) ? code : platform::TableLocalisation::kFallback;
    }
    return platform::TableLocalisation::kFallback;
}

void attachServices(engine::Engine& engine, const platform::SandboxOptions& options) {
    const std::string assets = platform::assetDirectory();
    // Must come before attachStoreAndSocial, which takes the products, installed apps and links
    // from this service.
    engine.service<platform::DeploymentService>().deployment = platform::loadDeployment(assets + "/config/deployment.json");
    // The chosen language is remembered beside the save (nowhere with an in-memory save);
    // notifications live in the save's own file, in a table of their own.
    auto* prefs = engine.findService<engine::PrefsService>();
    // Without a preferences service or a store behind it, the location is an empty string.
    std::string save = prefs && prefs->store ? prefs->store->location() : std::string();
    auto tables = platform::loadLocaleTables(assets + "/locale");
    // Chosen before the tables are moved into the localisation below; afterwards they could no
    // longer be searched.
    std::string language = startLanguage(tables);
    engine.service<platform::LocalisationService>().localisation = std::make_shared<platform::DesktopLocalisation>(
        std::move(tables), language, platform::storage::languageFile(save));

    // A mouse, and on a desktop a window the settings' Quit closes (a web page has none).
    engine.service<platform::DeviceService>() = platform::thisDevice(engine);

    // Every service that needs the time shares this one instance, so a time set through the
    // options reaches them all.
    auto clock = std::make_shared<platform::SandboxClock>(&engine, options.clock);
    engine.service<platform::ClockService>().clock = clock;
    engine.service<platform::NotificationsService>().notifications =
        std::make_shared<platform::SandboxNotifications>(save, clock, &engine);
    // The player's finished wager races are kept beside the save; the shipped rivals are assets.
    engine.service<platform::MatchmakingService>().matchmaking = std::make_shared<platform::SandboxMatchmaking>(
        engine, platform::storage::besideSave(save, "rivals"), assets + "/rivals");
    auto& ads = engine.service<platform::AdsService>();
    ads.primary = std::make_shared<platform::SandboxAdNetwork>(engine, options.ads);
    ads.second = std::make_shared<platform::SandboxPlacementAds>(engine, options.ads);
    attachStoreAndSocial(engine, options, save, clock);
}

namespace {
// True once the readback service exists and holds a frame.
bool windowOpen(engine::Engine& engine) {
    auto* r = engine.findService<engine::FrameReadback>();
    return r && r->lastFrame;
}

// The sandbox games account's name: the desktop user's, capitalised.
std::string desktopPlayerName() {
    // An unset or empty USER becomes "Player", so name[0] below always has a character to
    // capitalise.
    const char* user = std::getenv("USER");
    std::string name = user && *user ? user : "Player";
    // toupper is undefined for negative values, which a plain char can hold for non-ASCII bytes,
    // hence the cast.
    name[0] = char(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}
}  // namespace

void attachStoreAndSocial(engine::Engine& engine, const platform::SandboxOptions& options, const std::string& save,
                          std::shared_ptr<platform::Clock> clock) {
    using platform::SandboxGames;
    using platform::SandboxPurchasing;
    const platform::Deployment& d = engine.service<platform::DeploymentService>().deployment;
    // Any mode other than Approve or Decline ends up as Ask.
    auto storeMode = options.store == platform::StoreMode::Approve   ? SandboxPurchasing::Mode::Approve
                     : options.store == platform::StoreMode::Decline ? SandboxPurchasing::Mode::Decline
                                                                     : SandboxPurchasing::Mode::Ask;
    engine.service<platform::PurchasingService>().store =
        SandboxPurchasing::create(engine, d.products, storeMode, platform::storage::besideSave(save, "store"));

    auto signinMode = options.signin == platform::SigninMode::Yes ? SandboxGames::Mode::Yes
                      : options.signin == platform::SigninMode::No ? SandboxGames::Mode::No
                                                                   : SandboxGames::Mode::Ask;
    // The clock parameter is this function's own shared pointer, so moving it leaves the caller's
    // intact.
    engine.service<platform::GamesServiceSlot>().games = SandboxGames::create(
        engine, signinMode, platform::storage::besideSave(save, "games"), std::move(clock), desktopPlayerName());

    engine.service<platform::SharingService>().sharing = platform::SandboxSharing::create(
        engine, platform::picturesDirectory(), {d.installedApps.begin(), d.installedApps.end()}, true,
        platform::shareThroughPage);

    std::map<platform::LinkRole, std::string> links;
    // The first entry spells out std::pair to give the list its element type; the bare braces
    // after it convert to that. A role with an empty URL gets no entry in the map.
    for (auto [role, url] : {std::pair{platform::LinkRole::StorePage, d.storePage}, {platform::LinkRole::PublisherPage, d.publisherPage},
                             {platform::LinkRole::SocialPage, d.socialPage}, {platform::LinkRole::VideoChannel, d.videoChannel}})
        if (!url.empty()) links[role] = url;
    engine.service<platform::LinksService>().links = std::make_shared<platform::SandboxLinks>(
        links, [&engine](const std::string& url) {
            // The window is looked for each time a link is opened, not at setup, when no frame may
            // exist yet. The engine is captured by reference, so it must outlive this callback.
            // Without a window the URL is only logged, and the result is still true.
            if (windowOpen(engine)) return platform::openUrlThroughSdl(url);
            engine::logLine("links: no window; " + url + " is not opened");
            return true;
        });
}

}  // namespace game
