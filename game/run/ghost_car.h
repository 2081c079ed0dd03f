// The wager rival's car on the road: a see-through ghost of its body model. It has no collider
// and no tag, so physics (contacts, the near-miss rays, the traffic's line tests) and every
// search for cars by tag pass it by; it only shows where the rival's recording drove.
#pragma once
#include "engine/core/core.h"
#include "engine/render/render.h"

namespace run {

// Builds the ghost of car number `car` (its garage model, every part in one see-through tint,
// on four see-through wheels of the mesh `wheel` when one is given); null when there is no model
// for that number. `lift` is how far above the ground its root stands for its body's lowest
// point to touch it (m).
engine::GameObject* buildGhostCar(engine::Scene& scene, int car, float& lift, const engine::MeshPtr& wheel = nullptr);
// Puts the ghost's root at `at` (world, m), turned `yawDegrees` about y (+ to the right of +z).
void placeGhostCar(engine::GameObject& ghost, engine::Vec3 at, float yawDegrees);

inline constexpr float kGhostAlpha = 0.5f;

}  // namespace run
