// The deployment settings file and the asset directory.
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/core.h"
#include "platform/config/config.h"
#include "platform/links/links.h"

#ifndef NEARMISS_SOURCE_ASSETS
// Used when the build defines no path; being relative, it depends on the working directory.
#define NEARMISS_SOURCE_ASSETS "assets"
#endif

namespace platform {

std::string assetDirectory() {
    const char* env = std::getenv("NEARMISS_ASSET_DIR");
    return env && *env ? env : NEARMISS_SOURCE_ASSETS;
}

namespace {

using nlohmann::json;

// Holds references, so the path and the parsed document must outlive it. Its getters report bad
// settings by throwing through fail(), so a caller gets a usable value or none.
struct Reader {
    const std::string& path;
    const json& root;

    // The checks below count on this not returning: going on after a missing key would index a
    // const json object with a key it does not have.
    [[noreturn]] void fail(const std::string& why) const { throw ConfigError(path + ": " + why); }

    // The string at a dotted path ("ads.primary.bannerId"); fails when absent, not a string or
    // empty.
    std::string text(const std::string& dotted) const {
        // Steps down one part at a time: "ads.primary.bannerId" visits "ads", "primary" and
        // "bannerId", with `from` at 0, 4 and 12. The object test at each step catches a plain
        // value where a section was expected.
        const json* at = &root;
        size_t from = 0;
        while (from <= dotted.size()) {
            size_t dot = dotted.find('.', from);
            std::string part = dotted.substr(from, dot == std::string::npos ? std::string::npos : dot - from);
            if (!at->is_object() || !at->contains(part)) fail("lacks \"" + dotted + "\"");
            at = &(*at)[part];
            if (dot == std::string::npos) break;
            from = dot + 1;
        }
        if (!at->is_string() || at->get<std::string>().empty()) fail("\"" + dotted + "\" must be a non-empty string");
        return at->get<std::string>();
    }

    // A missing or empty link still throws through text(); one that is present but not https:
    // becomes an empty string, and loading goes on.
    std::string link(const std::string& dotted) const {
        std::string v = text(dotted);
        if (isHttpsLink(v)) return v;
        engine::logLine(path + ": \"" + dotted + "\" is not an https: link; it is refused and never opened");
        return "";
    }

    // The list at "section.key".
    const json& array(const std::string& section, const std::string& key) const {
        const std::string dotted = section + "." + key;
        // Each test guards the one after it, so no key is looked up before it is known to exist.
        // The result refers into the document and is not a copy.
        if (!root.contains(section) || !root[section].is_object() || !root[section].contains(key) ||
            !root[section][key].is_array())
            fail("lacks the list \"" + dotted + "\"");
        return root[section][key];
    }

    std::vector<StoreProduct> products() const {
        std::vector<StoreProduct> out;
        for (const json& p : array("store", "products")) {
            // Also rejects a list entry that is not an object, with the same message as a missing
            // field.
            auto field = [&](const char* name) {
                if (!p.is_object() || !p.contains(name) || !p[name].is_string() || p[name].get<std::string>().empty())
                    fail("a product of \"store.products\" lacks \"" + std::string(name) + "\"");
                return p[name].get<std::string>();
            };
            // Consumable is a placeholder until the kind is read below; building the product first
            // gives the error message an id to name.
            StoreProduct sp{field("id"), ProductKind::Consumable, field("title"), field("price")};
            std::string kind = field("kind");
            if (kind == "nonconsumable") sp.kind = ProductKind::NonConsumable;
            else if (kind != "consumable") fail("product \"" + sp.id + "\" has kind \"" + kind + "\", not consumable or nonconsumable");
            out.push_back(sp);
        }
        return out;
    }

    std::vector<std::string> installedApps() const {
        std::vector<std::string> out;
        // An empty list passes and yields no apps; an entry that is not a string stops the load.
        for (const json& a : array("sandbox", "installedApps")) {
            if (!a.is_string()) fail("\"sandbox.installedApps\" must hold package ids");
            out.push_back(a.get<std::string>());
        }
        return out;
    }
};

}  // namespace

Deployment loadDeployment(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ConfigError(path + ": cannot be read");
    // With exceptions turned off, a syntax error yields a discarded value, which lets the next
    // line report it as a ConfigError that names the file.
    json root = json::parse(in, nullptr, false);
    if (root.is_discarded()) throw ConfigError(path + ": is not valid JSON");
    Reader r{path, root};
    if (!root.is_object()) r.fail("must hold a JSON object");
    Deployment d;
    // The first bad value ends the load, so the order of these reads decides which problem is
    // reported, and no partly filled Deployment is returned.
    d.appId = r.text("app.id");
    d.appName = r.text("app.name");
    d.adsApplicationId = r.text("ads.primary.applicationId");
    d.bannerId = r.text("ads.primary.bannerId");
    d.secondBannerId = r.text("ads.primary.secondBannerId");
    d.interstitialId = r.text("ads.primary.interstitialId");
    d.rewardedId = r.text("ads.primary.rewardedId");
    d.adsGameId = r.text("ads.second.gameId");
    // The id is kept as text, so leading zeros survive: "0012345" passes, while "123456" and
    // "12345a7" do not. A bare JSON number has already failed in text().
    if (d.adsGameId.size() != 7 || d.adsGameId.find_first_not_of("0123456789") != std::string::npos)
        r.fail("\"ads.second.gameId\" must be 7 decimal digits");
    d.leaderboardId = r.text("leaderboard.id");
    d.storePage = r.link("links.storePage");
    d.publisherPage = r.link("links.publisherPage");
    d.socialPage = r.link("links.socialPage");
    d.videoChannel = r.link("links.videoChannel");
    d.products = r.products();
    d.installedApps = r.installedApps();
    return d;
}

}  // namespace platform
