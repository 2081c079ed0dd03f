// Procedural models of the traffic pool: saloons, hatchbacks, estates, vans, lorries and buses,
// each a low-poly vehicle (painted body, cabin glass, wheels with hubs, bumpers, head and tail
// lamps, a shadow blob) plus its four switchable lights (two brake lights, a left and a right
// indicator).
//
// Model space: the object's pivot is the origin, +z is the front, +x the driver's right, and
// the road surface lies `groundY` metres below the pivot (negative groundY = pivot above road).
// Meshes are built once per kind and shared by every car of that kind; each car gets its own
// paint material.
#pragma once
#include <array>

#include "engine/core/core.h"
#include "engine/render/render.h"

namespace assets {

enum class VehicleKind { Saloon, Hatchback, Estate, Van, Lorry, Bus };

// Outer size of a kind in metres: width (x), height above the road (y), length (z).
struct VehicleSize {
    float width, height, length;
};
VehicleSize vehicleSize(VehicleKind kind);

// The four light objects of a car in the traffic controller's order: brake left, brake right,
// indicator on the -x side, indicator on the +x side.
using VehicleLights = std::array<engine::GameObject*, 4>;

// Builds the visible parts of one traffic vehicle as children of `car` and returns its four
// light objects, created hidden (inactive). `paint` colours the body.
VehicleLights buildTrafficVehicle(engine::Scene& scene, engine::GameObject& car, VehicleKind kind,
                                  engine::Color paint, float groundY);

}  // namespace assets
