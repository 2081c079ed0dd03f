// The garage as the player sees it: a lit showroom (floor, back walls, light strips), a
// turntable, the eighteen car models of the run standing on it (one shown at a time) with their
// wheels, headlight flares and beams, and the camera on its pivot.
//
// Tags the garage components rely on: "ontakimlar" on the two front-wheel assemblies of every
// model, "farlar" on its two headlight flares, "lightbeam" on its two beams; only the shown
// model's are found, as hidden models' objects are inactive.
//
// Paint: each model's paint material lives as long as the engine (the process), so a colour
// given in the garage stays on the model across menu visits, as the menu never repaints models
// from the store.
#include <algorithm>
#include <cmath>

#include "assets/cars/cars.h"
#include "engine/render/render.h"
#include "engine/resources/resources.h"
#include "game/camera/kameratakipc.h"
#include "game/menu/UIManagerMenu.h"
#include "game/garage/clicksolsag.h"
#include "game/garage/menucamerac.h"
#include "game/world/menuarac180.h"
#include "game/world/surucuaracayarlama.h"
#include "scenes/menu_scene.h"
#include "scenes/menu_values.h"

namespace scenes {
using namespace engine;

namespace {
constexpr float kWheelRadius = 0.34f, kWheelWidth = 0.24f;

// The garage models' paint materials, one per car, kept for the engine's lifetime.
struct GaragePaints {
    std::array<MaterialPtr, 18> materials{};
};

MaterialPtr lit(const char* name, Color c, float shininess = 0.3f) {
    auto m = std::make_shared<Material>(name, Shader::Lit, c);
    m->shininess = shininess;
    return m;
}

GameObject& meshObject(Scene& scene, const std::string& name, Transform* parent, MeshPtr mesh, MaterialPtr mat,
                       Vec3 pos = {}) {
    GameObject& o = scene.create(name, parent);
    o.transform().setLocalPosition(pos);
    o.addComponent<MeshFilter>().sharedMesh = std::move(mesh);
    o.addComponent<MeshRenderer>().setSharedMaterial(std::move(mat));
    return o;
}

// A tyre with a five-spoke rim on its local -x face (outside of a left wheel).
MeshPtr garageWheel() {
    auto mesh = meshes::cylinder(kWheelRadius, kWheelWidth, 20, Color::fromBytes(24, 24, 28));
    auto rim = meshes::cylinder(kWheelRadius * 0.62f, 0.03f, 16, Color::fromBytes(170, 176, 186));
    meshes::append(*mesh, *rim, Mat4::trs({-kWheelWidth / 2, 0, 0}, Quat::identity(), Vec3::one()));
    for (int i = 0; i < 5; ++i) {
        auto spoke = meshes::box({0.02f, kWheelRadius * 0.55f, 0.05f}, Color::fromBytes(214, 218, 226));
        const Quat r = Quat::euler(static_cast<float>(i) * 72.0f, 0, 0);
        meshes::append(*mesh, *spoke, Mat4::trs({-kWheelWidth / 2 - 0.02f, 0, 0}, r, Vec3::one()) *
                                          Mat4::trs({0, kWheelRadius * 0.28f, 0}, Quat::identity(), Vec3::one()));
    }
    mesh->name = "garagewheel";
    return mesh;
}

// A cone of light along +z, drawn only while the headlights flash.
MeshPtr beamMesh() {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "lightbeam";
    const int seg = 12;
    const float len = 5.5f, r0 = 0.08f, r1 = 0.9f;
    const Color near{1, 0.96f, 0.8f, 0.35f}, far{1, 0.96f, 0.8f, 0};
    for (int i = 0; i <= seg; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / seg;
        mesh->positions.push_back({std::cos(a) * r0, std::sin(a) * r0, 0});
        mesh->colors.push_back(near);
        mesh->positions.push_back({std::cos(a) * r1, std::sin(a) * r1 * 0.5f, len});
        mesh->colors.push_back(far);
    }
    for (uint32_t i = 0; i < seg; ++i) {
        const uint32_t a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
        mesh->indices.insert(mesh->indices.end(), {a, c, b, b, c, d});
    }
    mesh->recalculateNormals();
    return mesh;
}

void buildRoom(Scene& scene) {
    GameObject& room = scene.create("garage");
    Transform* t = &room.transform();
    meshObject(scene, "floor", t, meshes::plane(60, 60, Color::fromBytes(46, 50, 62)), lit("floor", {1, 1, 1, 1}, 0.6f));
    const Color wall = Color::fromBytes(30, 34, 48);
    meshObject(scene, "wallback", t, meshes::box({40, 9, 0.4f}, wall), lit("wall", {1, 1, 1, 1}), {0, 4.5f, 11});
    meshObject(scene, "wallleft", t, meshes::box({0.4f, 9, 40}, wall), lit("wall", {1, 1, 1, 1}), {-13, 4.5f, 0});
    meshObject(scene, "wallright", t, meshes::box({0.4f, 9, 40}, wall), lit("wall", {1, 1, 1, 1}), {13, 4.5f, 0});
    meshObject(scene, "wallfront", t, meshes::box({40, 9, 0.4f}, wall), lit("wall", {1, 1, 1, 1}), {0, 4.5f, -14});
    // Light strips along the walls and an accent stripe behind the stage.
    auto strip = std::make_shared<Material>("lightstrip", Shader::Emissive, Color::fromBytes(235, 240, 255));
    for (float x : {-6.0f, 0.0f, 6.0f})
        meshObject(scene, "ceilinglight", t, meshes::box({0.5f, 0.08f, 14}, {1, 1, 1, 1}), strip, {x, 7.5f, 0});
    auto accent = std::make_shared<Material>("accentstripe", Shader::Emissive, Color::fromBytes(251, 165, 0));
    meshObject(scene, "accentstripe", t, meshes::box({26, 0.12f, 0.05f}, {1, 1, 1, 1}), accent, {0, 1.6f, 10.75f});
    for (float x : {-12.75f, 12.75f})
        meshObject(scene, "accentside", t, meshes::box({0.05f, 0.12f, 24}, {1, 1, 1, 1}), accent, {x, 1.6f, 0});

    // The turntable: a low disc with a bright rim.
    auto disc = meshes::cylinder(3.4f, 0.16f, 48, Color::fromBytes(70, 76, 92));
    GameObject& stage = meshObject(scene, "stage", t, disc, lit("stage", {1, 1, 1, 1}, 0.8f), {0, 0.0f, 0});
    stage.transform().setLocalEulerAngles({0, 0, 90});
    auto rim = meshes::cylinder(3.5f, 0.06f, 48, {1, 1, 1, 1});
    GameObject& ring = meshObject(scene, "stagerim", t, rim, accent, {0, 0.0f, 0});
    ring.transform().setLocalEulerAngles({0, 0, 90});

    RenderSettings& rs = RenderSettings::of(scene);
    rs.ambientLight = Color::fromBytes(120, 126, 150);
    rs.sunDirection = Vec3{-0.35f, -1, 0.45f};
    rs.sunColor = Color::fromBytes(255, 248, 236);
    rs.fog = false;
}

// Headlight places of a model: the two halves of its headlight mesh, on its front face.
std::array<Vec3, 2> headlightPlaces(GameObject& model) {
    std::array<Vec3, 2> at{Vec3{-0.6f, 0.6f, 2}, Vec3{0.6f, 0.6f, 2}};
    Transform* heads = model.transform().find("farlar");
    if (!heads) return at;
    auto* mf = heads->gameObject().getComponent<MeshFilter>();
    if (!mf || !mf->sharedMesh || mf->sharedMesh->positions.empty()) return at;
    const Vec3 lo = mf->sharedMesh->boundsMin(), hi = mf->sharedMesh->boundsMax();
    const float x = (hi.x - lo.x) * 0.36f, y = (lo.y + hi.y) * 0.5f, z = hi.z + 0.05f;
    const float cx = (lo.x + hi.x) * 0.5f;
    return {Vec3{cx - x, y, z}, Vec3{cx + x, y, z}};
}

void addLights(Scene& scene, GameObject& body, MeshPtr beam, MaterialPtr beamMat) {
    const auto places = headlightPlaces(body);
    for (int i = 0; i < 2; ++i) {
        GameObject& flare = scene.create(i ? "farsag" : "farsol", &body.transform());
        flare.setTag("farlar");
        flare.transform().setLocalPosition(places[i]);
        auto& f = flare.addComponent<LensFlare>();
        f.brightness = 0;
        f.color = Color::fromBytes(255, 246, 220);
        f.size = 1.4f;
        GameObject& b = meshObject(scene, i ? "isiksag" : "isiksol", &body.transform(), beam, beamMat, places[i]);
        b.setTag("lightbeam");
        auto* r = b.getComponent<MeshRenderer>();
        r->visible = false;
        r->castShadows = false;
    }
}

void addWheels(Scene& scene, GameObject& car, int n, MeshPtr wheel, MaterialPtr mat) {
    const world::CarRow& row = *world::carRow(n);
    // 0 front right, 1 rear right, 2 rear left, 3 front left.
    for (int w = 0; w < 4; ++w) {
        const Vec3 at{row.wheels[w][0], world::kWheelY, row.wheels[w][1]};
        const bool front = w == 0 || w == 3;
        GameObject& mount = scene.create(front ? "ontakim" + std::to_string(w) : "arkateker" + std::to_string(w),
                                         &car.transform());
        mount.transform().setLocalPosition(at);
        if (front) mount.setTag("ontakimlar");  // steered about its own y by the carousel
        GameObject& tyre = meshObject(scene, "lastik", &mount.transform(), wheel, mat);
        if (w < 2) tyre.transform().setLocalEulerAngles({0, 180, 0});  // right side: rim outward
    }
}

MaterialPtr paintFor(Scene& scene, int n, GameObject& body) {
    auto& paints = scene.engine().service<GaragePaints>();
    auto* r = body.getComponent<MeshRenderer>();
    if (!r) return nullptr;
    if (!paints.materials[n - 1]) paints.materials[n - 1] = r->sharedMaterial();
    r->setSharedMaterial(paints.materials[n - 1]);
    return paints.materials[n - 1];
}

void buildCars(Scene& scene, MenuRefs& refs) {
    GameObject& turntable = scene.create("arabalar");
    // The models face the camera's side of the room (-z); the pivot starts turned to a front
    // three-quarter view.
    turntable.transform().setLocalEulerAngles({0, 180, 0});
    turntable.addComponent<world::menuarac180>();  // the models stand at the world origin
    MeshPtr wheel = garageWheel();
    MaterialPtr wheelMat = lit("garagewheel", {1, 1, 1, 1}, 0.5f);
    MeshPtr beam = beamMesh();
    auto beamMat = std::make_shared<Material>("lightbeam", Shader::Transparent, Color{1, 1, 1, 1});
    for (int n = 1; n <= 18; ++n) {
        GameObject& car = scene.create("menuaraba" + std::to_string(n), &turntable.transform());
        car.transform().setLocalPosition({0, 0.08f, 0});  // on the turntable's top
        GameObject* body = Resources::instantiate(assets::carPrefabName(n), scene);
        if (body) {
            body->transform().setParent(&car.transform(), false);
            body->transform().setLocalPosition(world::carRow(n)->bodyOffset);
            if (Transform* paint = body->transform().find("kaporta"))
                refs.menu->arabarenkmaterials[n - 1] = paintFor(scene, n, paint->gameObject());
            addLights(scene, *body, beam, beamMat);
        }
        addWheels(scene, car, n, wheel, wheelMat);
        car.setActive(n == 1);
        refs.carousel->arabalar[n - 1] = &car;
    }
}

void buildCamera(Scene& scene, MenuRefs& refs) {
    GameObject& pivot = scene.create("kameratakip");
    pivot.transform().setLocalEulerAngles({0, menuvalues::kPivotStartYaw, 0});
    pivot.addComponent<camera::kameratakipc>().kameratakip = &pivot;
    refs.menu->kameratakip = &pivot;

    // pivot -> the sideways shift of an open sub-menu -> the target the camera follows.
    GameObject& shift = scene.create("kamerakaydir", &pivot.transform());
    auto& aside = shift.addComponent<Animator>();
    AnimState toSide, toCentre;
    toSide.duration = 0.45f;
    toSide.positionTo = menuvalues::kCameraAside;
    toCentre.duration = 0.45f;
    toCentre.positionTo = Vec3{};
    aside.states["kamerakaydirduzu"] = toSide;
    aside.states["kamerakaydirtersi"] = toCentre;
    refs.menu->kamerakaydir = &aside;

    GameObject& target = scene.create("kamerahedef", &shift.transform());
    target.transform().setLocalPosition(menuvalues::kTargetHome);
    auto& anim = target.addComponent<Animator>();
    AnimState away, back;
    away.duration = 0.8f;
    away.positionTo = menuvalues::kTargetTallCar;
    back.duration = 0.8f;
    back.positionTo = menuvalues::kTargetHome;
    anim.states["menukameraanimationduzu"] = away;
    anim.states["menukameraanimationtersi"] = back;
    refs.menu->menukameraanim = &anim;

    GameObject& cam = scene.create("Main Camera");
    cam.setTag("MainCamera");
    auto& c = cam.addComponent<Camera>();
    c.fieldOfView = menuvalues::kCameraFov;
    c.clearColor = Color::fromBytes(16, 18, 28);
    c.farClip = 120;
    auto& follow = cam.addComponent<garage::menucamerac>();
    follow.target = &target;
    follow.followVelocity = false;
    follow.distance = menuvalues::kCameraDistance;
    follow.height = menuvalues::kCameraHeight;
    follow.targetHeightRatio = menuvalues::kCameraLookRatio;
    follow.rotationDamping = menuvalues::kCameraRotationDamping;
    follow.heightDamping = menuvalues::kCameraHeightDamping;
    // Start where the camera would settle, so the first frame already frames the car.
    const float yaw = menuvalues::kPivotStartYaw;
    const Vec3 home = menuvalues::kTargetHome;
    cam.transform().setPosition(home - Quat::euler(0, yaw, 0) * Vec3::forward() * follow.distance +
                                Vec3{0, follow.height, 0});
    cam.transform().setRotation(Quat::euler(0, yaw, 0));
    refs.followCamera = &follow;
}
}  // namespace

void buildMenuGarage(Scene& scene, MenuRefs& refs) {
    buildRoom(scene);
    buildCars(scene, refs);
    buildCamera(scene, refs);
}

}  // namespace scenes
