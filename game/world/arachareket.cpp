/*
 * Moves the car along its current heading, 0.6 units in a 0.02-second frame.
 */
#include "game/world/arachareket.h"

namespace world {
using namespace engine;

void arachareket::update() {
    Transform& t = transform();
    t.setPosition(t.position() + t.forward() * (kSpeed * Time::deltaTime()));
}

}  // namespace world
