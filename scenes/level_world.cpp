// The world of a level: the twenty recycled road segments with their colliders and barriers
// ("yanduvar"), the verge, a start apron behind the first segment, the sky and fog look, and
// the level's scenery. Road values below are set once here.
#include <string>

#include "assets/scenery/atlas.h"
#include "assets/scenery/mesh_builder.h"
#include "assets/scenery/props.h"
#include "assets/scenery/road.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "game/world/AtlasMagickHelper.h"
#include "game/world/AtlasMagickMerge.h"
#include "game/world/agacrenderquene.h"
#include "game/world/arachareket.h"
#include "game/world/bolumayarlama.h"
#include "game/world/ruzgartirbunleri.h"
#include "game/world/teslagameplayrotate.h"
#include "game/world/tirvekamyon180.h"
#include "game/world/yeldegirmenleri.h"
#include "game/world/surucuaracayarlama.h"
#include "game/world/yololusturma.h"
#include "scenes/level_looks.h"
#include "scenes/level_scene.h"

namespace scenes {
using namespace engine;
using world::yololusturma;

namespace {
// Segment frame: pivot at x = 200; the carriageway is centred on the lanes (kLaneX).
constexpr float kSegX = yololusturma::kSegmentX;
constexpr float kLaneWidth = 3.25f;
constexpr float kRoadCentre = (kLaneX.front() + kLaneX.back()) * 0.5f;   // 297.875
constexpr float kEdgeLeft = kLaneX.front() - kLaneWidth * 0.5f;          // 291.375
constexpr float kEdgeRight = kLaneX.back() + kLaneWidth * 0.5f;          // 304.375
constexpr float kWallLeft = 290.5f, kWallRight = 305.25f;                // barrier centres
// The barrier's collider rises above the low rail drawn for it, so the run's near-miss rays,
// cast sideways 2 m above the car's pivot, meet a barrier the car hugs.
constexpr float kWallWidth = 0.5f, kRailHeight = 1.0f, kWallHeight = 3.0f;
// A segment covers local z from -10 to 206 around its pivot, so the car starting at z = 0 stands
// on road and a segment leaves view 30 m before it is moved.
constexpr float kSegZ0 = -10;
constexpr float kApronLength = 400;  // fixed road behind the first segment

assets::RoadLayout roadLayout(const LevelLook& look, float length) {
    assets::RoadLayout l;
    l.z0 = kSegZ0;
    l.z1 = kSegZ0 + length;
    l.edgeLeft = kEdgeLeft - kSegX;
    l.edgeRight = kEdgeRight - kSegX;
    for (int i = 0; i + 1 < static_cast<int>(kLaneX.size()); ++i)
        l.laneLines.push_back((kLaneX[i] + kLaneX[i + 1]) * 0.5f - kSegX);
    l.wallLeft = kWallLeft - kSegX;
    l.wallRight = kWallRight - kSegX;
    l.wallWidth = kWallWidth;
    l.wallHeight = kRailHeight;
    l.oncoming = look.karsiseritvarmi;
    return l;
}

assets::RoadColours roadColours(const LevelLook& look) {
    return {Color::fromBytes(52, 54, 60), Color::fromBytes(236, 236, 230), look.shoulder,
            Color::fromBytes(168, 168, 164), Color::fromBytes(214, 64, 52), look.ground, look.groundFar};
}

// Road surface and the two barriers as static colliders under a segment (local frame).
void addRoadColliders(Scene& scene, GameObject& seg, float z0, float length) {
    GameObject& surface = scene.create("yolzemin", &seg.transform());
    auto& box = surface.addComponent<BoxCollider>();
    const float left = kWallLeft - kWallWidth * 0.5f, right = kWallRight + kWallWidth * 0.5f;
    box.setCenter({(left + right) * 0.5f - kSegX, kRoadY - 0.5f, z0 + length * 0.5f});
    box.setSize({right - left, 1, length});
    for (float x : {kWallLeft, kWallRight}) {
        GameObject& wall = scene.create("yanduvar", &seg.transform());
        wall.transform().setLocalPosition({x - kSegX, kRoadY + kWallHeight * 0.5f, z0 + length * 0.5f});
        wall.addComponent<BoxCollider>().setSize({kWallWidth, kWallHeight, length});
    }
}

void addRenderer(GameObject& obj, MeshPtr mesh, MaterialPtr mat) {
    obj.addComponent<MeshFilter>().sharedMesh = std::move(mesh);
    obj.addComponent<MeshRenderer>().setSharedMaterial(std::move(mat));
}
}  // namespace

void buildLevelScenery(Scene& scene, const LevelLook& look, const std::array<GameObject*, 20>& segments,
                       GameObject& apron);

void buildLevelWorld(Scene& scene, LevelRefs& refs) {
    const LevelLook& look = levelLook(refs.buildIndex);
    scene.create("bolumayarlama").addComponent<world::bolumayarlama>();
    RenderSettings& rs = RenderSettings::of(scene);
    rs.sunDirection = look.sunDirection;
    rs.sunColor = look.sunColor;

    auto roadMat = std::make_shared<Material>("yol", Shader::Lit, Color{1, 1, 1, 1});
    roadMat->shininess = 0.1f;
    const float segLen = static_cast<float>(yololusturma::kSegmentLength);
    MeshPtr roadMesh = assets::roadSegmentMesh(roadLayout(look, segLen), roadColours(look));

    GameObject& keeper = scene.create("yololusturma");
    auto& yol = keeper.addComponent<yololusturma>();
    for (int j = 0; j < yololusturma::kSegmentCount; ++j) {
        GameObject& seg = scene.create("yol" + std::to_string(j));
        seg.transform().setLocalPosition({kSegX, 0, segLen * static_cast<float>(j)});
        addRenderer(scene.create("yolmodel", &seg.transform()), roadMesh, roadMat);
        addRoadColliders(scene, seg, kSegZ0, segLen);
        yol.yollar[j] = &seg;
    }

    // The road the car starts with its back to: fixed, never recycled.
    GameObject& apron = scene.create("yolbaslangic");
    apron.transform().setLocalPosition({kSegX, 0, kSegZ0 - kApronLength - kSegZ0});
    addRenderer(scene.create("yolmodel", &apron.transform()),
                assets::roadSegmentMesh(roadLayout(look, kApronLength), roadColours(look)), roadMat);
    addRoadColliders(scene, apron, kSegZ0, kApronLength);

    buildLevelScenery(scene, look, yol.yollar, apron);
}

// The car assembly on the generic car of level_player.cpp, wired by its object names.
void assemblePlayerCar(Scene& scene, LevelRefs& refs) {
    GameObject* car = refs.playerCar;
    if (auto* keeper = scene.findComponent<yololusturma>()) keeper->araba = car;
    if (!car) return;
    auto find = [&](const std::string& path) -> GameObject* {
        Transform* t = car->transform().find(path);
        return t ? &t->gameObject() : nullptr;
    };
    auto& a = car->addComponent<world::surucuaracayarlama>();
    for (int w = 0; w < 4; ++w) a.lastikler[size_t(w)] = find("lastik" + std::to_string(w));
    a.arabatemelobject = car;
    const std::string mount = "carbodyyekseni/carbodysagasola/carbodyonearkaya/govde";
    a.parentobject = find(mount);
    for (int k = 0; k < 6; ++k) a.digerobjeler[size_t(k)] = find(mount + "/digerobje" + std::to_string(k));
    a.enginesoundobject = find("enginesound");
}

// ---------------------------------------------------------------- scenery
// Each segment carries its own scenery, so it recycles with the road: a static-scenery merge
// object ("sahne", atlas material) and a tree merge object ("agaclar", the tree material), each
// holding its pieces in one container that the merge replaces in the first frame. Rotating parts
// stay separate objects. Placement is seeded per level and segment, never from the game's random.
namespace {
constexpr float kRightNear = kWallRight + 3 - kSegX;   // first free x right of the road (local)
constexpr float kLeftNear = kWallLeft - 3 - kSegX;     // ... left of it
constexpr float kOncomingWidth = (kWallRight - kWallLeft) + 3 + kWallWidth;

struct Seeded {
    uint32_t s;
    explicit Seeded(uint32_t seed) : s(seed * 2654435761u + 12345u) {}
    float next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return static_cast<float>(s & 0xffffff) / static_cast<float>(0xffffff);
    }
    float range(float a, float b) { return a + (b - a) * next(); }
};

struct Kit {
    Scene& scene;
    const LevelLook& look;
    assets::PaletteAtlas atlas;
    MaterialPtr atlasMat, treeMat;
    std::vector<MeshPtr> trees, props;
};

struct Holder {
    GameObject* container;
    MaterialPtr mat;
};

Holder mergeObject(Kit& k, GameObject& seg, const char* name, MaterialPtr mat) {
    GameObject& m = k.scene.create(name, &seg.transform());
    m.addComponent<MeshRenderer>();
    m.addComponent<MeshCollider>();
    auto& merge = m.addComponent<world::AtlasMagickMerge>();
    merge.mat = mat;
    merge.runInEditor = true;  // merges in the first frame, after the atlas helpers' start
    return {&k.scene.create("parcalar", &m.transform()), mat};
}

void piece(Kit& k, Holder& h, const MeshPtr& mesh, Vec3 at, float yaw = 0, float scale = 1) {
    GameObject& o = k.scene.create(mesh->name, &h.container->transform());
    o.transform().setLocalPosition(at);
    o.transform().setLocalRotation(Quat::euler(0, yaw, 0));
    o.transform().setLocalScale({scale, scale, scale});
    o.addComponent<MeshFilter>().sharedMesh = mesh;
    o.addComponent<MeshRenderer>().setSharedMaterial(std::make_shared<Material>(mesh->name));
    auto& helper = o.addComponent<world::AtlasMagickHelper>();
    helper.origMesh = mesh;
    helper.uvs = k.atlas.uvsFor(*mesh);
    helper.uvMaterial = h.mat;
    helper.makestatic = true;
}

// Left side begins beyond the oncoming carriageway where the level has one.
float leftNear(const LevelLook& look) { return kLeftNear - (look.karsiseritvarmi ? kOncomingWidth : 0); }
float sideX(Seeded& r, const LevelLook& look, float nearM, float farM) {
    return r.next() < 0.5f ? leftNear(look) - r.range(nearM, farM) : kRightNear + r.range(nearM, farM);
}

void hills(Kit& k, Holder& h, Seeded& r, int n, bool snow) {
    for (int i = 0; i < n; ++i) {
        float rad = r.range(25, 55), x = sideX(r, k.look, 70 + rad * 0.5f, 130);
        piece(k, h, assets::hill(i % 2 ? k.look.hill : k.look.groundFar, rad, r.range(14, snow ? 55 : 32), snow),
              {x, 0, r.range(0, 216)}, r.range(0, 360));
    }
}

void treesAlong(Kit& k, Holder& h, Seeded& r, int n, float nearM, float farM) {
    for (int i = 0; i < n; ++i)
        piece(k, h, k.trees[size_t(i) % k.trees.size()], {sideX(r, k.look, nearM, farM), 0, r.range(-8, 204)},
              r.range(0, 360), r.range(0.8f, 1.3f));
}

void rotorParts(Kit& k, GameObject& seg, const MeshPtr& mesh, const std::vector<Vec3>& hubs, bool sails) {
    if (hubs.empty()) return;
    GameObject& holder = k.scene.create(sails ? "yeldegirmenleri" : "ruzgartirbunleri", &seg.transform());
    std::vector<GameObject*> parts;
    auto mat = std::make_shared<Material>(mesh->name, Shader::Lit, Color{1, 1, 1, 1});
    for (Vec3 p : hubs) {
        GameObject& o = k.scene.create(mesh->name, &holder.transform());
        o.transform().setLocalPosition(p);
        o.addComponent<MeshFilter>().sharedMesh = mesh;
        o.addComponent<MeshRenderer>().setSharedMaterial(mat);
        parts.push_back(&o);
    }
    if (sails) holder.addComponent<world::yeldegirmenleri>().ruzgartirbun = parts;
    else holder.addComponent<world::ruzgartirbunleri>().ruzgartirbun = parts;
}

void countryside(Kit& k, GameObject& seg, Holder& s, Holder& t, Seeded& r, int j) {
    hills(k, s, r, 3, false);
    treesAlong(k, t, r, 22, 4, 60);
    const LevelLook& L = k.look;
    for (int f = 0; f < 3; ++f) {  // fields in strips of the level's greens and straw
        assets::MeshBuilder b("field");
        b.flat(0, r.range(25, 45), 0, r.range(40, 70), 0, f % 2 ? L.groundFar : Color::fromBytes(150, 134, 74));  // straw, lit
        piece(k, s, b.mesh, {kRightNear + 8 + f * 40.0f, -0.02f, r.range(0, 140)});
    }
    const float z = r.range(30, 180);
    const float x = kRightNear + r.range(30, 55);
    piece(k, s, assets::windmillBody(L.accent, L.roof), {x, 0, z});
    rotorParts(k, seg, assets::windmillSails(Color::fromBytes(90, 64, 44), Color::fromBytes(240, 232, 214)),
               {{x - 2.95f, assets::kWindmillHubHeight, z}}, true);
    piece(k, s, j % 2 ? assets::farmhouse(L.building, L.roof) : assets::barn(L.buildingAlt, L.roof),
          {leftNear(L) - r.range(25, 50), 0, r.range(20, 190)}, r.range(-20, 20));
}

void coast(Kit& k, GameObject& seg, Holder& s, Holder& t, Seeded& r, int) {
    const LevelLook& L = k.look;
    piece(k, s, assets::sea(Color::fromBytes(44, 104, 150), 170, 216), {kRightNear + 16, 0, -10});
    hills(k, s, r, 2, false);
    treesAlong(k, t, r, 12, 4, 40);
    std::vector<Vec3> hubs;
    for (int i = 0; i < 2; ++i) {
        float x = kRightNear + r.range(50, 120), z = 54 + i * 108.0f + r.range(-20, 20);
        piece(k, s, assets::turbineTower(L.accent), {x, -0.3f, z});
        hubs.push_back({x, assets::kTurbineHubHeight - 0.3f, z - 1.3f});
    }
    rotorParts(k, seg, assets::turbineRotor(L.accent), hubs, false);
    for (int i = 0; i < 2; ++i)
        piece(k, s, assets::farmhouse(L.building, L.roof), {leftNear(L) - r.range(20, 60), 0, r.range(0, 200)}, r.range(0, 360));
}

void desert(Kit& k, GameObject&, Holder& s, Holder& t, Seeded& r, int j) {
    const LevelLook& L = k.look;
    for (int i = 0; i < 3; ++i)
        piece(k, s, assets::mesa(i % 2 ? L.hill : L.buildingAlt, r.range(20, 40), r.range(18, 34)),
              {sideX(r, L, 80, 135), 0, r.range(0, 216)}, r.range(0, 360));
    for (int i = 0; i < 14; ++i)
        piece(k, s, assets::cactus(L.accent, r.range(2.2f, 4.5f)), {sideX(r, L, 4, 70), 0, r.range(-8, 204)}, r.range(0, 360));
    for (int i = 0; i < 8; ++i)
        piece(k, s, assets::rock(L.hill, r.range(0.8f, 3)), {sideX(r, L, 4, 90), 0, r.range(-8, 204)}, r.range(0, 360));
    treesAlong(k, t, r, 3, 10, 50);
    if (j % 3 == 0) piece(k, s, assets::farmhouse(L.building, L.roof), {kRightNear + 14, 0, 100}, 90);
}

void cityEdge(Kit& k, GameObject&, Holder& s, Holder& t, Seeded& r, int) {
    const LevelLook& L = k.look;
    for (int i = 0; i < 9; ++i) {
        float h = r.range(14, 60), w = r.range(10, 20);
        piece(k, s, assets::tower(i % 2 ? L.building : L.buildingAlt, Color::fromBytes(70, 86, 110), w, r.range(10, 20), h),
              {sideX(r, L, 25 + w, 120), 0, r.range(0, 216)});
    }
    MeshPtr lamp = assets::streetLamp(Color::fromBytes(90, 94, 100), L.accent);
    for (float z = 0; z < 216; z += 36) piece(k, s, lamp, {kRightNear - 1, 0, z});
    treesAlong(k, t, r, 10, 4, 24);
}

void snowForest(Kit& k, GameObject&, Holder& s, Holder& t, Seeded& r, int j) {
    const LevelLook& L = k.look;
    hills(k, s, r, 4, true);
    treesAlong(k, t, r, 34, 4, 80);
    if (j % 2 == 0) piece(k, s, assets::cabin(L.building, L.roof), {sideX(r, L, 18, 40), 0, r.range(20, 190)}, r.range(0, 360));
}

// Cars that drive on their own beside the run: on the oncoming carriageway (turned round) where
// the level has one, otherwise on a country lane right of the road.
void sceneryTraffic(Kit& k) {
    const LevelLook& L = k.look;
    auto mat = std::make_shared<Material>("scenerytraffic", Shader::Lit, Color{1, 1, 1, 1});
    const Color paints[3] = {Color::fromBytes(200, 40, 40), Color::fromBytes(40, 90, 190), Color::fromBytes(230, 230, 230)};
    for (int i = 0; i < 3; ++i) {
        GameObject& car = k.scene.create("arachareket" + std::to_string(i));
        const bool lorry = i == 2;
        float x = L.karsiseritvarmi ? kLaneX[size_t(1 + i % 2)] - kOncomingWidth : kWallRight + 8;
        car.transform().setLocalPosition({x, 0, 220.0f + 380.0f * static_cast<float>(i)});
        car.addComponent<MeshFilter>().sharedMesh =
            lorry ? assets::sceneryLorryAlongX(paints[i], L.buildingAlt) : assets::sceneryCar(paints[i]);
        car.addComponent<MeshRenderer>().setSharedMaterial(mat);
        if (lorry) car.addComponent<world::teslagameplayrotate>();  // modelled along x: face +z
        if (L.karsiseritvarmi) car.addComponent<world::tirvekamyon180>();  // drive toward the player
        car.addComponent<world::arachareket>();
    }
}
}  // namespace

void buildLevelScenery(Scene& scene, const LevelLook& look, const std::array<GameObject*, 20>& segments,
                       GameObject& apron) {
    Kit k{scene, look, {}, std::make_shared<Material>("sahneatlas", Shader::Lit, Color{1, 1, 1, 1}),
          std::make_shared<Material>("agac", Shader::Lit, Color{1, 1, 1, 1}), {}, {}};
    k.atlasMat->shininess = 0.05f;
    k.treeMat->shininess = 0.05f;
    k.treeMat->renderQueue = 2450;  // as authored; agacrenderquene hands it back to the shader
    const bool snow = look.kind == SceneryKind::SnowForest;
    const bool palms = look.kind == SceneryKind::Desert || look.kind == SceneryKind::Coast;
    for (float h : {6.0f, 8.5f, 11.0f}) {
        if (snow || look.kind == SceneryKind::CityEdge) k.trees.push_back(assets::pineTree(look.leaf, look.trunk, h + 2, snow));
        if (palms) k.trees.push_back(assets::palmTree(look.leaf, look.trunk, h));
        if (!snow) k.trees.push_back(assets::deciduousTree(h > 8 ? look.leafDark : look.leaf, look.trunk, h));
    }
    auto fill = [&](GameObject& seg, int j) {
        Seeded r(static_cast<uint32_t>(look.kind) * 1000u + static_cast<uint32_t>(j) + 1);
        Holder s = mergeObject(k, seg, "sahne", k.atlasMat);
        Holder t = mergeObject(k, seg, "agaclar", k.treeMat);
        switch (look.kind) {
            case SceneryKind::Countryside: countryside(k, seg, s, t, r, j); break;
            case SceneryKind::Coast: coast(k, seg, s, t, r, j); break;
            case SceneryKind::Desert: desert(k, seg, s, t, r, j); break;
            case SceneryKind::CityEdge: cityEdge(k, seg, s, t, r, j); break;
            case SceneryKind::SnowForest: snowForest(k, seg, s, t, r, j); break;
        }
    };
    for (int j = 0; j < 20; ++j) fill(*segments[size_t(j)], j);
    fill(apron, 99);
    scene.create("agacrenderquene").addComponent<world::agacrenderquene>().agacmaterials = {k.treeMat};
    sceneryTraffic(k);
}

}  // namespace scenes
