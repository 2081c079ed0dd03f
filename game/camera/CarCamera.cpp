/*
 * Turns the camera toward the world axes each late update and records its z step, which drives the
 * glide once gameover is set.
 */
#include "game/camera/CarCamera.h"

#include <algorithm>

namespace camera {
using namespace engine;

Quat nlerp(const Quat& a, const Quat& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // Without the flip, q and -q would cancel to zero length halfway.
    const float s = d < 0 ? -1.0f : 1.0f;  // the same rotation, the shorter way round
    Quat q{a.x + (s * b.x - a.x) * t, a.y + (s * b.y - a.y) * t, a.z + (s * b.z - a.z) * t,
           a.w + (s * b.w - a.w) * t};
    return q.normalized();
}

void CarCamera::inspect(Inspector& in) const { in.field("gameover", gameover); }

void CarCamera::start() { cam = gameObject().getComponent<Camera>(); }

void CarCamera::lateUpdate() {
    transform().setRotation(nlerp(transform().rotation(), Quat::identity(), 2 * Time::deltaTime()));
    Vec3 p = transform().position();
    if (gameover && Time::timeScale() >= 1) {
        p.z += std::max(0.0f, lastStep_);
        transform().setPosition(p);
    }
    // Taken after the glide, so under a still parent a 0.5 m step stays 0.5; the first frame has
    // no earlier z.
    lastStep_ = hasLast_ ? p.z - lastZ_ : 0;
    lastZ_ = p.z;
    hasLast_ = true;
}

void CarCamera::OnPlayerCrashed() { gameover = true; }

}  // namespace camera
