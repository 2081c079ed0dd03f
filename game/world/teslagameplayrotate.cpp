/*
 * Applies one quarter turn at creation, with no per-frame work.
 */
#include "game/world/teslagameplayrotate.h"

namespace world {

void teslagameplayrotate::awake() { transform().rotate({0, -90, 0}); }

}  // namespace world
