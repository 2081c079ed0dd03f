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
    Builder build;
};

std::vector<Entry> makeEntries() {
    using namespace sounds;
    std::vector<Entry> e;
    for (int i = 0; i < 10; ++i) e.push_back({{"sfx/horn" + std::to_string(i), false}, [i] { return trafficHorn(i); }});
    e.push_back({{"sfx/playerhorn", true}, playerHorn});
    e.push_back({{"sfx/crash", false}, crash});
    e.push_back({{"sfx/scrape", false}, scrape});
    e.push_back({{"sfx/tick", false}, tick});
    e.push_back({{"sfx/gearpop", false}, gearPop});
    e.push_back({{"sfx/nitro", true}, nitro});
    e.push_back({{"sfx/nearmiss", false}, nearMiss});
    e.push_back({{"sfx/countup", true}, countUp});
    e.push_back({{"sfx/reward", false}, reward});
    e.push_back({{"sfx/engine", true}, genericEngine});
    e.push_back({{"ui/click", false}, uiClick});
    e.push_back({{"ui/cash", false}, uiCash});
    e.push_back({{"ui/error", false}, uiError});
    e.push_back({{"ui/casino", false}, uiCasino});
    e.push_back({{"ui/award1", false}, uiAward1});
    e.push_back({{"ui/award2", false}, uiAward2});
    e.push_back({{"music/menu", true}, menuMusic});
    for (int n = 1; n <= kEngineCount; ++n)
        e.push_back({{"aracmotorsesleri/motorseslerihazir" + std::to_string(n), true}, [n] { return carEngine(n); }});
    return e;
}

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

void registerSounds() {
    for (auto& e : entries()) {
        const std::string name = e.info.name;
        engine::Resources::registerClip(name, [name] { return buildSound(name); });
    }
}

}  // namespace assets
