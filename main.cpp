// nearmiss: the entry point, the one file that sees engine, platform, game and scenes.
// `nearmiss prefs ...` edits a save, `nearmiss notifications` lists its reminders; everything
// else plays.
#include <cstdio>

#include "engine/app/app.h"
#include "engine/app/backend/sdl_backend.h"
#include "engine/core/printable.h"
#include "game/autopilot/autopilot_setup.h"
#include "game/run/run_summary.h"
#include "game/services/services_setup.h"
#include "platform/notifications/notifications.h"
#include "platform/platform.h"
#include "platform/storage/paths.h"
#include "scenes/scenes.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "prefs") return engine::runPrefsTool({args.begin() + 1, args.end()});
    if (!args.empty() && args[0] == "notifications")
        return platform::runNotificationsTool({args.begin() + 1, args.end()});

    engine::Options opt;
    std::string error;
    if (!engine::parseCommandLine(args, opt, error)) {
        std::fprintf(stderr, "nearmiss: %s\n", engine::printable(error).c_str());
        return 2;
    }
    if (opt.help) {
        std::fputs(engine::usageText().c_str(), stdout);
        return 0;
    }
    engine::GameSetup setup;
    setup.registerResources = scenes::registerResources;
    setup.registerScenes = scenes::registerGameScenes;
    setup.summarize = run::summary;
    setup.filesOfSave = platform::storage::filesOwnedBySave;
    setup.attachServices = [](engine::Engine& e, const engine::Options& o) {
        game::attachServices(e, platform::sandboxOptions(o.headless, o.clock, o.ads, o.store, o.signin));
        // In a window the autopilot is the attract mode: it plays on until the player takes over.
        if (o.autopilot) autopilot::attach(e, {o.autopilotLoop || !o.headless, !o.headless});
    };
    return engine::runGame(opt, setup, [] { return engine::createSdlBackend(); });
}
