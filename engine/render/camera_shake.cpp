/*
 * Jitters an object's local position in late update, within a radius that shrinks until the saved
 * pose is put back. Intensity above zero is the running flag that starting, stepping and disabling
 * all test.
 */
#include "engine/render/render.h"

namespace engine {

void CameraShake::inspect(Inspector& in) const {
    in.field("intensity", intensity);
    in.field("decay", decay);
}

void CameraShake::awake() { rng_ = gameObject().id() * 2654435761u + 1; }

void CameraShake::shake(float startIntensity) {
    // The negated comparison turns away NaN as well as zero and negatives.
    if (!(startIntensity > 0)) return;
    if (!shaking()) {
        homePosition_ = transform().localPosition();
        homeRotation_ = transform().localRotation();
    }
    intensity = startIntensity;
}

void CameraShake::lateUpdate() {
    if (!shaking()) return;
    // A point within the unit ball by rejection: uniform over its volume.
    auto unit = [this] {
        rng_ ^= rng_ << 13;
        rng_ ^= rng_ >> 17;
        rng_ ^= rng_ << 5;
        return float(rng_ >> 8) / float(1u << 24) * 2.0f - 1.0f;
    };
    Vec3 p;
    do p = {unit(), unit(), unit()};
    while (p.x * p.x + p.y * p.y + p.z * p.z > 1.0f);
    transform().setLocalPosition(homePosition_ + p * intensity);
    // From 0.005 with a decay of 0.002, two offsets stay visible and the third call ends on the
    // saved pose.
    intensity -= decay;
    if (!shaking()) restore();
}

void CameraShake::onDisable() {
    if (shaking()) restore();
}

void CameraShake::restore() {
    intensity = 0;
    transform().setLocalPosition(homePosition_);
    transform().setLocalRotation(homeRotation_);
}

}  // namespace engine
