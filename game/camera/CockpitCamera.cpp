/*
 * Measures, once at start-up, the box around the drawn meshes below the camera's parent and places
 * the camera relative to it. The work is done in the parent's space, so the result goes straight
 * into the local position and the camera then moves with the car.
 */
#include "game/camera/CockpitCamera.h"

#include <algorithm>
#include <limits>

#include "engine/render/render.h"

namespace camera {
using namespace engine;

void CockpitCamera::inspect(Inspector& in) const {
    in.field("clearance", clearance);
    in.field("forward", forward);
    in.field("seated", seated);
}

void CockpitCamera::start() {
    Transform* seat = transform().parent();
    if (!seat) return;
    // Bounds of every drawn mesh under the camera's parent, in the parent's space.
    const float inf = std::numeric_limits<float>::infinity();
    // The box starts inverted, so the first corner replaces both ends; if it is still inverted
    // after the loop, no mesh was found.
    Vec3 lo{inf, inf, inf}, hi{-inf, -inf, -inf};
    Mat4 toSeat = seat->localToWorld().inverseAffine();
    for (MeshFilter* mf : seat->gameObject().getComponentsInChildren<MeshFilter>()) {
        if (!mf->sharedMesh || mf->sharedMesh->positions.empty()) continue;
        Mat4 m = toSeat * mf->transform().localToWorld();
        Vec3 a = mf->sharedMesh->boundsMin(), b = mf->sharedMesh->boundsMax();
        // Bits 0, 1 and 2 of c pick the x, y and z end, so c = 5 gives (b.x, a.y, b.z). A rotated
        // mesh can reach furthest at any of the eight corners.
        for (int c = 0; c < 8; ++c) {
            Vec3 p = m.transformPoint({c & 1 ? b.x : a.x, c & 2 ? b.y : a.y, c & 4 ? b.z : a.z});
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
    }
    if (hi.y < lo.y) return;  // no body: the camera keeps the seat the scene gave it
    float middle = (lo.z + hi.z) * 0.5f, length = hi.z - lo.z;
    // With z from -2 to 2.4 and a top at 1.2, the middle is 0.2 and the length 4.4, which puts the
    // camera at y 1.42 and z 0.86.
    transform().setLocalPosition({0, hi.y + clearance, middle + forward * length});
    seated = true;
}

}  // namespace camera
