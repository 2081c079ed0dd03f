// Deployment settings: the shipped file, and broken copies refused with the file's name. The
// sandbox options from the command line's words.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/prefs/temp_dir.h"
#include "platform/platform.h"

using namespace platform;

namespace {

const std::string kShipped = "assets/config/deployment.json";  // tests run from the source tree

// A file that cannot be opened gives an empty text, which the JSON parser below then throws on.
std::string shippedText() {
    std::ifstream in(kShipped);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(Deployment, TheShippedFileHoldsEverySetting) {
    Deployment d = loadDeployment(kShipped);
    EXPECT_EQ(d.adsGameId.size(), 7u);
    for (const std::string* id : {&d.appId, &d.appName, &d.adsApplicationId, &d.bannerId, &d.secondBannerId,
                                  &d.interstitialId, &d.rewardedId, &d.leaderboardId})
        EXPECT_FALSE(id->empty());
    // rfind from position 0 can match only at the very start, so this asks whether the link begins
    // with the prefix.
    for (const std::string* link : {&d.storePage, &d.publisherPage, &d.socialPage, &d.videoChannel})
        EXPECT_EQ(link->rfind("https://", 0), 0u) << *link;
}

// Each case edits one value of the shipped file (a JSON pointer) or replaces the whole text.
TEST(Deployment, ABrokenCopyIsRefusedWithItsFileNameAndTheFault) {
    // A case uses either pointer and value or whole, the unused pointer being null; why is a piece
    // of the message that must come back. 1234567 has the right digits but is a number, not a
    // string, and a section set to null is reported by the name of a setting inside it.
    struct Case { const char* pointer; nlohmann::json value; const char* whole; const char* why; } cases[] = {
        {"/ads/second/gameId", "123456", nullptr, "7 decimal digits"},
        {"/ads/second/gameId", "12345a7", nullptr, "7 decimal digits"},
        {"/ads/second/gameId", 1234567, nullptr, "ads.second.gameId"},
        {"/ads/primary/bannerId", "", nullptr, "ads.primary.bannerId"},
        {"/store/products/0/kind", "subscription", nullptr, "not consumable or nonconsumable"},
        {"/store/products/2/price", "", nullptr, "price"},
        {"/sandbox", nullptr, nullptr, "sandbox.installedApps"},
        {"/leaderboard", nullptr, nullptr, "leaderboard.id"},
        {nullptr, {}, "{\"app\": ", "not valid JSON"},
        {nullptr, {}, "[1, 2]", "JSON object"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        std::string text;
        if (c.whole) {
            text = c.whole;
        } else {
            nlohmann::json j = nlohmann::json::parse(shippedText());
            // Writes over the value at the pointer and leaves the rest as shipped, so the fault
            // reported comes from this one edit.
            j[nlohmann::json::json_pointer(c.pointer)] = c.value;
            text = j.dump();
        }
        writeFile(dir.file("deployment.json"), text);
        try {
            // Getting past this line means the copy was accepted, hence the failure right after
            // it. An exception of another type is not caught here and fails the test as well.
            loadDeployment(dir.file("deployment.json"));
            ADD_FAILURE() << "accepted: " << text;
        } catch (const ConfigError& e) {
            std::string what = e.what();
            EXPECT_EQ(what.rfind(dir.file("deployment.json"), 0), 0u) << what;
            EXPECT_NE(what.find(c.why), std::string::npos) << what;
            EXPECT_EQ(what.find('\n'), std::string::npos) << what;
        }
    }
    EXPECT_THROW(loadDeployment("/nonexistent/deployment.json"), ConfigError);
}

TEST(Deployment, ALinkThatIsNotHttpsIsRefusedAndTheRestLoads) {
    struct Case { const char* pointer; const char* value; std::string Deployment::*field; } cases[] = {
        {"/links/socialPage", "http://social.example.com/x", &Deployment::socialPage},
        {"/links/storePage", "file:///etc/passwd", &Deployment::storePage},
        {"/links/videoChannel", "https://video.example.com/a b", &Deployment::videoChannel},
    };
    for (const Case& c : cases) {
        TempDir dir;
        nlohmann::json j = nlohmann::json::parse(shippedText());
        j[nlohmann::json::json_pointer(c.pointer)] = c.value;
        writeFile(dir.file("deployment.json"), j.dump());
        Deployment d = loadDeployment(dir.file("deployment.json"));
        // A bad link is handled more mildly than the faults above: its own field comes back empty
        // and loading goes on, with the publisher's link and all seven products in place.
        EXPECT_EQ(d.*c.field, "") << c.value;
        EXPECT_FALSE(d.publisherPage.empty());
        EXPECT_EQ(d.products.size(), 7u);
    }
}

TEST(Deployment, TheStoreOffersTheSevenProductsWithKindsAndPrices) {
    Deployment d = loadDeployment(kShipped);
    std::vector<std::string> ids;
    for (const StoreProduct& p : d.products) {
        ids.push_back(p.id);
        EXPECT_FALSE(p.price.empty()) << p.id;
        // Bought once and kept: removeads and the ids that begin with allcars, which takes in
        // allcars5dollar. The comparison works both ways, so the gold packs must not be lasting.
        bool lasting = p.id == "removeads" || p.id.rfind("allcars", 0) == 0;
        EXPECT_EQ(p.kind == ProductKind::NonConsumable, lasting) << p.id;
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"50.000gold", "100.000gold", "500.000gold", "1.000.000gold", "allcars",
                                             "removeads", "allcars5dollar"}));
}

TEST(SandboxOptions, WordsOfTheCommandLineAndEachFacesDefaults) {
    // An empty word leaves the choice to the face: headless answers by itself with ready, approve
    // and no, while a windowed run asks the person. A word that is given wins over the default, as
    // with none, decline and yes in the third case.
    struct Case { bool headless; const char* ads; AdsMode mode; const char* store; StoreMode storeMode;
                  const char* signin; SigninMode signinMode; } cases[] = {
        {true, "", AdsMode::Ready, "", StoreMode::Approve, "", SigninMode::No},
        {false, "", AdsMode::Person, "", StoreMode::Person, "", SigninMode::Person},
        {false, "none", AdsMode::None, "decline", StoreMode::Decline, "yes", SigninMode::Yes},
        {true, "skip", AdsMode::Skip, "approve", StoreMode::Approve, "no", SigninMode::No},
        {false, "ready", AdsMode::Ready, "", StoreMode::Person, "", SigninMode::Person},
    };
    for (const Case& c : cases) {
        SandboxOptions o = sandboxOptions(c.headless, "", c.ads, c.store, c.signin);
        EXPECT_EQ(o.ads, c.mode) << c.ads;
        EXPECT_EQ(o.store, c.storeMode) << c.store;
        EXPECT_EQ(o.signin, c.signinMode) << c.signin;
        EXPECT_FALSE(o.clock.has_value());
    }
    // Compares the optional itself with a time; an empty one is unequal to any time, so no check
    // for a value is needed first.
    EXPECT_EQ(sandboxOptions(true, "2026-12-23T10:05:09", "", "", "").clock, (LocalTime{2026, 12, 23, 10, 5, 9}));
}

}  // namespace
