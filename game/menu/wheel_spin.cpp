#include "game/menu/wheel_spin.h"

#include <algorithm>
#include <cmath>

namespace mainmenu {

double spinTurn(double seconds) {
    // Frames of 1/60 s each lower the speed by 1/300 degree before they turn the disc, so n
    // frames turn 3n - n(n + 1)/600 degrees; with n = 60 t that is 180 t - 6 t^2 - t/10.
    const double t = std::clamp(seconds, 0.0, kSpinSeconds);
    return 180 * t - 6 * t * t - t / 10;
}

float spinSpeed(double seconds) {
    return float(std::max(0.0, 3 - std::clamp(seconds, 0.0, kSpinSeconds) / 5));
}

float spinRestAngle(float startAngle) {
    double a = std::fmod(double(startAngle) + spinTurn(kSpinSeconds), 360.0);
    return float(a < 0 ? a + 360 : a);
}

}  // namespace mainmenu
