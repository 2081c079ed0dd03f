/*
 * Builds traffic vehicles out of boxes, raked prisms and cylinders, with x across, y up from the
 * road and +z towards the front. A table gives each kind its main dimensions; a builder for its
 * body style adds the painted shell and trim, and common steps then place wheels, bumpers, lamps
 * and a ground shadow from the same numbers. The finished meshes are cached per kind and shared by
 * its vehicles, so what differs from car to car has to live in materials and scene objects. The
 * public build call hangs those meshes under a car object as children and hands back its four
 * switchable lights, all off at first.
 */
#include "assets/traffic/traffic_models.h"

#include <map>
#include <memory>
#include <string>

namespace assets {
using namespace engine;

namespace {

const Color kGlass = Color::fromBytes(34, 44, 58);
const Color kTyre = Color::fromBytes(24, 24, 26);
const Color kHub = Color::fromBytes(196, 200, 206);
const Color kBumper = Color::fromBytes(52, 54, 58);
const Color kGrille = Color::fromBytes(30, 32, 36);
const Color kChassis = Color::fromBytes(40, 40, 44);
const Color kCargo = Color::fromBytes(232, 234, 236);
const Color kHeadLamp = Color::fromBytes(255, 246, 214);
const Color kTailLamp = Color::fromBytes(150, 18, 18);
const Color kBrakeLamp = Color::fromBytes(255, 30, 24);
const Color kIndicator = Color::fromBytes(255, 150, 10);

// Everything a kind's builder decides; the shared parts (wheels, lamps, bumpers, lights) are
// placed from these numbers. Heights are above the road.
struct Shape {
    float width, height, length;
    float wheelRadius;
    std::vector<float> axles;  // z of each axle
    float lampY;               // centre height of head and tail lamps
    float bumperTop;
};

// Adds a flat four-cornered face whose normal points away from `inside`, so callers may list the
// corners in either direction round the edge. Each face gets four vertices of its own, which keeps
// the edges between faces sharp.
void addQuad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color col, Vec3 inside) {
    Vec3 n = cross(b - a, c - a).normalized();
    // If the normal points towards `inside`, swapping b and d reverses the winding (a, b, c, d
    // becomes a, d, c, b). The normal must be negated along with it, or lighting and facing would
    // disagree.
    if (dot(n, (a + c) * 0.5f - inside) < 0) {
        std::swap(b, d);
        n = -n;
    }
    uint32_t base = static_cast<uint32_t>(m.positions.size());
    for (Vec3 p : {a, b, c, d}) {
        m.positions.push_back(p);
        m.normals.push_back(n);
        m.colors.push_back(col);
    }
    // Two triangles sharing the a-c diagonal; `base` was taken before the push, so faces can be
    // added to a mesh that already holds others.
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A solid whose bottom face (at y0, z from zb0 to zb1, half width hb) and top face (at y1,
// z from zt0 to zt1, half width ht) are rectangles: raked windscreens, bonnets, cabins.
void addPrism(Mesh& m, float y0, float zb0, float zb1, float hb, float y1, float zt0, float zt1, float ht,
              Color col, float x = 0) {
    // b and t list their corners in the same order round the ring, so side i joins edge i of the
    // bottom to edge i of the top and (i + 1) % 4 closes the ring. Those two edges are parallel,
    // so the side stays flat however the top is shifted or narrowed, and one normal is enough.
    Vec3 b[4] = {{x - hb, y0, zb0}, {x + hb, y0, zb0}, {x + hb, y0, zb1}, {x - hb, y0, zb1}};
    Vec3 t[4] = {{x - ht, y1, zt0}, {x + ht, y1, zt0}, {x + ht, y1, zt1}, {x - ht, y1, zt1}};
    Vec3 inside{x, (y0 + y1) * 0.5f, (zb0 + zb1 + zt0 + zt1) * 0.25f};
    addQuad(m, b[0], b[1], b[2], b[3], col, inside);
    addQuad(m, t[0], t[1], t[2], t[3], col, inside);
    for (int i = 0; i < 4; ++i) addQuad(m, b[i], b[(i + 1) % 4], t[(i + 1) % 4], t[i], col, inside);
}

// lo must hold the smaller value on each axis, because hi - lo is handed on as the box's size.
void addBox(Mesh& m, Vec3 lo, Vec3 hi, Color col) {
    meshes::append(m, *meshes::box(hi - lo, col, (lo + hi) * 0.5f), Mat4{});
}

MeshPtr newMesh(const std::string& name) {
    auto m = std::make_shared<Mesh>();
    m->name = name;
    return m;
}

// Wheels are baked into the trim mesh, so they share its material and cannot turn separately. Each
// centre sits one wheel radius above the road, which puts the bottom of the tyre at y = 0.
void addWheels(Mesh& trim, const Shape& s) {
    auto tyre = meshes::cylinder(s.wheelRadius, 0.26f, 16, kTyre);
    auto hub = meshes::cylinder(s.wheelRadius * 0.55f, 0.28f, 10, kHub);
    float x = s.width / 2 - 0.16f;
    for (float z : s.axles)
        for (float side : {-1.0f, 1.0f}) {
            Vec3 c{side * x, s.wheelRadius, z};
            meshes::append(trim, *tyre, Mat4::trs(c, Quat{}, Vec3::one()));
            // The hub is 0.02 longer than the tyre and moved out by 0.01, so it stands 0.02 proud
            // on the outside and ends level with the tyre on the inside.
            meshes::append(trim, *hub, Mat4::trs(c + Vec3{side * 0.01f, 0, 0}, Quat{}, Vec3::one()));
        }
}

// Bumpers end exactly at half the length. A car's body stops 0.08 short of that (see buildCar), so
// its bumpers stick out; each is 0.26 tall, for a saloon from 0.22 to 0.48.
void addBumpers(Mesh& trim, const Shape& s) {
    float hw = s.width / 2 - 0.02f, hl = s.length / 2;
    addBox(trim, {-hw, s.bumperTop - 0.26f, hl - 0.14f}, {hw, s.bumperTop, hl}, kBumper);
    addBox(trim, {-hw, s.bumperTop - 0.26f, -hl}, {hw, s.bumperTop, -hl + 0.14f}, kBumper);
}

// Head lamps, tail lamps and a grille on the lamp mesh and trim.
void addLamps(Mesh& lamps, Mesh& trim, const Shape& s) {
    float hl = s.length / 2, x = s.width / 2 - 0.3f;
    for (float side : {-1.0f, 1.0f}) {
        addBox(lamps, {side * x - 0.17f, s.lampY - 0.07f, hl - 0.02f}, {side * x + 0.17f, s.lampY + 0.07f, hl + 0.02f},
               kHeadLamp);
        addBox(lamps, {side * x - 0.16f, s.lampY - 0.08f, -hl - 0.02f}, {side * x + 0.16f, s.lampY + 0.08f, -hl + 0.02f},
               kTailLamp);
    }
    // The grille fills the space between the head lamps: with a width of 1.80, x is 0.6, the lamps
    // start at 0.43 and the grille ends at 0.38. Its front is 0.005 behind theirs.
    addBox(trim, {-x + 0.22f, s.lampY - 0.09f, hl - 0.03f}, {x - 0.22f, s.lampY + 0.06f, hl + 0.015f}, kGrille);
}

void addShadow(Mesh& shadow, const Shape& s) {
    auto p = meshes::plane(s.width + 0.3f, s.length + 0.4f, Color{0, 0, 0, 0.38f});
    // Raised 0.02 so that it does not flicker against the road surface. The darkness comes from
    // the plane's vertex alpha, 0.38, as the shadow material itself is opaque white.
    meshes::append(shadow, *p, Mat4::trs({0, 0.02f, 0}, Quat{}, Vec3::one()));
}

// Saloon, hatchback and estate: a lower body with a slightly lower bonnet edge, a glass
// cabin raked front and rear, a painted roof and mirrors.
struct CarProfile {
    float belt;                  // top of the lower body
    float cabRear, cabFront;     // cabin foot along z
    float roofRear, roofFront;   // roof along z
};

// The painted parts use the default Color{} and take their paint from the material, which lets one
// body mesh serve every paint. Glass goes into the trim mesh with its own vertex colour.
void buildCar(const Shape& s, const CarProfile& p, Mesh& body, Mesh& trim) {
    float hw = s.width / 2, hl = s.length / 2 - 0.08f, floor = s.wheelRadius * 0.6f;
    addPrism(body, floor, -hl, hl, hw, p.belt, -hl + 0.08f, hl - 0.25f, hw - 0.02f, Color{});
    float roofY = s.height - 0.06f;
    // The glass narrows to the half width and z range of the roof slab above it, so the two meet
    // edge to edge; for a saloon the glass stops at 1.39 and the roof fills the last 0.06 up to
    // 1.45.
    addPrism(trim, p.belt, p.cabRear, p.cabFront, hw - 0.08f, roofY, p.roofRear, p.roofFront, hw - 0.2f, kGlass);
    addBox(body, {-(hw - 0.2f), roofY, p.roofRear}, {hw - 0.2f, s.height, p.roofFront}, Color{});
    for (float side : {-1.0f, 1.0f})
        addBox(body, {side * hw - 0.09f, p.belt, p.cabFront - 0.22f}, {side * hw + 0.09f, p.belt + 0.12f, p.cabFront - 0.08f},
               Color{});
}

void buildVan(const Shape& s, Mesh& body, Mesh& trim) {
    float hw = s.width / 2, hl = s.length / 2, floor = 0.3f, belt = 1.05f;
    addPrism(body, floor, -hl, hl - 0.05f, hw, belt, -hl, hl - 0.2f, hw - 0.02f, Color{});
    // Cargo part painted, cab part glazed, a painted roof over both.
    float cabRear = 0.6f, windBase = hl - 0.7f, windTop = hl - 1.35f, roofY = s.height - 0.1f;
    addBox(body, {-hw + 0.02f, belt, -hl}, {hw - 0.02f, roofY, cabRear}, Color{});
    addPrism(trim, belt, cabRear, windBase, hw - 0.04f, roofY, cabRear, windTop, hw - 0.08f, kGlass);
    // The roof runs 0.02 past the top of the windscreen to cover the joint. With a length of 5.20
    // the screen leans back from z = 1.9 at the belt to 1.25 at the roof.
    addBox(body, {-hw + 0.02f, roofY, -hl}, {hw - 0.02f, s.height, windTop + 0.02f}, Color{});
}

// The cab and chassis have fixed heights and only the cargo box follows s.height. The box starts
// 0.15 behind the cab, so with a length of 9.60 the cab's back is at z = 2.9 and the box ends at
// 2.75.
void buildLorry(const Shape& s, Mesh& body, Mesh& trim) {
    float hw = s.width / 2, hl = s.length / 2;
    float cabRear = hl - 1.9f;
    addBox(trim, {-hw + 0.3f, 0.55f, -hl}, {hw - 0.3f, 1.0f, hl - 0.1f}, kChassis);
    addBox(body, {-hw, 0.65f, cabRear}, {hw, 1.7f, hl - 0.05f}, Color{});
    addPrism(trim, 1.7f, cabRear + 0.05f, hl - 0.1f, hw - 0.04f, 2.65f, cabRear + 0.05f, hl - 0.35f, hw - 0.08f, kGlass);
    addBox(body, {-hw + 0.06f, 2.65f, cabRear + 0.05f}, {hw - 0.06f, 2.95f, hl - 0.35f}, Color{});
    addBox(trim, {-hw, 1.0f, -hl}, {hw, s.height, cabRear - 0.15f}, kCargo);
    // This bar passes right through the cargo box; only the 0.01 it extends beyond each side is
    // visible.
    addBox(trim, {-hw - 0.01f, 1.1f, -hl + 0.2f}, {hw + 0.01f, 1.35f, cabRear - 0.35f}, kBumper);  // side guard
}

void buildBus(const Shape& s, Mesh& body, Mesh& trim) {
    float hw = s.width / 2, hl = s.length / 2;
    addPrism(body, 0.35f, -hl, hl, hw, s.height, -hl + 0.05f, hl - 0.15f, hw - 0.05f, Color{});
    // One box through the whole body makes the windows of both sides, showing where it stands out
    // past the walls.
    addBox(trim, {-hw - 0.015f, 1.55f, -hl + 0.45f}, {hw + 0.015f, 2.7f, hl - 0.9f}, kGlass);   // side windows
    addBox(trim, {-hw + 0.15f, 1.1f, hl - 0.05f}, {hw - 0.15f, 2.8f, hl + 0.01f}, kGlass);      // windscreen
    addBox(trim, {-hw + 0.25f, 1.8f, -hl - 0.01f}, {hw - 0.25f, 2.6f, -hl + 0.05f}, kGlass);    // rear window
    // Only the +x side has a door. It overlaps the window band, so its face is set 0.005 further
    // out to keep the two surfaces from coinciding.
    addBox(trim, {hw - 0.01f, 0.45f, hl - 1.9f}, {hw + 0.02f, 2.7f, hl - 0.95f}, kGlass);       // front door
    addBox(trim, {-hw - 0.01f, 0.35f, -hl}, {hw + 0.01f, 0.6f, hl}, kChassis);                   // skirt
}

// Values follow the field order of Shape, and axles are measured from the vehicle's middle, front
// first. A new kind needs a case here and in buildKind: here an unlisted value falls back to the
// saloon's numbers, while there it would get no body.
Shape shapeOf(VehicleKind kind) {
    switch (kind) {
    case VehicleKind::Saloon: return {1.80f, 1.45f, 4.60f, 0.33f, {1.38f, -1.35f}, 0.66f, 0.48f};
    case VehicleKind::Hatchback: return {1.74f, 1.48f, 3.95f, 0.31f, {1.25f, -1.22f}, 0.68f, 0.47f};
    case VehicleKind::Estate: return {1.82f, 1.50f, 4.80f, 0.33f, {1.45f, -1.40f}, 0.68f, 0.48f};
    case VehicleKind::Van: return {1.96f, 2.30f, 5.20f, 0.35f, {1.75f, -1.60f}, 0.78f, 0.55f};
    case VehicleKind::Lorry: return {2.50f, 3.50f, 9.60f, 0.50f, {3.70f, -2.40f, -3.65f}, 0.95f, 0.85f};
    case VehicleKind::Bus: return {2.50f, 3.15f, 11.80f, 0.50f, {3.60f, -3.30f}, 0.85f, 0.75f};
    }
    return {1.80f, 1.45f, 4.60f, 0.33f, {1.38f, -1.35f}, 0.66f, 0.48f};
}

struct KindMeshes {
    MeshPtr body, trim, lamps, shadow;
    // Order matters: brake light at -x, brake light at +x, indicator at -x, indicator at +x.
    // buildTrafficVehicle picks names and materials by these indices.
    std::array<MeshPtr, 4> lights;
};

std::array<MeshPtr, 4> buildLights(const Shape& s) {
    std::array<MeshPtr, 4> out;
    float hl = s.length / 2, x = s.width / 2 - 0.3f;
    for (int i = 0; i < 2; ++i) {
        float side = i == 0 ? -1.0f : 1.0f;
        out[i] = newMesh("brakelight");
        // Slightly larger than the tail lamp and 0.02 further back, so when switched on it covers
        // the lamp instead of sharing its rear face.
        addBox(*out[i], {side * x - 0.18f, s.lampY - 0.09f, -hl - 0.04f}, {side * x + 0.18f, s.lampY + 0.09f, -hl + 0.01f},
               kBrakeLamp);
        // Tall vehicles carry a second pair higher on the rear face.
        if (s.height > 2)
            addBox(*out[i], {side * x - 0.14f, s.lampY + 0.22f, -hl - 0.04f}, {side * x + 0.14f, s.lampY + 0.34f, -hl + 0.01f},
                   kBrakeLamp);
    }
    for (int i = 0; i < 2; ++i) {
        float side = i == 0 ? -1.0f : 1.0f, ix = side * (s.width / 2 - 0.07f);
        out[2 + i] = newMesh("indicator");
        // Front, rear and side boxes go into one mesh, so a single switch flashes the whole side.
        // Each outer edge reaches 0.01 past the bodywork's nominal width, which makes the light
        // visible from the side too.
        addBox(*out[2 + i], {ix - 0.08f, s.lampY - 0.06f, hl - 0.15f}, {ix + 0.08f, s.lampY + 0.06f, hl + 0.03f}, kIndicator);
        addBox(*out[2 + i], {ix - 0.08f, s.lampY - 0.06f, -hl - 0.03f}, {ix + 0.08f, s.lampY + 0.06f, -hl + 0.15f}, kIndicator);
        addBox(*out[2 + i], {side * (s.width / 2) - 0.02f, s.lampY + 0.1f, hl - s.length * 0.28f},
               {side * (s.width / 2) + 0.02f, s.lampY + 0.18f, hl - s.length * 0.28f + 0.2f}, kIndicator);  // side repeater
    }
    return out;
}

// Drops spare capacity and leaves the contents alone. Call it after the last append, since adding
// more would make the arrays grow again.
void fitToSize(Mesh& m) {
    m.positions.shrink_to_fit();
    m.normals.shrink_to_fit();
    m.colors.shrink_to_fit();
    m.uvs.shrink_to_fit();
    m.indices.shrink_to_fit();
}

KindMeshes buildKind(VehicleKind kind) {
    Shape s = shapeOf(kind);
    KindMeshes k{newMesh("trafficbody"), newMesh("traffictrim"), newMesh("trafficlamps"), newMesh("trafficshadow"), {}};
    switch (kind) {
    // The profile reads belt, cabin foot rear and front, roof rear and front. The rear glass
    // slopes over 0.45 on the saloon, 0.20 on the hatchback and 0.06 on the estate, which is what
    // tells their outlines apart.
    case VehicleKind::Saloon: buildCar(s, {0.86f, -1.45f, 0.95f, -1.0f, 0.25f}, *k.body, *k.trim); break;
    case VehicleKind::Hatchback: buildCar(s, {0.84f, -1.82f, 0.72f, -1.62f, 0.05f}, *k.body, *k.trim); break;
    case VehicleKind::Estate: buildCar(s, {0.86f, -2.28f, 1.02f, -2.22f, 0.35f}, *k.body, *k.trim); break;
    case VehicleKind::Van: buildVan(s, *k.body, *k.trim); break;
    case VehicleKind::Lorry: buildLorry(s, *k.body, *k.trim); break;
    case VehicleKind::Bus: buildBus(s, *k.body, *k.trim); break;
    }
    addWheels(*k.trim, s);
    addBumpers(*k.trim, s);
    addLamps(*k.lamps, *k.trim, s);
    addShadow(*k.shadow, s);
    k.lights = buildLights(s);
    // Built by appending parts, so the arrays grew by doubling; they are kept for the whole run.
    for (Mesh* m : {k.body.get(), k.trim.get(), k.lamps.get(), k.shadow.get()}) fitToSize(*m);
    for (const MeshPtr& m : k.lights)
        if (m) fitToSize(*m);
    return k;
}

// Built once per kind; the meshes are never edited afterwards.
const KindMeshes& meshesOf(VehicleKind kind) {
    static std::map<VehicleKind, KindMeshes> cache;
    auto it = cache.find(kind);
    // The first request for a kind pays for building it. std::map keeps its entries in place when
    // others are added, so returned references stay valid.
    if (it == cache.end()) it = cache.emplace(kind, buildKind(kind)).first;
    return it->second;
}

// The lamp meshes carry their colours per vertex; `glow` is added on top (black: none).
MaterialPtr emissive(const char* name, Color glow) {
    auto m = std::make_shared<Material>(name, Shader::Emissive, Color{1, 1, 1, 1});
    m->setColor("_EmissionColor", glow);
    return m;
}

GameObject& addPart(Scene& scene, GameObject& car, const char* name, MeshPtr mesh, MaterialPtr material,
                    float groundY, bool shadows = true) {
    GameObject& part = scene.create(name, &car.transform());
    // Mesh heights start at the road, so groundY is the road's height in the car's own space: a
    // car whose origin is 0.5 above the road needs -0.5.
    part.transform().setLocalPosition({0, groundY, 0});
    part.addComponent<MeshFilter>().sharedMesh = std::move(mesh);
    auto& r = part.addComponent<MeshRenderer>();
    r.setSharedMaterial(std::move(material));
    r.castShadows = shadows;
    return part;
}

}  // namespace

// Gives the nominal size without building any mesh. Small parts go beyond it: a car's mirrors
// reach 0.09 past each side and brake lights 0.04 past the rear.
VehicleSize vehicleSize(VehicleKind kind) {
    Shape s = shapeOf(kind);
    return {s.width, s.height, s.length};
}

VehicleLights buildTrafficVehicle(Scene& scene, GameObject& car, VehicleKind kind, Color paint, float groundY) {
    // These materials are shared by every vehicle, so changing one changes them all. The paint
    // material below is created per call, which gives each car a colour of its own.
    static const MaterialPtr trim = std::make_shared<Material>("traffictrim", Shader::Lit, Color{1, 1, 1, 1});
    static const MaterialPtr lamps = emissive("trafficlamps", Color{0, 0, 0, 1});
    static const MaterialPtr brake = emissive("trafficbrakelight", Color{0.3f, 0.02f, 0.0f, 1});
    static const MaterialPtr indicator = emissive("trafficindicator", Color{0.3f, 0.15f, 0.0f, 1});
    static const MaterialPtr shadow = [] {
        auto m = std::make_shared<Material>("trafficshadow", Shader::Transparent, Color{1, 1, 1, 1});
        m->renderQueue = 2450;
        return m;
    }();
    const KindMeshes& k = meshesOf(kind);
    auto body = std::make_shared<Material>("trafficpaint", Shader::Lit, paint);
    body->shininess = 0.7f;
    body->setColor("_SpecColor", Color{0.6f, 0.6f, 0.6f, 1});
    addPart(scene, car, "govde", k.body, body, groundY);
    addPart(scene, car, "donanim", k.trim, trim, groundY);
    addPart(scene, car, "farlar", k.lamps, lamps, groundY, false);
    addPart(scene, car, "golge", k.shadow, shadow, groundY, false);
    const char* names[4] = {"stoplambasol", "stoplambasag", "sinyalsol", "sinyalsag"};
    VehicleLights out{};
    for (int i = 0; i < 4; ++i) {
        GameObject& light = addPart(scene, car, names[i], k.lights[i], i < 2 ? brake : indicator, groundY, false);
        // Lights start inactive; the caller switches them through the returned pointers, which do
        // not own the objects and must not be used once those are destroyed.
        light.setActive(false);
        out[i] = &light;
    }
    return out;
}

}  // namespace assets
