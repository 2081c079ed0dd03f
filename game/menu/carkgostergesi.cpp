/*
 * Reads the disc's z angle in lateUpdate, after the frame's updates, and moves every plate and
 * light to match; without a disc they are laid out for rotation 0.
 */
#include "game/menu/carkgostergesi.h"

#include <cmath>

namespace mainmenu {

namespace {
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
// Angle 0 is the right and 90 the top, so 90 gives (0, radius). Empty slots are skipped.
void placeOnCircle(engine::Transform* t, double angle, float radius) {
    if (!t) return;
    const double a = angle * kDegToRad;
    t->setLocalPosition({float(std::cos(a)) * radius, float(std::sin(a)) * radius, 0});
}
}  // namespace

void carkgostergesi::lateUpdate() {
    const double rotation = disk ? disk->localEulerAngles().z : 0;
    for (int k = 1; k <= kWheelSectorCount; ++k) {
        placeOnCircle(plates[size_t(k - 1)], screenAngle(plateDiscAngle(k), rotation), plateRadius);
        // Sector k's upper boundary lies half a sector past its centre.
        placeOnCircle(lights[size_t(k - 1)], screenAngle(plateDiscAngle(k) - kWheelSectorDegrees / 2, rotation), lightRadius);
    }
}

void carkgostergesi::inspect(engine::Inspector& in) const {
    in.field("rotation", disk ? disk->localEulerAngles().z : 0.0f);
}

}  // namespace mainmenu
