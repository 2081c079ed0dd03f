/*
 * Implements the rotation and matrix arithmetic that the rest of the engine's transforms build on.
 * Angles enter in degrees and become unit quaternions, which trs turns into column-major matrices
 * along with position and scale. In both quaternion and matrix products the right operand acts
 * first, so parent * child maps child space outwards. Degenerate input gives a neutral value in
 * normalized and inverseAffine, which return the identity instead of dividing by almost zero.
 */
#include "engine/core/math.h"

namespace engine {

Quat Quat::axisAngle(Vec3 axis, float degrees) {
    Vec3 a = axis.normalized();
    float h = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

// Rotation order z, then x, then y: q = qy * qx * qz.
Quat Quat::euler(float xDeg, float yDeg, float zDeg) {
    Quat qx = axisAngle({1, 0, 0}, xDeg);
    Quat qy = axisAngle({0, 1, 0}, yDeg);
    Quat qz = axisAngle({0, 0, 1}, zDeg);
    return (qy * qx * qz).normalized();
}

// Brings an angle into [0, 360): -90 becomes 270. Adding 360 to a tiny negative value can round to
// exactly 360, so anything within 1e-4 of a full turn becomes 0.
static float wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f - 1e-4f) r = 0;
    return r;
}

Vec3 Quat::eulerAngles() const {
    // Inverse of qy * qx * qz: the rotation matrix's m21 element is -sin(x).
    float sinX = 2.0f * (w * x - y * z);
    // Rounding can push the sine just past 1, where asin would return NaN.
    sinX = std::clamp(sinX, -1.0f, 1.0f);
    float ex, ey, ez;
    // Within about 0.8 degrees of straight up or down, y and z turn about almost the same axis and
    // cannot be told apart. The whole turn is then given to y, read from the matrix's first
    // column, and z is set to 0.
    if (std::fabs(sinX) > 0.9999f) {
        ex = std::copysign(90.0f, sinX);
        ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * kRad2Deg;
        ez = 0;
    } else {
        ex = std::asin(sinX) * kRad2Deg;
        ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * kRad2Deg;
        ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * kRad2Deg;
    }
    return {wrap360(ex), wrap360(ey), wrap360(ez)};
}

Quat Quat::operator*(const Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y,
            w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w,
            w * o.w - x * o.x - y * o.y - z * o.z};
}

// Expanded form of q * v * inverse(q) that avoids two full quaternion products; it holds only for
// a unit quaternion.
Vec3 Quat::rotate(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = cross(u, v) * 2.0f;
    return v + t * w + cross(u, t);
}

Quat Quat::normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    if (l < 1e-12f) return {};
    return {x / l, y / l, z / l, w / l};
}

Quat slerp(const Quat& a, const Quat& bIn, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    Quat b = bIn;
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation, so flipping b when the dot product is negative makes the
    // blend take the shorter way round.
    if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
    // Nearly equal rotations are blended linearly, because sin(th) below would be close to 0. This
    // branch also catches a dot product rounded above 1, which acos could not take.
    if (d > 0.9995f) {
        Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
        return r.normalized();
    }
    float th = std::acos(d);
    float s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.normalized();
}

Mat4 Mat4::trs(Vec3 t, const Quat& r, Vec3 s) {
    Mat4 m;
    float xx = r.x * r.x, yy = r.y * r.y, zz = r.z * r.z;
    float xy = r.x * r.y, xz = r.x * r.z, yz = r.y * r.z;
    float wx = r.w * r.x, wy = r.w * r.y, wz = r.w * r.z;
    // Each of the first three columns is a rotated axis times its own scale, so scale applies
    // before rotation. With a 90 degree yaw and s.z = 2, m[8] is 2 and m[10] is 0: local +z lands
    // on world +x, doubled.
    m.m[0] = (1 - 2 * (yy + zz)) * s.x;
    m.m[1] = (2 * (xy + wz)) * s.x;
    m.m[2] = (2 * (xz - wy)) * s.x;
    m.m[3] = 0;
    m.m[4] = (2 * (xy - wz)) * s.y;
    m.m[5] = (1 - 2 * (xx + zz)) * s.y;
    m.m[6] = (2 * (yz + wx)) * s.y;
    m.m[7] = 0;
    m.m[8] = (2 * (xz + wy)) * s.z;
    m.m[9] = (2 * (yz - wx)) * s.z;
    m.m[10] = (1 - 2 * (xx + yy)) * s.z;
    m.m[11] = 0;
    m.m[12] = t.x;
    m.m[13] = t.y;
    m.m[14] = t.z;
    m.m[15] = 1;
    return m;
}

// Right-handed view space looking down -z, as GL expects; the engine's world has +z forward,
// so lookAt builds the view from the camera's own forward direction.
Mat4 Mat4::perspective(float fovYDeg, float aspect, float n, float f) {
    Mat4 m;
    float t = 1.0f / std::tan(fovYDeg * kDeg2Rad * 0.5f);
    // A new Mat4 is the identity, so its diagonal must be cleared; a leftover 1 in m[15] would
    // spoil the perspective divide.
    for (float& v : m.m) v = 0;
    m.m[0] = t / aspect;
    m.m[5] = t;
    // Depth n maps to -1 and f to +1. For n = 1, f = 3 the terms are -2 and -3, so z = -1 gives -1
    // / 1 and z = -3 gives 3 / 3.
    m.m[10] = (f + n) / (n - f);
    m.m[11] = -1;
    m.m[14] = 2 * f * n / (n - f);
    return m;
}

Mat4 Mat4::lookAt(Vec3 eye, Vec3 target, Vec3 up) {
    Vec3 fwd = (target - eye).normalized();
    Vec3 side = cross(fwd, up).normalized();
    // up need not be perpendicular to the view direction, but must not be parallel to it, or side
    // collapses to zero.
    Vec3 u = cross(side, fwd);
    Mat4 m;
    m.m[0] = side.x; m.m[4] = side.y; m.m[8] = side.z;
    m.m[1] = u.x;    m.m[5] = u.y;    m.m[9] = u.z;
    m.m[2] = -fwd.x; m.m[6] = -fwd.y; m.m[10] = -fwd.z;
    m.m[3] = 0; m.m[7] = 0; m.m[11] = 0;
    m.m[12] = -dot(side, eye);
    m.m[13] = -dot(u, eye);
    m.m[14] = dot(fwd, eye);
    m.m[15] = 1;
    return m;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int rr = 0; rr < 4; ++rr) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += m[k * 4 + rr] * o.m[c * 4 + k];
            r.m[c * 4 + rr] = s;
        }
    return r;
}

// Leaves out the bottom row and does no divide by w, so it suits affine matrices, not a
// projection.
Vec3 Mat4::transformPoint(Vec3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vec3 Mat4::transformVector(Vec3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z,
            m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

// Inverse of an affine matrix (rotation, scale, translation) through the 3x3 inverse.
Mat4 Mat4::inverseAffine() const {
    float a = m[0], b = m[4], c = m[8];
    float d = m[1], e = m[5], f = m[9];
    float g = m[2], h = m[6], i = m[10];
    float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    Mat4 r;
    // A matrix flattened by a zero scale has no inverse; the caller gets the identity.
    if (std::fabs(det) < 1e-20f) return r;
    float inv = 1.0f / det;
    r.m[0] = (e * i - f * h) * inv;
    r.m[4] = (c * h - b * i) * inv;
    r.m[8] = (b * f - c * e) * inv;
    r.m[1] = (f * g - d * i) * inv;
    r.m[5] = (a * i - c * g) * inv;
    r.m[9] = (c * d - a * f) * inv;
    r.m[2] = (d * h - e * g) * inv;
    r.m[6] = (b * g - a * h) * inv;
    r.m[10] = (a * e - b * d) * inv;
    Vec3 t{m[12], m[13], m[14]};
    // The translation is undone after the 3x3 part, so it has to pass through the inverse itself:
    // -(inverse * t).
    Vec3 it = r.transformVector(t);
    r.m[12] = -it.x;
    r.m[13] = -it.y;
    r.m[14] = -it.z;
    return r;
}

}  // namespace engine
