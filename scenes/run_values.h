// The player car's scene values: body, drag, collider and gearbox. Each is set once, here.
// Tuned by headless runs on an empty road (see bench/ and tests/game/run for how they were
// measured); change them only with a new measurement.
#pragma once
#include <vector>

#include "engine/core/math.h"

namespace scenes::playercar {

// Rigid body. Heavy enough that the 60000 N brake takes a couple of seconds from 200 km/h.
inline constexpr float kCarMass = 3500.0f;                 // kg
inline constexpr float kCarDrag = 0.0f;                    // linear drag, 1/s
inline constexpr float kCarDragQuadratic = 1.17f;          // N per (m/s)^2
// The car floats on the road with gravity off and its height frozen: the box's bottom stays
// above the road, so nothing rubs and the drive force alone moves it along z.
inline constexpr float kCarFriction = 0.0f;
inline constexpr bool kCarUseGravity = false;

// Default collider until the car assembly sizes it for the chosen car (car 1's box).
inline constexpr engine::Vec3 kColliderCenter{0.0f, 0.54f, 0.15f};
inline constexpr engine::Vec3 kColliderSize{1.68f, 0.75f, 4.23f};

// Gear ratios of gears 1 to 6 (entry g - 1 is gear g). With rpm = km/h * ratio * 33 the
// box shifts up above 7500 rpm and down below 4500, and each ratio is above 0.6 of the one
// before so that an upshift never lands below the downshift line.
const std::vector<float>& gearRatios();

}  // namespace scenes::playercar
