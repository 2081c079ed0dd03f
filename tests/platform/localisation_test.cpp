// Localisation: lookups with the English fallback, reading tables from files (and refusing
// broken ones with the file's name), and the shipped tables: complete in every language, and
// holding every key the game asks for.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine/prefs/temp_dir.h"
#include "platform/platform.h"
#include "support/scene_harness.h"

using namespace platform;

namespace {

// Tests run from the top of the source tree.
const std::string kLocaleDir = "assets/locale";

// The fallback happens at each lookup, not when the language is set: after setLanguage("xx") the
// service still reports xx, while its texts come from English.
TEST(Localisation, ReadsTheCurrentLanguageAndFallsBackToEnglishThenToTheKey) {
    TableLocalisation loc({{"en", {{"loading", "Loading"}, {"spin", "SPIN"}}}, {"tr", {{"loading", "Yükleniyor"}}}});
    struct Case { const char* language; const char* key; const char* text; } cases[] = {
        {"en", "loading", "Loading"},
        {"tr", "loading", "Yükleniyor"},
        {"tr", "spin", "SPIN"},          // the Turkish table lacks it: English
        {"xx", "loading", "Loading"},    // no such table: English
        {"tr", "nosuchkey", "nosuchkey"},  // no table has it: the key itself
    };
    for (const Case& c : cases) {
        loc.setLanguage(c.language);
        EXPECT_EQ(loc.language(), c.language);
        EXPECT_EQ(loc.text(c.key), c.text) << c.language << " " << c.key;
    }
}

TEST(Localisation, TheDesktopServiceComesBackInTheLanguageLastChosen) {
    const std::map<std::string, LocaleTable> tables = {{"en", {{"spin", "SPIN"}}}, {"tr", {{"spin", "ÇEVİR"}}}};
    TempDir dir;
    const std::string file = dir.file("prefs.db.language");
    EXPECT_EQ(DesktopLocalisation(tables, "en", file).language(), "en") << "nothing remembered yet";
    // This object is gone at the end of the statement, so the next one can learn of Turkish only
    // from the file.
    DesktopLocalisation(tables, "en", file).setLanguage("tr");
    DesktopLocalisation again(tables, "en", file);
    EXPECT_EQ(again.language(), "tr");
    EXPECT_EQ(again.text("spin"), "ÇEVİR");
    // A stored code counts only if a table has that name; otherwise the start language is used, as
    // with xx or the path-like text. The final newline is optional: plain tr is accepted.
    struct Case { const char* stored; const char* start; const char* comesBack; } cases[] = {
        {"xx\n", "en", "en"}, {"", "tr", "tr"}, {"../../etc/passwd", "en", "en"}, {"tr", "en", "tr"}};
    for (const Case& c : cases) {
        writeFile(file, c.stored);
        EXPECT_EQ(DesktopLocalisation(tables, c.start, file).language(), c.comesBack) << c.stored;
    }
    // With an empty path there is nowhere to store the choice, so the second object starts in
    // English again.
    DesktopLocalisation forgetful(tables, "en", "");
    forgetful.setLanguage("tr");
    EXPECT_EQ(DesktopLocalisation(tables, "en", "").language(), "en") << "an in-memory save remembers nothing";
}

// The remembered language is read with the save's care: a FIFO (which would block the start),
// a link (to an endless device, say), a directory or a big file is ignored; a wider mode is
// tightened to 0600, and a new choice is written 0600 with no temporary left beside it.
TEST(Localisation, TheRememberedLanguageIsOnlyASmallPrivateRegularFile) {
    // The tables can be empty because only the language codes matter here. English is the start
    // language, so reading tr from a refused file would show at once.
    const std::map<std::string, LocaleTable> tables = {{"en", {}}, {"tr", {}}};
    TempDir dir;
    const std::string file = dir.file("prefs.db.language");
    // This is a valid choice reached through a link in one of the cases below. If the link were
    // followed, the language would come back as tr and the check would fail.
    writeFile(dir.file("tr-file"), "tr\n");
    // The big file starts with a valid tr line and is 100003 bytes long, so its size, not its
    // first line, is what gets it refused.
    struct Case { const char* kind; std::function<void()> make; } cases[] = {
        {"FIFO", [&] { ::mkfifo(file.c_str(), 0600); }},
        {"link to a device", [&] { ::symlink("/dev/zero", file.c_str()); }},
        {"link to a good file", [&] { ::symlink(dir.file("tr-file").c_str(), file.c_str()); }},
        {"directory", [&] { ::mkdir(file.c_str(), 0700); }},
        {"big file", [&] { writeFile(file, "tr\n" + std::string(100000, ' ')); }},
    };
    for (const Case& c : cases) {
        // The previous case may have left a directory, and making the next kind would fail if the
        // name were still taken. For a link this removes the link and not its target.
        std::filesystem::remove_all(file);
        c.make();
        EXPECT_EQ(DesktopLocalisation(tables, "en", file).language(), "en") << c.kind;
    }
    std::filesystem::remove_all(file);
    writeFile(file, "tr\n");
    ::chmod(file.c_str(), 0644);
    // Wider permissions do not cost the player the choice: the file is read, and the same start
    // narrows it to 0600.
    EXPECT_EQ(DesktopLocalisation(tables, "en", file).language(), "tr");
    EXPECT_EQ(modeOf(file), 0600u);
    // Removing the file first means the mode checked next comes from creating it, not from the
    // tightening above.
    std::filesystem::remove(file);
    DesktopLocalisation(tables, "en", file).setLanguage("tr");
    EXPECT_EQ(modeOf(file), 0600u);
    EXPECT_EQ(readFile(file), "tr\n");
    // Each name with a leading dot adds one. The iterator skips the . and .. entries, and tr-file
    // has no dot, so an undisturbed folder gives zero.
    size_t hidden = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path())) hidden += e.path().filename().string()[0] == '.';
    EXPECT_EQ(hidden, 0u);
}

TEST(Localisation, LoadsEveryTableOfADirectoryByItsCode) {
    TempDir dir;
    writeFile(dir.file("en.json"), R"({"loading": "Loading"})");
    writeFile(dir.file("ru.json"), R"({"loading": "Загрузка"})");
    writeFile(dir.file("notes.txt"), "not a table");
    auto tables = loadLocaleTables(dir.path());
    // Two tables from three files shows that notes.txt was passed over. The code is the file name
    // without its extension, so ru.json becomes ru.
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(tables["ru"]["loading"], "Загрузка");
}

TEST(Localisation, ABrokenTableIsRefusedWithItsFileName) {
    // The rows fail at different depths: text cut off before the closing brace, valid JSON of the
    // wrong shape, a value of the wrong type, and no bytes at all.
    struct Case { const char* file; const char* bytes; const char* why; } cases[] = {
        {"de.json", "{\"loading\": \"Wird geladen\"", "not valid JSON"},
        {"de.json", "[\"Wird geladen\"]", "one JSON object"},
        {"de.json", "{\"loading\": 3}", "\"loading\" is not a string"},
        {"de.json", "", "not valid JSON"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        // A good English table is present each time, so the refusal can be blamed only on the
        // German file.
        writeFile(dir.file("en.json"), R"({"loading": "Loading"})");
        writeFile(dir.file(c.file), c.bytes);
        // The message is examined, so the exception is caught by hand. It must hold the full path
        // as well as the reason, or whoever edits the tables could not tell which file to mend.
        try {
            loadLocaleTables(dir.path());
            ADD_FAILURE() << "accepted: " << c.bytes;
        } catch (const ConfigError& e) {
            EXPECT_NE(std::string(e.what()).find(dir.file(c.file)), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
        }
    }
    // English is the last fallback for texts, so a folder without it is refused even though its
    // Turkish table is fine. The error names the en.json that was expected.
    TempDir noEnglish;
    writeFile(noEnglish.file("tr.json"), R"({"loading": "Yükleniyor"})");
    try {
        loadLocaleTables(noEnglish.path());
        ADD_FAILURE() << "a directory without English was accepted";
    } catch (const ConfigError& e) {
        EXPECT_NE(std::string(e.what()).find(noEnglish.file("en.json")), std::string::npos) << e.what();
    }
    EXPECT_THROW(loadLocaleTables(noEnglish.file("missing")), ConfigError);
}

TEST(LocaleTables, EveryShippedLanguageHasExactlyTheEnglishKeysAndNoEmptyText) {
    auto tables = loadLocaleTables(kLocaleDir);
    for (const char* code : {"en", "tr", "de", "es", "pt", "fr", "it", "ru"}) EXPECT_TRUE(tables.count(code)) << code;
    const LocaleTable& en = tables.at("en");
    // Checking in both directions makes the key sets equal: the first loop finds keys a language
    // lacks, the second finds extra ones. Languages beyond the eight named above are held to the
    // same rule.
    for (const auto& [code, table] : tables) {
        for (const auto& [key, text] : en) EXPECT_TRUE(table.count(key)) << code << " lacks " << key;
        for (const auto& [key, text] : table) {
            EXPECT_TRUE(en.count(key)) << code << " has " << key << ", which English lacks";
            EXPECT_FALSE(text.empty()) << code << " " << key;
        }
    }
}

// The keys the game's screens name: the loaders, the wager race's result, the lobby, the
// wheel, and the menu's re-localised labels.
TEST(LocaleTables, EnglishHoldsEveryKeyTheScreensName) {
    // The table is copied on purpose: at() returns a reference into a temporary map that is gone
    // after this statement.
    const LocaleTable en = loadLocaleTables(kLocaleDir).at("en");
    for (const char* key : {"loading", "youwin", "youlose", "waitingplayer", "spin", "click_to_start", "settings",
                            "cars", "next", "watch", "like", "allcars", "music", "buy", "watch_a_video",
                            "like_facebook", "paint", "send", "send_friend", "power", "handling", "brake", "sound",
                            "controls", "rateplease", "allcarsmenu"})
        EXPECT_TRUE(en.count(key)) << key;
}

// Every literal key the game's code and scenes localise (through localisedText, the menu's
// mainmenu::text, or a loader's showLocalised) is in the tables.
TEST(LocaleTables, EveryKeyTheCodeAsksForExists) {
    const LocaleTable en = loadLocaleTables(kLocaleDir).at("en");
    // Group 1 is the key between the quotes: showLocalised(label, "loading") gives loading. A key
    // passed as a variable does not match, so such calls are not checked here.
    const std::regex call(R"re((?:localisedText\(|mainmenu::text\(|withNumber\(text\(|showLocalised\([^,;]*,)\s*"([^"]*)")re");
    int found = 0;
    for (const char* dir : {"game", "scenes", "platform"})
        for (const auto& f : std::filesystem::recursive_directory_iterator(dir)) {
            if (f.path().extension() != ".cpp" && f.path().extension() != ".h") continue;
            std::ifstream in(f.path());
            std::stringstream ss;
            ss << in.rdbuf();
            // The whole file is searched as one string so that a key on the line after its call is
            // still found. The string needs a name because the match iterators point into it.
            const std::string src = ss.str();
            for (std::sregex_iterator m(src.begin(), src.end(), call), end; m != end; ++m) {
                ++found;
                EXPECT_TRUE(en.count((*m)[1])) << f.path() << " asks for \"" << (*m)[1] << "\"";
            }
        }
    // Without this, a renamed function or a pattern that matches nothing would let the test pass
    // having checked no key.
    EXPECT_GT(found, 0) << "no call of localisedText found: the scan looks in the wrong place";
}

TEST(Localisation, LocalisedTextReadsTheEngineService) {
    SceneHarness h;
    // localisedText takes no service argument, so these tables reach it only through the engine
    // the harness has set up.
    h.localisation().tables = {{"en", {{"loading", "Loading"}}}, {"tr", {{"loading", "Yükleniyor"}}}};
    EXPECT_EQ(localisedText("loading"), "Loading");
    h.localisation().setLanguage("tr");
    EXPECT_EQ(localisedText("loading"), "Yükleniyor");
    EXPECT_TRUE(h.localisation().asked.count("loading"));
    // Emptying the service's pointer must not crash a lookup; the key comes back as its own text.
    h.engine().service<LocalisationService>().localisation.reset();
    EXPECT_EQ(localisedText("loading"), "loading");  // no service: the key
}

}  // namespace
