/*
 * Turns its object half way round about y once, at creation.
 */
#include "game/world/tirvekamyon180.h"

namespace world {

void tirvekamyon180::awake() { transform().rotate({0, 180, 0}); }

}  // namespace world
