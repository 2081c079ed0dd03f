// The generic player car of the level scenes: a body with rigid body and box collider, four
// wheels, the body parts that lean, six accessory objects, the eight audio sources and the
// finish line. The car assembly (assemblePlayerCar) later turns it into the chosen car.
//
// Object names the other parts rely on (all under the car object "surucu"):
//   lastik0..lastik3      wheels: front right, rear right, rear left, front left
//   carbodyyekseni        yaw part  > carbodysagasola (roll) > carbodyonearkaya (pitch)
//                           > govde (where the body model is mounted)
//   digerobje0..digerobje5  accessories under govde, in mirrored pairs:
//                         0/1 exhaust pops (egsozsol/egsozsag), 2/3 nitro flames, 4/5 brake
//                         lights solstop/sagstop; each digerobjeN is the object the table places
//   enginesound           the engine's audio source (audio source 2 of the run)
//   sesler/ses0..ses7     the run's other audio sources (ses2 is not used: see enginesound)
// The finish line is the root object "finishraceobject".
#include <string>

#include "engine/audio/audio.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/resources/resources.h"
#include "game/run/velocitytest.h"
#include "scenes/level_scene.h"
#include "scenes/run_values.h"

namespace scenes {
using namespace engine;

namespace {

// Wheel and accessory places of car 1; the car assembly moves them for the chosen car.
constexpr Vec3 kWheelPos[4] = {{0.69f, 0.351f, 1.641f}, {0.69f, 0.351f, -1.293f},
                               {-0.69f, 0.351f, -1.293f}, {-0.69f, 0.351f, 1.18f}};
constexpr Vec3 kLowPair{-0.461f, 0.357f, -1.817f};
constexpr Vec3 kHighPair{-0.54f, 0.879f, -1.993f};
constexpr float kWheelRadius = 0.34f, kWheelWidth = 0.24f;

void addMesh(GameObject& obj, MeshPtr mesh, MaterialPtr mat) {
    obj.addComponent<MeshFilter>().sharedMesh = std::move(mesh);
    obj.addComponent<MeshRenderer>().setSharedMaterial(std::move(mat));
}

// A tyre with a lighter hub on its local -x face (the outside of a left wheel; right wheels
// are turned half round).
MeshPtr wheelMesh() {
    auto mesh = meshes::cylinder(kWheelRadius, kWheelWidth, 18, Color::fromBytes(28, 28, 32));
    auto hub = meshes::cylinder(kWheelRadius * 0.55f, 0.02f, 12, Color::fromBytes(196, 200, 208));
    meshes::append(*mesh, *hub, Mat4::trs({-kWheelWidth / 2, 0, 0}, Quat::identity(), Vec3::one()));
    mesh->name = "playerwheel";
    return mesh;
}

GameObject& child(Scene& scene, const std::string& name, GameObject& parent, Vec3 pos = {}) {
    GameObject& obj = scene.create(name, &parent.transform());
    obj.transform().setLocalPosition(pos);
    return obj;
}

ParticleSystem& exhaustPop(GameObject& obj) {
    auto& p = obj.addComponent<ParticleSystem>();
    p.looping = false;
    p.followEmitter = true;  // a pop at the pipe, not a puff left on the road
    p.duration = 0.12f;
    p.emissionRate = 160;
    p.lifetime = 0.25f;
    p.startSize = 0.12f;
    p.endSize = 0.35f;
    p.startSpeed = 3;
    p.direction = {0, 0, -1};
    p.spread = 0.3f;
    p.startColor = Color::fromBytes(255, 170, 60, 230);
    p.endColor = Color::fromBytes(90, 90, 100, 0);
    p.shader = Shader::Emissive;
    p.maxParticles = 60;
    return p;
}

ParticleSystem& nitroFlame(GameObject& obj) {
    auto& p = obj.addComponent<ParticleSystem>();
    // A short blue cone turning orange at its tip, carried by the car so it stays on the pipe.
    p.looping = true;
    p.followEmitter = true;
    p.emissionRate = 150;
    p.lifetime = 0.2f;
    p.startSize = 0.38f;
    p.endSize = 0.1f;
    p.startSpeed = 7;
    p.direction = {0, 0.12f, -1};
    p.spread = 0.1f;
    p.startColor = Color::fromBytes(60, 110, 255, 130);  // faint each: added up they glow, not blank
    p.endColor = Color::fromBytes(255, 100, 10, 0);
    p.shader = Shader::Emissive;
    p.maxParticles = 80;
    return p;
}

AudioSource& addSource(GameObject& obj, const char* clip, bool loop, float volume, bool playing) {
    auto& s = obj.addComponent<AudioSource>();
    if (clip) s.clip = Resources::loadClip(clip);
    s.loop = loop;
    s.volume = volume;
    s.playOnAwake = playing;
    return s;
}

void buildWheels(Scene& scene, GameObject& car, ::velocitytest& vt) {
    MeshPtr mesh = wheelMesh();
    auto mat = std::make_shared<Material>("playerwheel", Shader::Lit, Color{1, 1, 1, 1});
    GameObject* wheels[4];
    for (int i = 0; i < 4; ++i) {
        GameObject& w = child(scene, "lastik" + std::to_string(i), car, kWheelPos[i]);
        if (i < 2) w.transform().setLocalEulerAngles({0, 180, 0});  // right side: hub outward
        addMesh(w, mesh, mat);
        wheels[i] = &w;
    }
    vt.onlastikler = {wheels[0], wheels[3]};  // the front wheels, right then left
}

// Body parts that lean, the mount of the body model, and the six accessories on it.
void buildBody(Scene& scene, GameObject& car, ::velocitytest& vt) {
    GameObject& yaw = child(scene, "carbodyyekseni", car);
    GameObject& roll = child(scene, "carbodysagasola", yaw);
    GameObject& pitch = child(scene, "carbodyonearkaya", roll);
    GameObject& mount = child(scene, "govde", pitch);
    vt.carbodyyekseni = &yaw;
    vt.carbodysagasola = &roll;
    vt.carbodyonearkaya = &pitch;

    Vec3 low = kLowPair, lowMirror{-low.x, low.y, low.z};
    Vec3 high = kHighPair, highMirror{-high.x, high.y, high.z};
    const Vec3 places[6] = {low, lowMirror, low, lowMirror, high, highMirror};
    GameObject* acc[6];
    for (int i = 0; i < 6; ++i) acc[i] = &child(scene, "digerobje" + std::to_string(i), mount, places[i]);

    vt.egsozparticle1 = &exhaustPop(child(scene, "egsozsol", *acc[0]));
    vt.egsozparticle2 = &exhaustPop(child(scene, "egsozsag", *acc[1]));
    // The tail pipes the flames and pops come out of, on the pair every car keeps.
    auto pipeMat = std::make_shared<Material>("playerexhaust", Shader::Lit, Color{1, 1, 1, 1});
    MeshPtr pipe = meshes::cylinder(0.055f, 0.2f, 10, Color::fromBytes(70, 72, 78));
    for (int i : {2, 3}) {
        GameObject& p = child(scene, "egsozborusu", *acc[i], {0, 0, 0.06f});
        p.transform().setLocalEulerAngles({0, 90, 0});
        addMesh(p, pipe, pipeMat);
    }
    vt.nosparticle1 = &nitroFlame(child(scene, "nossol", *acc[2]));
    vt.nosparticle2 = &nitroFlame(child(scene, "nossag", *acc[3]));

    auto lamp = std::make_shared<Material>("playerbrakelight", Shader::Emissive, Color::fromBytes(255, 30, 30));
    MeshPtr lampMesh = meshes::box({0.36f, 0.12f, 0.04f}, Color{1, 1, 1, 1});
    GameObject& left = child(scene, "solstop", *acc[4], {0, 0, -0.03f});
    GameObject& right = child(scene, "sagstop", *acc[5], {0, 0, -0.03f});
    for (GameObject* l : {&left, &right}) {
        addMesh(*l, lampMesh, lamp);
        l->setActive(false);  // lit only while the brake button is held
    }
    vt.solstop = &left;
    vt.sagstop = &right;
}

void buildSounds(Scene& scene, GameObject& car, ::velocitytest& vt) {
    GameObject& engineObj = child(scene, "enginesound", car);
    GameObject& group = child(scene, "sesler", car);
    struct Spec { const char* clip; bool loop; float volume; bool playing; };
    const Spec specs[8] = {
        {nullptr, false, 1, false},             // 0 traffic horns on light contacts
        {"sfx/countup", true, 1, false},        // 1 money count-up loop
        {"sfx/engine", true, 0.2f, true},       // 2 engine (on enginesound)
        {nullptr, false, 1, false},             // 3 one-shot effects
        {"sfx/nitro", true, 1, false},          // 4 nitro burn
        {"sfx/nearmiss", false, 1, false},      // 5 near miss
        {"sfx/playerhorn", true, 0, true},      // 6 player's horn: always playing, silent
        {"sfx/reward", false, 1, false},        // 7 reward after a video
    };
    for (int i = 0; i < 8; ++i) {
        GameObject& host = i == 2 ? engineObj : child(scene, "ses" + std::to_string(i), group);
        const Spec& s = specs[i];
        vt.audiosourceler[size_t(i)] = &addSource(host, s.clip, s.loop, s.volume, s.playing);
    }
    const char* fixedClips[5] = {"sfx/crash", "sfx/scrape", "sfx/tick", "sfx/reward", "sfx/gearpop"};
    vt.trafikkornalar.clear();
    for (int i = 0; i < 10; ++i) vt.trafikkornalar.push_back(Resources::loadClip("sfx/horn" + std::to_string(i)));
    for (const char* c : fixedClips) vt.trafikkornalar.push_back(Resources::loadClip(c));
}

// An overhead chequered banner on two posts across the road; velocitytest places it at the
// level's distance.
void buildFinishLine(Scene& scene, ::velocitytest& vt) {
    GameObject& fin = scene.create("finishraceobject");
    fin.transform().setLocalPosition({297.42f, 9.45f, 5000});
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "finishline";
    const float cell = 0.8f;
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 20; ++col) {
            Color c = (row + col) % 2 ? Color{0.08f, 0.08f, 0.1f, 1} : Color{1, 1, 1, 1};
            Vec3 at{(col - 9.5f) * cell, (0.5f - row) * cell, 0};
            meshes::append(*mesh, *meshes::box({cell, cell, 0.25f}, c), Mat4::trs(at, Quat::identity(), Vec3::one()));
        }
    for (float x : {-8.4f, 8.4f})
        meshes::append(*mesh, *meshes::box({0.35f, 9.45f, 0.35f}, Color::fromBytes(200, 200, 210)),
                       Mat4::trs({x, -9.45f / 2, 0}, Quat::identity(), Vec3::one()));
    addMesh(fin, mesh, std::make_shared<Material>("finishline", Shader::Lit, Color{1, 1, 1, 1}));
    vt.finishraceobject = &fin;
}

}  // namespace

void buildPlayerCar(Scene& scene, LevelRefs& refs) {
    GameObject& car = scene.create("surucu");
    car.setTag("Player");
    car.transform().setLocalPosition({kLaneX[kPlayerStartLane], kRoadY, 0});

    auto& body = car.addComponent<Rigidbody>();
    body.mass = playercar::kCarMass;
    body.drag = playercar::kCarDrag;
    body.dragQuadratic = playercar::kCarDragQuadratic;
    body.friction = playercar::kCarFriction;
    body.useGravity = playercar::kCarUseGravity;
    body.angularDrag = 0;
    body.constraints = FreezeRotation | FreezePositionY;
    body.continuousCollision = true;  // full tilt crosses a lane in a few steps
    auto& box = car.addComponent<BoxCollider>();
    box.setCenter(playercar::kColliderCenter);
    box.setSize(playercar::kColliderSize);

    auto& vt = car.addComponent<::velocitytest>();
    vt.gearratios = playercar::gearRatios();
    buildWheels(scene, car, vt);
    buildBody(scene, car, vt);
    buildSounds(scene, car, vt);
    buildFinishLine(scene, vt);
    refs.playerCar = &car;
}

}  // namespace scenes
