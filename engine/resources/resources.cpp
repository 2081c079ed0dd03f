// Process-wide registry of named content. Factories run on first load; the result is cached.
#include "engine/resources/resources.h"

#include <map>

namespace engine {

namespace {
// Two halves under the same names: the maker maps hold how to build content, and the lower three
// maps hold what has been built. Prefabs have no built half, since instantiate runs them anew on
// each call.
struct Registry {
    std::map<std::string, Prefab> prefabs;
    std::map<std::string, std::function<AudioClipPtr()>> clipMakers;
    std::map<std::string, std::function<MaterialPtr()>> materialMakers;
    std::map<std::string, std::function<MeshPtr()>> meshMakers;
    std::map<std::string, AudioClipPtr> clips;
    std::map<std::string, MaterialPtr> materials;
    std::map<std::string, MeshPtr> meshes;
};
// The function-local static is constructed on the first call, so registrations made during static
// initialisation find a live registry.
Registry& reg() {
    static Registry r;
    return r;
}

template <class Ptr, class Maker>
Ptr loadCached(std::map<std::string, Ptr>& cache, const std::map<std::string, Maker>& makers, const std::string& name) {
    // The cache is asked first, so a maker runs once per name until its entry is erased. A null
    // result is cached as well and comes back without another try.
    auto hit = cache.find(name);
    if (hit != cache.end()) return hit->second;
    auto mk = makers.find(name);
    if (mk == makers.end()) return nullptr;
    Ptr p = mk->second();
    cache[name] = p;
    return p;
}
}  // namespace

void Resources::registerPrefab(const std::string& name, Prefab p) { reg().prefabs[name] = std::move(p); }
void Resources::registerClip(const std::string& name, std::function<AudioClipPtr()> make) {
    // Replacing a maker also drops the clip built by the old one; otherwise loadClip would keep
    // returning it. The material and mesh versions do the same.
    reg().clipMakers[name] = std::move(make);
    reg().clips.erase(name);
}
void Resources::registerMaterial(const std::string& name, std::function<MaterialPtr()> make) {
    reg().materialMakers[name] = std::move(make);
    reg().materials.erase(name);
}
void Resources::registerMesh(const std::string& name, std::function<MeshPtr()> make) {
    reg().meshMakers[name] = std::move(make);
    reg().meshes.erase(name);
}

bool Resources::hasPrefab(const std::string& name) { return reg().prefabs.count(name) > 0; }

GameObject* Resources::instantiate(const std::string& name, Scene& scene) {
    auto it = reg().prefabs.find(name);
    if (it == reg().prefabs.end()) return nullptr;
    Prefab p = it->second;  // the prefab may register more content while it runs
    return &scene.instantiate(p);
}

AudioClipPtr Resources::loadClip(const std::string& name) { return loadCached(reg().clips, reg().clipMakers, name); }
MaterialPtr Resources::loadMaterial(const std::string& name) {
    return loadCached(reg().materials, reg().materialMakers, name);
}
MeshPtr Resources::loadMesh(const std::string& name) { return loadCached(reg().meshes, reg().meshMakers, name); }

// Makers and prefabs stay registered, so the next load of a name builds a new instance.
void Resources::clearCache() {
    reg().clips.clear();
    reg().materials.clear();
    reg().meshes.clear();
}

}  // namespace engine
