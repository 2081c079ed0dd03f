// Camera matrices and the choice of the drawing camera.
#include <cmath>

#include "engine/render/render.h"

namespace engine {

void Camera::inspect(Inspector& in) const {
    in.field("fieldOfView", fieldOfView);
    in.field("blur", blur);
    in.field("shake", shake);
    in.field("depth", depth);
}

// The world has +x right, +y up and +z forward; GL view space looks down -z. The view is the
// inverse of the camera's rigid pose (scale ignored) followed by a flip of z.
Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    Quat q = t.rotation().normalized();
    Vec3 r = q * Vec3::right(), u = q * Vec3::up(), f = q * Vec3::forward();
    Vec3 p = t.position();
    Mat4 m;
    m.m[0] = r.x;  m.m[4] = r.y;  m.m[8] = r.z;   m.m[12] = -dot(r, p);
    m.m[1] = u.x;  m.m[5] = u.y;  m.m[9] = u.z;   m.m[13] = -dot(u, p);
    m.m[2] = -f.x; m.m[6] = -f.y; m.m[10] = -f.z; m.m[14] = dot(f, p);
    m.m[3] = 0;    m.m[7] = 0;    m.m[11] = 0;    m.m[15] = 1;
    return m;
}

Mat4 Camera::projectionMatrix(float aspect) const {
    float n = std::max(nearClip, 1e-4f);
    float f = std::max(farClip, n + 1e-3f);
    float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
    return Mat4::perspective(fov, aspect > 0 ? aspect : 1.0f, n, f);
}

Camera* Camera::main() {
    if (!Engine::exists() || !Engine::current().scene()) return nullptr;
    Camera* best = nullptr;
    for (Camera* c : Engine::current().scene()->listOf<Camera>()) {
        if (!c->isActiveAndEnabled()) continue;
        if (!best || c->depth > best->depth) best = c;  // ties: the first created
    }
    return best;
}

}  // namespace engine
