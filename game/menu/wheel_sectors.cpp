#include "game/menu/wheel_sectors.h"

#include <cmath>

namespace mainmenu {

int wheelSector(float angleDegrees) {
    double a = static_cast<double>(angleDegrees);
    if (!std::isfinite(a)) return kWheelSectorCount;
    a = std::fmod(a, 360.0);
    if (a < 0) a += 360.0;
    // Upper bounds of sectors 1..15, written out so no sum of doubles moves a boundary.
    static constexpr double upper[15] = {34.1, 56.6, 79.1, 101.6, 124.1, 146.6, 169.1, 191.6,
                                         214.1, 236.6, 259.1, 281.6, 304.1, 326.6, 349.1};
    if (a <= kWheelFirstBoundary) return kWheelSectorCount;
    for (int k = 0; k < 15; ++k)
        if (a <= upper[k]) return k + 1;
    return kWheelSectorCount;
}

double wheelSectorCentre(int sector) {
    double c = kWheelFirstBoundary + kWheelSectorDegrees * (sector - 0.5);
    return c >= 360.0 ? c - 360.0 : c;
}

}  // namespace mainmenu
