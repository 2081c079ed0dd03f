/*
 * Works out a wanted heading from the target's travel or its own rotation, eases the camera's
 * heading and height towards it, then places the camera and aims it. The position must be settled
 * before the aim, which is measured from it.
 */
#include "game/garage/menucamerac.h"

#include <algorithm>
#include <cmath>

#include "game/garage/angles.h"

namespace garage {
using namespace engine;

namespace {
float headingOf(const Transform& t) { return t.eulerAngles().y; }

}  // namespace

void menucamerac::inspect(Inspector& in) const {
    in.field("distance", distance);
    in.field("height", height);
    in.field("targetHeightRatio", targetHeightRatio);
    in.field("heightDamping", heightDamping);
    in.field("rotationDamping", rotationDamping);
    in.field("followVelocity", followVelocity);
    in.field("velocityDamping", velocityDamping);
    in.field("lastPos", lastPos);
    in.field("currentVelocity", currentVelocity);
    in.field("wantedRotationAngle", wantedRotationAngle);
    in.field("reset", reset);
}

void menucamerac::lateUpdate() { follow(Time::deltaTime()); }

void menucamerac::follow(float dt) {
    if (!target || target->destroyed()) return;
    const Transform& tt = target->transform();
    const Vec3 pos = tt.position();
    // Seeds the history from the target itself, so the first frame measures no jump from an old
    // position and the velocity blend starts along the target's heading.
    if (reset) {
        lastPos = pos;
        wantedRotationAngle = headingOf(tt);
        currentVelocity = tt.forward() * 2;
        reset = false;
    }
    // A frame of no duration (paused, or the first of a scene) has no travel to measure.
    if (dt > 0) {
        Vec3 v = (pos - lastPos) / dt;
        v.y = 0;
        // At 1 unit per second or less the last wanted heading stays, because the direction of a
        // tiny movement is unreliable.
        if (v.length() > 1) {
            currentVelocity = lerp(currentVelocity, v, velocityDamping * dt);
            wantedRotationAngle = std::atan2(currentVelocity.x, currentVelocity.z) * 57.29578f;
        }
    }
    lastPos = pos;
    if (!followVelocity) wantedRotationAngle = headingOf(tt);

    Transform& cam = transform();
    // With damping 3, a frame of 0.02 s closes 0.06 of the remaining turn; a frame of no duration
    // leaves the heading unchanged.
    const float heading = lerpAngle(cam.eulerAngles().y, wantedRotationAngle, rotationDamping * dt);
    const float y = lerp(cam.position().y, pos.y + height, heightDamping * dt);
    Vec3 at = pos - Quat::euler(0, heading, 0) * Vec3::forward() * distance;
    at.y = y;
    cam.setPosition(at);
    const Vec3 look = pos + Vec3::up() * (height * targetHeightRatio);
    const Vec3 dir = (look - at).normalized();
    const float yaw = std::atan2(dir.x, dir.z) * kRad2Deg;
    // Looking down is a positive pitch: at distance 10 and height 5 with ratio 0.5, the look point
    // lies 2.5 below the camera, giving about 14 degrees. The clamp keeps rounding from pushing
    // asin out of its domain.
    const float pitch = -std::asin(std::clamp(dir.y, -1.0f, 1.0f)) * kRad2Deg;
    cam.setRotation(Quat::euler(pitch, yaw, 0));
}

}  // namespace garage
