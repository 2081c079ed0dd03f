// Angle helpers of the garage, in degrees.
#pragma once
#include <algorithm>
#include <cmath>

namespace garage {

// Interpolation from one angle to another along the shorter arc; t clamped to 0..1.
inline float lerpAngle(float from, float to, float t) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return from + d * std::clamp(t, 0.0f, 1.0f);
}

}  // namespace garage
