// The traffic part of a level, split so fixtures can build the pool around a stand-in player.
#pragma once
#include "engine/core/core.h"

class trafikolusturma;

namespace scenes {

// Pool car i (0..17) with its body and box, parked at its place in the parking row; no model.
engine::GameObject& buildPoolCar(engine::Scene& scene, int i);
// The eighteen pool cars with models and lights, wired into `t` with `player` as its surucu.
void buildTrafficPool(engine::Scene& scene, engine::GameObject* player, trafikolusturma& t);

}  // namespace scenes
