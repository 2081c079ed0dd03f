// Eighteen bodies from a small hatchback to supercars. Proportions come from each car's row in
// the assembly table (collider length and width, axle positions), the style from the table below.
#include "assets/cars/cars.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "assets/cars/car_builder.h"
#include "engine/render/render.h"
#include "engine/resources/resources.h"
#include "game/world/surucuaracayarlama.h"

namespace assets {
using namespace engine;

namespace {
constexpr Color rgb(int r, int g, int b) { return Color::fromBytes(r, g, b); }

// kind, paint, sill, belt, hoodNose, hoodBase, deckTail, deckBase, windscreen, roofFront,
// roofRear, rearWindow, roofY, roofInset, spoiler, offroad
const CarStyle kStyles[world::kCarCount] = {
    {"hatchback", rgb(255, 255, 255), 0.28f, 0.9f, 0.74f, 0.92f, 0.95f, 0.98f, 1.3f, 2.0f, 0.3f, 0.1f, 1.45f, 0.3f, 0, false},
    {"compact saloon", rgb(255, 255, 255), 0.28f, 0.9f, 0.74f, 0.92f, 0.96f, 0.98f, 1.15f, 1.8f, 1.15f, 0.7f, 1.42f, 0.3f, 0, false},
    {"estate", rgb(255, 255, 255), 0.28f, 0.92f, 0.76f, 0.95f, 1.0f, 1.02f, 1.25f, 1.95f, 0.18f, 0.08f, 1.5f, 0.28f, 0, false},
    {"saloon", rgb(255, 255, 255), 0.27f, 0.9f, 0.74f, 0.93f, 0.97f, 0.99f, 1.35f, 2.05f, 1.2f, 0.75f, 1.45f, 0.3f, 0, false},
    {"hot hatch", rgb(255, 255, 255), 0.25f, 0.86f, 0.68f, 0.88f, 0.92f, 0.95f, 1.35f, 2.05f, 0.35f, 0.12f, 1.36f, 0.3f, 3, false},
    {"coupe", rgb(255, 255, 255), 0.25f, 0.85f, 0.66f, 0.86f, 0.88f, 0.9f, 1.45f, 2.15f, 1.0f, 0.42f, 1.32f, 0.32f, 0, false},
    {"muscle car", rgb(255, 255, 255), 0.26f, 0.9f, 0.84f, 0.95f, 0.94f, 0.96f, 1.8f, 2.4f, 1.05f, 0.55f, 1.3f, 0.32f, 1, false},
    {"widebody muscle car", rgb(255, 255, 255), 0.24f, 0.88f, 0.8f, 0.93f, 0.93f, 0.95f, 1.8f, 2.4f, 1.05f, 0.55f, 1.28f, 0.36f, 2, false},
    {"sports saloon", rgb(255, 255, 255), 0.24f, 0.86f, 0.68f, 0.88f, 0.92f, 0.94f, 1.4f, 2.05f, 1.05f, 0.6f, 1.38f, 0.3f, 1, false},
    {"grand tourer", rgb(255, 255, 255), 0.23f, 0.82f, 0.64f, 0.84f, 0.86f, 0.88f, 1.55f, 2.2f, 1.25f, 0.3f, 1.3f, 0.34f, 0, false},
    {"widebody supercar", rgb(255, 255, 255), 0.2f, 0.78f, 0.52f, 0.7f, 0.9f, 0.92f, 1.3f, 1.95f, 1.7f, 0.7f, 1.15f, 0.42f, 2, false},
    {"sports car", rgb(255, 255, 255), 0.22f, 0.8f, 0.6f, 0.82f, 0.86f, 0.88f, 1.65f, 2.25f, 1.1f, 0.45f, 1.22f, 0.34f, 1, false},
    {"long-nosed grand tourer", rgb(255, 255, 255), 0.22f, 0.8f, 0.62f, 0.84f, 0.86f, 0.88f, 1.9f, 2.45f, 1.0f, 0.4f, 1.25f, 0.34f, 0, false},
    {"hypercar", rgb(120, 220, 40), 0.14f, 0.62f, 0.42f, 0.6f, 0.8f, 0.78f, 1.6f, 2.2f, 1.9f, 0.8f, 1.05f, 0.45f, 2, false},
    {"lifted off-roader", rgb(62, 74, 58), 0.55f, 1.36f, 1.2f, 1.36f, 1.38f, 1.4f, 1.3f, 1.8f, 0.15f, 0.1f, 2.05f, 0.2f, 0, true},
    {"long-nosed roadster", rgb(196, 20, 30), 0.22f, 0.8f, 0.66f, 0.82f, 0.84f, 0.86f, 2.15f, 2.65f, 1.0f, 0.5f, 1.18f, 0.36f, 1, false},
    {"classic sports car", rgb(20, 86, 56), 0.24f, 0.82f, 0.66f, 0.84f, 0.8f, 0.84f, 2.0f, 2.5f, 0.9f, 0.35f, 1.25f, 0.32f, 0, false},
    {"supercar", rgb(255, 200, 0), 0.18f, 0.74f, 0.5f, 0.68f, 0.86f, 0.88f, 1.35f, 1.95f, 1.6f, 0.65f, 1.12f, 0.42f, 2, false},
};

// Tail lights and diffuser per car (see CarStyle), so no two neighbours in the garage look alike
// from behind: the hatchback's tall corner lamps against the hot hatch's twin lamps and diffuser.
constexpr struct { int tailLights; bool diffuser; } kRears[world::kCarCount] = {
    {3, false}, {0, false}, {3, false}, {0, false}, {2, true}, {1, false}, {2, true}, {1, true}, {0, true},
    {1, true}, {2, true}, {2, false}, {1, true}, {1, true}, {3, false}, {2, true}, {0, false}, {1, true},
};

// Converts an assembly row into the builder's frame: the collider box gives both ends and the
// half-width, the wheels give the rest. Wheel entries hold x first and z second, in the order
// front right, rear right, rear left, front left, so a reordered table would shift the arches.
CarFrame frameOf(const world::CarRow& row) {
    CarFrame f;
    f.tail = row.boxCenter.z - row.boxSize.z * 0.5f;
    f.nose = row.boxCenter.z + row.boxSize.z * 0.5f;
    f.halfWidth = row.boxSize.x * 0.5f;
    const float fr = row.wheels[0][1], fl = row.wheels[3][1], rr = row.wheels[1][1], rl = row.wheels[2][1];
    f.frontAxle = (fr + fl) * 0.5f;
    f.rearAxle = (rr + rl) * 0.5f;
    // Half the stagger between the left and right wheel is added so that one opening fits both: z
    // values of 1.30 and 1.34 put the axle at 1.32 and give 0.38 + 0.02 = 0.40.
    f.frontArch = 0.38f + std::abs(fr - fl) * 0.5f;
    f.rearArch = 0.38f + std::abs(rr - rl) * 0.5f;
    // Starts high so that the loop can lower it to the smallest |x|.
    f.trackHalf = 10;
    for (auto& w : row.wheels) f.trackHalf = std::min(f.trackHalf, std::abs(w[0]));
    return f;
}

// Makes a new material on each call. buildCar() calls it once per car, so one car can be repainted
// without changing others of the same number.
MaterialPtr paintMaterial(Color c) {
    auto m = std::make_shared<Material>("arababoya", Shader::Lit, c);
    m->setColor("_SpecColor", Color::fromBytes(62, 62, 62, 128));
    m->setColor("_ReflectColor", Color{0.7f, 0.7f, 0.7f, 1});
    m->shininess = 0.85f;
    return m;
}

// What all copies of one car number have in common. The paint material is left out because it
// belongs to the single car.
struct Shared {
    CarMeshes meshes;
    MaterialPtr glass, trim, head, tail, shadow;
};

// Builds the meshes and materials of car n on first use and keeps them in a static array, so the
// returned reference stays valid as later cars are added. n indexes the tables directly and must
// lie in 1 to kCarCount.
const Shared& sharedFor(int n) {
    static std::array<Shared, world::kCarCount> cache;
    Shared& s = cache[n - 1];
    // A null paint mesh marks an entry that has not been built yet.
    if (!s.meshes.paint) {
        const world::CarRow& row = *world::carRow(n);
        // A copy, since kStyles is constant and the two rear fields come from kRears. Both tables
        // run in car order and must be kept in step.
        CarStyle style = kStyles[n - 1];
        style.tailLights = kRears[n - 1].tailLights;
        style.diffuser = kRears[n - 1].diffuser;
        // The negated offset cancels the one the assembly adds: with an offset of 0.3 in y, a
        // point at 0.72 is stored at 0.42 and ends up at 0.72 again.
        s.meshes = buildCarMeshes(style, frameOf(row), -row.bodyOffset);
        s.glass = std::make_shared<Material>("cam", Shader::Lit, rgb(34, 44, 58));
        s.glass->shininess = 1;
        // White, because the trim mesh carries its greys on its vertices. Glass and lamps are the
        // other way round: white vertices, with the colour in the material.
        s.trim = std::make_shared<Material>("detay", Shader::Lit, Color{1, 1, 1, 1});
        s.head = std::make_shared<Material>("far", Shader::Emissive, rgb(255, 246, 220));
        s.tail = std::make_shared<Material>("stop", Shader::Emissive, rgb(220, 24, 24));
        s.shadow = std::make_shared<Material>("golge", Shader::Transparent, Color{1, 1, 1, 1});
    }
    return s;
}

// The pointers come in by value and are moved on, so the caller's own copies stay in place. The
// object is returned for tags and renderer settings.
GameObject& part(Scene& scene, Transform& parent, const char* name, MeshPtr mesh, MaterialPtr mat) {
    GameObject& o = scene.create(name, &parent);
    o.addComponent<MeshFilter>().sharedMesh = std::move(mesh);
    auto& r = o.addComponent<MeshRenderer>();
    r.setSharedMaterial(std::move(mat));
    return o;
}

GameObject& buildCar(Scene& scene, int n) {
    const Shared& s = sharedFor(n);
    GameObject& root = scene.create("araba" + std::to_string(n));
    Transform& t = root.transform();
    GameObject& body = part(scene, t, "kaporta", s.meshes.paint, paintMaterial(kStyles[n - 1].paint));
    body.setTag("oyundakiarabalar");
    part(scene, t, "camlar", s.meshes.glass, s.glass);
    part(scene, t, "detay", s.meshes.trim, s.trim);
    part(scene, t, "farlar", s.meshes.headlights, s.head);
    part(scene, t, "arkafarlar", s.meshes.taillights, s.tail);
    // The blob stands in for a shadow, so it must not cast one. part() has just added the
    // renderer, so the lookup finds it.
    part(scene, t, "golge", s.meshes.shadow, s.shadow).getComponent<MeshRenderer>()->castShadows = false;
    return root;
}
}  // namespace

std::string carPrefabName(int n) { return "hazirarabalarprefabslar/araba" + std::to_string(n); }

// Takes any number: outside 1 to kCarCount it returns an empty text, not null.
const char* carKind(int n) { return n >= 1 && n <= world::kCarCount ? kStyles[n - 1].kind : ""; }

// Each prefab gets a function, not a finished car. It captures n by value because the loop
// variable moves on, and the meshes are built when a car of that number is first made.
void registerCars() {
    for (int n = 1; n <= world::kCarCount; ++n)
        Resources::registerPrefab(carPrefabName(n), [n](Scene& scene) -> GameObject& { return buildCar(scene, n); });
}

}  // namespace assets
