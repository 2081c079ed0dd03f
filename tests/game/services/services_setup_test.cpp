// The game's service set-up: the shipped settings and tables attach the sandboxes and the
// localisation; a broken copy of the asset directory stops the game with exit code 2.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/app/app.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/temp_dir.h"
#include "game/services/services_setup.h"
#include "scenes/scenes.h"

using namespace platform;

namespace {

// Points the asset directory somewhere else for one test.
struct AssetDir {
    // The final 1 makes setenv replace a value that is already there. The string is copied into
    // the environment, so dir need not outlive the call.
    explicit AssetDir(const std::string& dir) { setenv("NEARMISS_ASSET_DIR", dir.c_str(), 1); }
    ~AssetDir() { unsetenv("NEARMISS_ASSET_DIR"); }
};

TEST(ServicesSetup, TheShippedAssetsAttachTheTablesTheSettingsAndBothAdSandboxes) {
    engine::Engine e;
    game::attachServices(e, sandboxOptions(true, "", "", "", ""));
    auto* loc = e.findService<LocalisationService>();
    ASSERT_TRUE(loc && loc->localisation);
    loc->localisation->setLanguage("de");
    EXPECT_EQ(loc->localisation->text("loading"), "Wird geladen");
    // Only the length is compared, so the shipped id may change as long as it keeps seven
    // characters.
    EXPECT_EQ(e.service<DeploymentService>().deployment.adsGameId.size(), 7u);
    auto& ads = e.service<AdsService>();
    // dynamic_cast gives null both for an empty pointer and for another type, so one check covers
    // presence and kind.
    EXPECT_NE(dynamic_cast<SandboxAdNetwork*>(ads.primary.get()), nullptr);
    EXPECT_NE(dynamic_cast<SandboxPlacementAds*>(ads.second.get()), nullptr);
    // The desktop: a mouse, and a Quit that ends the engine's loop.
    const DeviceService& device = e.service<DeviceService>();
    EXPECT_TRUE(device.pointer);
    // Fatal, because the next line calls it.
    ASSERT_TRUE(device.quit);
    device.quit();
    EXPECT_TRUE(e.quitRequested);
}

TEST(ServicesSetup, TheLanguageChosenInOneLaunchIsTheNextLaunchsBesideItsSave) {
    TempDir dir;
    // Each call is a whole launch: a new engine on the same prefs file, destroyed on return. Only
    // that file links one launch to the next.
    auto launch = [&](const char* choose) {
        engine::Engine e;
        // The store goes in before attachServices, so the saved language is within reach when the
        // localisation is set up.
        e.service<engine::PrefsService>().store = engine::openPrefsFile(dir.file("prefs.db"));
        game::attachServices(e, sandboxOptions(true, "", "", "", ""));
        auto& loc = *e.service<LocalisationService>().localisation;
        // Read before the choice below, so the result is the language the launch started in, not
        // the one it chose.
        std::string at = loc.language();
        if (choose) loc.setLanguage(choose);
        return at;
    };
    launch("ru");
    EXPECT_EQ(launch(nullptr), "ru");
}

TEST(ServicesSetup, StartsInTheSystemLanguageWhenATableHasIt) {
    const std::map<std::string, LocaleTable> tables = {{"en", {}}, {"tr", {}}, {"ru", {}}};
    // With tables for en, tr and ru, "tr_TR.UTF-8" starts in "tr", while "ja_JP.UTF-8" has no
    // table and falls back to "en".
    struct Case { const char* lang; const char* start; } cases[] = {
        {"tr_TR.UTF-8", "tr"}, {"ru_RU.UTF-8", "ru"}, {"ja_JP.UTF-8", "en"}, {"C.UTF-8", "en"}, {"", "en"}};
    const char* saved[3];
    const char* vars[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    for (int i = 0; i < 3; ++i) {
        // strdup keeps a copy because later setenv and unsetenv calls may invalidate getenv's
        // pointer. Null records that the variable was not set, which differs from set but empty.
        saved[i] = std::getenv(vars[i]) ? strdup(std::getenv(vars[i])) : nullptr;
        // All three are cleared because LC_ALL and LC_MESSAGES take precedence over LANG, the one
        // the cases vary.
        unsetenv(vars[i]);
    }
    for (const Case& c : cases) {
        setenv("LANG", c.lang, 1);
        EXPECT_EQ(game::startLanguage(tables), c.start) << c.lang;
    }
    for (int i = 0; i < 3; ++i) {
        if (saved[i]) setenv(vars[i], saved[i], 1); else unsetenv(vars[i]);
        free(const_cast<char*>(saved[i]));
    }
}

// A copy of the assets with one file broken or gone: set-up throws one line naming the file,
// and the game stops at start with exit code 2.
TEST(ServicesSetup, ABrokenAssetDirectoryStopsTheGameNamingTheFile) {
    // Null bytes mean the file is deleted; otherwise they replace its content.
    struct Case { const char* file; const char* bytes; } cases[] = {
        {"locale/ru.json", "{\"loading\": }"},
        {"locale/en.json", nullptr},
        {"config/deployment.json", "{}"},
        {"config/deployment.json", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TempDir dir;
        const std::string assets = dir.file("assets");
        std::filesystem::create_directories(assets + "/config");
        std::filesystem::copy("assets/locale", assets + "/locale", std::filesystem::copy_options::recursive);
        std::filesystem::copy("assets/config/deployment.json", assets + "/config/deployment.json");
        const std::string broken = assets + "/" + c.file;
        if (c.bytes) writeFile(broken, c.bytes);
        else std::filesystem::remove(broken);
        // Lasts to the end of the iteration, so both the direct set-up and the full run below read
        // the broken copy.
        AssetDir at(assets);
        {
            engine::Engine e;
            try {
                game::attachServices(e, sandboxOptions(true, "", "", "", ""));
                ADD_FAILURE() << "set up from a broken copy";
            } catch (const ConfigError& err) {
                // rfind from position 0 can match only at the start, so the message must begin
                // with the broken file's path.
                EXPECT_EQ(std::string(err.what()).rfind(broken, 0), 0u) << err.what();
            }
        }
        engine::Options opt;
        opt.headless = true;
        // One frame bounds the run should set-up succeed after all.
        opt.frames = 1;
        opt.prefs = dir.file("prefs.db");
        engine::GameSetup setup;
        setup.registerScenes = scenes::registerScenes;
        setup.attachServices = [](engine::Engine& e, const engine::Options& o) {
            game::attachServices(e, sandboxOptions(o.headless, o.clock, o.ads, o.store, o.signin));
        };
        EXPECT_EQ(engine::runGame(opt, setup, nullptr), 2);
    }
}

}  // namespace
