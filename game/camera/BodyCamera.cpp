#include "game/camera/BodyCamera.h"

#include <algorithm>
#include <limits>

#include "engine/render/render.h"

namespace camera {
using namespace engine;

void BodyCamera::inspect(Inspector& in) const {
    in.field("seat", seat == Seat::Roof ? "roof" : "nose");
    in.field("clearance", clearance);
    in.field("forward", forward);
    in.field("seated", seated);
}

void BodyCamera::start() {
    Transform* parent = transform().parent();
    if (!parent) return;
    // Bounds of every drawn mesh under the camera's parent, in the parent's space.
    const float inf = std::numeric_limits<float>::infinity();
    Vec3 lo{inf, inf, inf}, hi{-inf, -inf, -inf};
    Mat4 toParent = parent->localToWorld().inverseAffine();
    for (MeshFilter* mf : parent->gameObject().getComponentsInChildren<MeshFilter>()) {
        if (!mf->sharedMesh || mf->sharedMesh->positions.empty()) continue;
        Mat4 m = toParent * mf->transform().localToWorld();
        Vec3 a = mf->sharedMesh->boundsMin(), b = mf->sharedMesh->boundsMax();
        for (int c = 0; c < 8; ++c) {
            Vec3 p = m.transformPoint({c & 1 ? b.x : a.x, c & 2 ? b.y : a.y, c & 4 ? b.z : a.z});
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
    }
    if (hi.y < lo.y) return;  // no body: the camera keeps the place the scene gave it
    Vec3 p = transform().localPosition();
    if (seat == Seat::Roof) {
        float middle = (lo.z + hi.z) * 0.5f, length = hi.z - lo.z;
        p = {0, hi.y + clearance, middle + forward * length};
    } else {
        p.z = hi.z + clearance;
        p.y = std::max(p.y, lo.y + 0.3f);  // above the road even under a high body
    }
    transform().setLocalPosition(p);
    seated = true;
}

}  // namespace camera
