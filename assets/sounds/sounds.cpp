/*
 * Keeps one table that ties each sound's name to its loop flag, frame count and builder function,
 * and serves the catalogue, the lookup by name and the registration from it. registerSounds()
 * hands over a factory per name; the clip it makes carries only metadata until its synthesise
 * callback calls buildSound(), which finds the entry and runs its builder. The tables are built on
 * first use and not changed afterwards.
 */
#include "assets/sounds/sounds.h"

#include <functional>
#include <unordered_map>

#include "assets/sounds/families.h"
#include "engine/resources/resources.h"

namespace assets {

namespace {

using Builder = std::function<synth::Buffer()>;

struct Entry {
    SoundInfo info;
    size_t frames;  // what build() returns, known without running it
    Builder build;
};

// Names must be unique, because the lookup index keeps only the first entry of a duplicate. Each
// frame count must equal the length its builder returns, since registration publishes it before
// anything is synthesised.
std::vector<Entry> makeEntries() {
    using namespace sounds;
    std::vector<Entry> e;
    for (int i = 0; i < 10; ++i)
        e.push_back({{"sfx/horn" + std::to_string(i), false}, trafficHornFrames(i), [i] { return trafficHorn(i); }});
    e.push_back({{"sfx/playerhorn", true}, playerHornFrames(), playerHorn});
    e.push_back({{"sfx/crash", false}, crashFrames(), crash});
    e.push_back({{"sfx/scrape", false}, scrapeFrames(), scrape});
    e.push_back({{"sfx/tick", false}, tickFrames(), tick});
    e.push_back({{"sfx/gearpop", false}, gearPopFrames(), gearPop});
    e.push_back({{"sfx/nitro", true}, nitroFrames(), nitro});
    e.push_back({{"sfx/nearmiss", false}, nearMissFrames(), nearMiss});
    e.push_back({{"sfx/countup", true}, countUpFrames(), countUp});
    e.push_back({{"sfx/reward", false}, rewardFrames(), reward});
    e.push_back({{"sfx/engine", true}, engineFrames(), genericEngine});
    e.push_back({{"ui/click", false}, uiClickFrames(), uiClick});
    e.push_back({{"ui/cash", false}, uiCashFrames(), uiCash});
    e.push_back({{"ui/error", false}, uiErrorFrames(), uiError});
    e.push_back({{"ui/casino", false}, uiCasinoFrames(), uiCasino});
    e.push_back({{"ui/award1", false}, uiAward1Frames(), uiAward1});
    e.push_back({{"ui/award2", false}, uiAward2Frames(), uiAward2});
    e.push_back({{"music/menu", true}, menuMusicFrames(), menuMusic});
    // Engine numbers start at 1, unlike the horns; n is captured by value because the builder runs
    // after this loop has ended.
    for (int n = 1; n <= kEngineCount; ++n)
        e.push_back({{"aracmotorsesleri/motorseslerihazir" + std::to_string(n), true}, engineFrames(),
                     [n] { return carEngine(n); }});
    return e;
}

// The vector must stay unmodified once built: the name index and the registered callbacks hold
// pointers to its elements, which a reallocation would leave dangling.
const std::vector<Entry>& entries() {
    static const std::vector<Entry> e = makeEntries();
    return e;
}

const Entry* findEntry(const std::string& name) {
    static const std::unordered_map<std::string, const Entry*> index = [] {
        std::unordered_map<std::string, const Entry*> m;
        for (auto& e : entries()) m.emplace(e.info.name, &e);
        return m;
    }();
    auto it = index.find(name);
    return it == index.end() ? nullptr : it->second;
}

}  // namespace

const std::vector<SoundInfo>& soundCatalog() {
    static const std::vector<SoundInfo> c = [] {
        std::vector<SoundInfo> v;
        for (auto& e : entries()) v.push_back(e.info);
        return v;
    }();
    return c;
}

engine::AudioClipPtr buildSound(const std::string& name) {
    const Entry* e = findEntry(name);
    if (!e) return nullptr;
    return synth::toClip(name, e->build());
}

// Registered clips are made on demand: loading one costs nothing, and its samples are
// synthesised when a device first plays it (never in a run without one).
void registerSounds() {
    for (auto& e : entries()) {
        const Entry* entry = &e;
        engine::Resources::registerClip(e.info.name, [entry] {
            auto c = std::make_shared<engine::AudioClip>();
            c->name = entry->info.name;
            c->sampleRate = synth::kRate;
            c->promisedFrames = entry->frames;
            // Going through buildSound() gives these samples the clean-up in toClip(); the
            // temporary clip is then dropped.
            c->synthesise = [entry] { return buildSound(entry->info.name)->samples; };
            return engine::AudioClipPtr(std::move(c));
        });
    }
}

}  // namespace assets
