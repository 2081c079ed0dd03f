// The world of a level: the twenty recycled road segments with their colliders and barriers
// ("yanduvar"), the verge, a start apron behind the first segment, the sky and fog look, and
// the level's scenery. Road values below are set once here.
#include <string>

#include "assets/scenery/road.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "game/world/bolumayarlama.h"
#include "game/world/qualitytestdeneme.h"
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
constexpr float kWallWidth = 0.5f, kWallHeight = 1.0f;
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
    l.wallHeight = kWallHeight;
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
    scene.create("qualitytestdeneme").addComponent<world::qualitytestdeneme>();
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

// Scenery comes in its own pass; an empty one until the kinds land.
void buildLevelScenery(Scene&, const LevelLook&, const std::array<GameObject*, 20>&, GameObject&) {}

}  // namespace scenes
