// Resources by name: the names the game asks for ("hazirarabalarprefabslar/araba" + N,
// "aracmotorsesleri/motorseslerihazir" + N, "skybox4", ...) resolve to prefabs, clips, materials
// and meshes that assets/ registers at start-up. The registry is process-wide; loaded clips,
// materials and meshes are built once on first load and shared afterwards (do not edit a shared
// material in place unless every user should see it).
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "engine/render/render.h"

namespace engine {

// Builds an object hierarchy in a scene and returns its root. Runs inside Scene::instantiate,
// so the awakes of what it creates run after it returns.
using Prefab = std::function<GameObject&(Scene&)>;

struct Resources {
    static void registerPrefab(const std::string& name, Prefab p);
    static void registerClip(const std::string& name, std::function<AudioClipPtr()> make);
    static void registerMaterial(const std::string& name, std::function<MaterialPtr()> make);
    static void registerMesh(const std::string& name, std::function<MeshPtr()> make);

    static bool hasPrefab(const std::string& name);
    // Instantiates the named prefab in the scene (at the root); null when the name is unknown.
    static GameObject* instantiate(const std::string& name, Scene& scene);
    static AudioClipPtr loadClip(const std::string& name);        // null when unknown
    static MaterialPtr loadMaterial(const std::string& name);     // shared instance; null when unknown
    static MeshPtr loadMesh(const std::string& name);             // shared instance; null when unknown
    static void clearCache();  // drops built clips/materials/meshes (tests)
};

}  // namespace engine
