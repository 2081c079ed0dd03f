#include "game/run/ghost_car.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/resources/resources.h"
#include "game/world/surucuaracayarlama.h"

namespace run {
using namespace engine;

namespace {
constexpr Color kTint{0.5f, 0.8f, 1.0f, kGhostAlpha};  // a cold blue, whatever the paint
constexpr float kTintShare = 0.75f;                     // of the tint in each part's colour

MaterialPtr ghostMaterial(const MaterialPtr& from) {
    auto m = std::make_shared<Material>(from ? from->name + "_ghost" : "ghost", Shader::Transparent);
    const Color c = from ? from->color() : Color{1, 1, 1, 1};
    auto mix = [](float a, float b) { return a + (b - a) * kTintShare; };
    m->setColor("_Color", {mix(c.r, kTint.r), mix(c.g, kTint.g), mix(c.b, kTint.b), kTint.a * std::min(1.0f, c.a)});
    m->renderQueue = 3000;
    return m;
}

// Lowest mesh point under the root, in the root's frame (parts sit unrotated, at their offsets).
float lowestPoint(GameObject& root) {
    float lowest = std::numeric_limits<float>::max();
    for (MeshFilter* f : root.getComponentsInChildren<MeshFilter>(true))
        if (f->sharedMesh && f->sharedMesh->vertexCount() > 0) {
            const float y = f->sharedMesh->boundsMin().y + f->transform().position().y - root.transform().position().y;
            lowest = std::min(lowest, y);
        }
    return lowest == std::numeric_limits<float>::max() ? 0 : lowest;
}
void untag(GameObject& obj) {
    obj.setTag("Untagged");
    for (Transform* ch : obj.transform().children()) untag(ch->gameObject());
}
}  // namespace

// The four wheels under the ghost, in the car's wheel places (its row of the garage's table):
// each rests on the ground, right wheels turned so their hub faces out as on the player's car.
void addWheels(Scene& scene, GameObject& ghost, int car, const MeshPtr& wheel, float lift) {
    const world::CarRow* row = world::carRow(car);
    if (!row || !wheel || wheel->vertexCount() == 0) return;
    const float radius = (wheel->boundsMax().y - wheel->boundsMin().y) / 2;
    auto material = ghostMaterial(std::make_shared<Material>("ghostwheel", Shader::Lit, Color{0.2f, 0.2f, 0.25f, 1}));
    for (int i = 0; i < 4; ++i) {
        GameObject& w = scene.create("rakiphayaletlastik" + std::to_string(i));
        w.transform().setParent(&ghost.transform(), false);
        w.transform().setLocalPosition({row->wheels[i][0], radius - lift, row->wheels[i][1] - row->bodyOffset.z});
        if (i < 2) w.transform().setLocalEulerAngles({0, 180, 0});
        w.addComponent<MeshFilter>().sharedMesh = wheel;
        auto& r = w.addComponent<MeshRenderer>();
        r.setSharedMaterial(material);
        r.castShadows = false;
    }
}

GameObject* buildGhostCar(Scene& scene, int car, float& lift, const MeshPtr& wheel) {
    GameObject* ghost = Resources::instantiate("hazirarabalarprefabslar/araba" + std::to_string(car), scene);
    if (!ghost) return nullptr;
    ghost->setName("rakiphayalet");
    untag(*ghost);
    for (MeshRenderer* r : ghost->getComponentsInChildren<MeshRenderer>(true)) {
        for (MaterialPtr& m : r->sharedMaterials) m = ghostMaterial(m);
        r->castShadows = false;
    }
    // The garage models carry no physics; a model that ever does must not collide as a ghost.
    for (BoxCollider* c : ghost->getComponentsInChildren<BoxCollider>(true)) c->setEnabled(false);
    for (Rigidbody* b : ghost->getComponentsInChildren<Rigidbody>(true)) b->setEnabled(false);
    lift = -lowestPoint(*ghost);
    addWheels(scene, *ghost, car, wheel, lift);
    return ghost;
}

void placeGhostCar(GameObject& ghost, Vec3 at, float yawDegrees) {
    ghost.transform().setPosition(at);
    ghost.transform().setRotation(Quat::euler(0, yawDegrees, 0));
}

}  // namespace run
