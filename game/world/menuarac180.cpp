/*
 * Places the object at the world origin, whatever its parent's position.
 */
#include "game/world/menuarac180.h"

namespace world {

void menuarac180::start() { transform().setPosition({0, 0, 0}); }

}  // namespace world
