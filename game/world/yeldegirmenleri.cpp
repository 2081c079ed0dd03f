/*
 * Turns the listed parts a fixed step about x per lateUpdate call, skipping empty entries.
 */
#include "game/world/yeldegirmenleri.h"

namespace world {

void yeldegirmenleri::lateUpdate() {
    for (engine::GameObject* part : ruzgartirbun)
        if (part) part->transform().rotate({kStepDegrees, 0, 0});
}

}  // namespace world
