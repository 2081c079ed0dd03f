/*
 * Turns each listed part by a fixed step per frame, skipping null entries.
 */
#include "game/world/ruzgartirbunleri.h"

namespace world {

void ruzgartirbunleri::lateUpdate() {
    for (engine::GameObject* part : ruzgartirbun)
        if (part) part->transform().rotate({0, 0, kStepDegrees});
}

}  // namespace world
