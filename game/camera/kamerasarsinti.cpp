/*
 * Turns the car's speed into a shake strength and offsets the camera after each frame from its
 * stored start-up position, so offsets never add up.
 */
#include "game/camera/kamerasarsinti.h"

#include <algorithm>
#include <cmath>

#include "game/run/velocitytest.h"

namespace camera {
using namespace engine;

void kamerasarsinti::inspect(Inspector& in) const { in.field("siddet", siddet); }

void kamerasarsinti::start() {
    mainscript = surucu ? surucu->getComponent<velocitytest>() : nullptr;
    yer = transform().localPosition();
}

void kamerasarsinti::lateUpdate() {
    if (!mainscript) return;
    // A speed of 220 gives (220 - 120) / 200 = 0.5, which limits the wobble to 0.0105 sideways and
    // 0.0175 vertically.
    siddet = std::clamp((mainscript->speed - kFromKmh) / (kFullKmh - kFromKmh), 0.0f, 1.0f);
    const float t = Time::time();
    const float a = kAmplitude * siddet;
    const Vec3 wobble{a * 0.6f * std::sin(t * 31.0f) * std::sin(t * 7.3f), a * std::sin(t * 43.0f + 1.3f) * std::sin(t * 5.1f), 0};
    transform().setLocalPosition(yer + wobble);
}

}  // namespace camera
