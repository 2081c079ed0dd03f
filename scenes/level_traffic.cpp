// The traffic of a level: the controller "trafikolusturma" and its pool of eighteen cars with
// their 72 lights, parked in the parking row (car i at x = 5 i, z = 0) until first drawn.
// Every traffic value of the scene is set once here.
#include <algorithm>
#include <string>

#include "assets/traffic/traffic_models.h"
#include "engine/physics/physics.h"
#include "game/traffic/trafikolusturma.h"
#include "scenes/level_scene.h"
#include "scenes/level_traffic.h"

namespace scenes {
using namespace engine;
using assets::VehicleKind;

namespace {

// Pool car pivots float this far above the road: their look-ahead lines run at this height, so
// it must lie inside the player's collision box (0.17 to 0.92 above its pivot) and inside
// every pool car's box.
constexpr float kPivotHeight = 0.5f;
// Boxes start a little above the road (gravity off, height frozen: nothing rubs on the road)
// and reach at least this high, so the near-miss rays cast 2 m above the player's pivot see
// the lowest saloon.
constexpr float kBoxBottom = 0.1f;
constexpr float kBoxMinTop = 3.2f;
// Boxes are at least this wide, wider than the 2 m between a following car's two look-ahead
// side lines (1 m either side of its lane centre), so a car behind any kind brakes gradually
// before it comes close; the drawn body of a hatchback or saloon stays narrower.
constexpr float kBoxMinWidth = 2.1f;

// Masses (kg) tuned with the player's car (scenes/run_values.h) so that the crash threshold of
// a traffic contact (25000 N s on either horizontal axis) falls between 33 km/h (the bus) and
// 42 km/h (the hatchback) of closing speed: a fully inelastic contact gives an impulse of
// m M / (m + M) times the closing speed. Running into a car from behind 50 km/h faster is thus
// always a crash, a nudge under 20 km/h or a side scrape always light. Measured by
// tests/game/run/contact_impulse_test.cpp; they are heavier than real cars for that reason.
constexpr float kHatchbackMass = 5500, kSaloonMass = 6500, kEstateMass = 7000, kVanMass = 8500;
constexpr float kLorryMass = 12000, kBusMass = 12500;

struct PoolCar {
    VehicleKind kind;
    const char* model;  // name suffix after "trafikNN"
    Color paint;
    float mass;         // kg
};

// Pool order mixes kinds so that any run of spawns looks varied.
const PoolCar kPoolCars[trafikolusturma::kPool] = {
    {VehicleKind::Saloon, "sedan", Color::fromBytes(196, 32, 38), kSaloonMass},
    {VehicleKind::Hatchback, "hatch", Color::fromBytes(240, 240, 236), kHatchbackMass},
    {VehicleKind::Van, "van", Color::fromBytes(232, 232, 228), kVanMass},
    {VehicleKind::Estate, "estate", Color::fromBytes(42, 74, 140), kEstateMass},
    {VehicleKind::Saloon, "sedan", Color::fromBytes(30, 30, 34), kSaloonMass},
    {VehicleKind::Lorry, "lorry", Color::fromBytes(24, 96, 168), kLorryMass},
    {VehicleKind::Hatchback, "hatch", Color::fromBytes(250, 196, 30), kHatchbackMass},
    {VehicleKind::Saloon, "sedan", Color::fromBytes(168, 172, 180), kSaloonMass},
    {VehicleKind::Bus, "bus", Color::fromBytes(236, 120, 24), kBusMass},
    {VehicleKind::Estate, "estate", Color::fromBytes(60, 110, 64), kEstateMass},
    {VehicleKind::Van, "van", Color::fromBytes(40, 120, 190), kVanMass},
    {VehicleKind::Saloon, "sedan", Color::fromBytes(110, 20, 40), kSaloonMass},
    {VehicleKind::Hatchback, "hatch", Color::fromBytes(64, 180, 200), kHatchbackMass},
    {VehicleKind::Lorry, "lorry", Color::fromBytes(200, 36, 30), kLorryMass},
    {VehicleKind::Saloon, "sedan", Color::fromBytes(250, 250, 250), kSaloonMass},
    {VehicleKind::Estate, "estate", Color::fromBytes(120, 84, 56), kEstateMass},
    {VehicleKind::Bus, "bus", Color::fromBytes(30, 150, 90), kBusMass},
    {VehicleKind::Hatchback, "hatch", Color::fromBytes(90, 40, 140), kHatchbackMass},
};

std::string poolName(int i, const char* model) {
    std::string n = "trafik";
    n += static_cast<char>('0' + i / 10);
    n += static_cast<char>('0' + i % 10);
    return n + model;
}

}  // namespace

GameObject& buildPoolCar(Scene& scene, int i) {
    const PoolCar& spec = kPoolCars[i];
    assets::VehicleSize size = assets::vehicleSize(spec.kind);
    GameObject& car = scene.create(poolName(i, spec.model));
    car.setTag("trafikarabalar");
    car.transform().setLocalPosition({trafikolusturma::kParkSpacing * i, kRoadY + kPivotHeight, 0});
    auto& body = car.addComponent<Rigidbody>();
    body.mass = spec.mass;
    // Nothing but the braking rules may slow a pool car: no drag, no friction, no gravity, and
    // a frozen height and attitude so it glides just above the road and rests where parked.
    body.drag = 0;
    body.dragQuadratic = 0;
    body.angularDrag = 0;
    body.friction = 0;
    body.useGravity = false;
    body.constraints = FreezePositionY | FreezeRotation;
    float top = std::max(size.height, kBoxMinTop);
    auto& box = car.addComponent<BoxCollider>();
    box.setSize({std::max(size.width, kBoxMinWidth), top - kBoxBottom, size.length});
    box.setCenter({0, (top + kBoxBottom) * 0.5f - kPivotHeight, 0});
    box.friction = 0;
    return car;
}

void buildTrafficPool(Scene& scene, GameObject* player, trafikolusturma& t) {
    t.surucu = player;
    t.trafikxkonumlar.assign(kLaneX.begin(), kLaneX.end());
    t.trafikarabalar.clear();
    t.aracisiklari.clear();
    for (int i = 0; i < trafikolusturma::kPool; ++i) {
        GameObject& car = buildPoolCar(scene, i);
        const PoolCar& spec = kPoolCars[i];
        assets::VehicleLights lights = assets::buildTrafficVehicle(scene, car, spec.kind, spec.paint, -kPivotHeight);
        t.trafikarabalar.push_back(&car);
        t.aracisiklari.insert(t.aracisiklari.end(), lights.begin(), lights.end());
    }
}

void buildLevelTraffic(Scene& scene, LevelRefs& refs) {
    GameObject& obj = scene.create("trafikolusturma");
    auto& t = obj.addComponent<trafikolusturma>();
    buildTrafficPool(scene, refs.playerCar, t);
    refs.traffic = &obj;
}

}  // namespace scenes
