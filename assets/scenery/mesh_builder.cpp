/*
 * Turns simple shapes into triangles appended to one mesh, which the caller then takes from the
 * builder. Every shape ends in quad or tri, the two places that write vertices and indices, so the
 * placement `xf` and the flat normal are applied there. Boxes, frustums, houses and lofts just
 * choose corner points, and the order of those points decides which way a face looks. push and pop
 * change the placement for the calls that follow and leave geometry already in the mesh alone.
 */
#include "assets/scenery/mesh_builder.h"

#include <cmath>

namespace assets {
using namespace engine;

MeshBuilder::MeshBuilder(const char* name) : mesh(std::make_shared<Mesh>()) { mesh->name = name; }

void MeshBuilder::quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color col) {
    Vec3 p[4] = {xf.transformPoint(a), xf.transformPoint(b), xf.transformPoint(c), xf.transformPoint(d)};
    // Taken from the points after `xf`, so a stretched placement still gets a true perpendicular;
    // a mirrored one would turn the face round.
    Vec3 n = cross(p[1] - p[0], p[2] - p[0]);
    // If a, b and c lie on one line, such as a == b at the lower point of a frustum with r0 = 0,
    // the first cross product is zero and triangle a-c-d supplies the normal.
    if (n.length() < 1e-9f) n = cross(p[2] - p[0], p[3] - p[0]);
    n = n.normalized();
    auto base = static_cast<uint32_t>(mesh->positions.size());
    const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        mesh->positions.push_back(p[i]);
        mesh->normals.push_back(n);
        mesh->colors.push_back(col);
        mesh->uvs.push_back(uv[i]);
    }
    mesh->indices.insert(mesh->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// There is no second triangle to fall back on for the normal, so the three points must not lie on
// one line.
void MeshBuilder::tri(Vec3 a, Vec3 b, Vec3 c, Color col) {
    Vec3 p[3] = {xf.transformPoint(a), xf.transformPoint(b), xf.transformPoint(c)};
    Vec3 n = cross(p[1] - p[0], p[2] - p[0]).normalized();
    auto base = static_cast<uint32_t>(mesh->positions.size());
    const Vec2 uv[3] = {{0, 0}, {1, 0}, {0.5f, 1}};
    for (int i = 0; i < 3; ++i) {
        mesh->positions.push_back(p[i]);
        mesh->normals.push_back(n);
        mesh->colors.push_back(col);
        mesh->uvs.push_back(uv[i]);
    }
    mesh->indices.insert(mesh->indices.end(), {base, base + 1, base + 2});
}

namespace {
struct Corners {
    Vec3 v[8];
};
// Corner 5 (binary 101) is at +x, -y, +z; the face lists in block and box depend on this
// numbering.
Corners corners(Vec3 c, Vec3 s) {
    Vec3 h = s * 0.5f;
    Corners k;
    for (int i = 0; i < 8; ++i)
        k.v[i] = c + Vec3{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
    return k;
}
}  // namespace

void MeshBuilder::block(Vec3 c, Vec3 s, Color col) {
    const Corners k = corners(c, s);
    const Vec3* v = k.v;
    // index bits: x=1, y=2, z=4
    quad(v[1], v[3], v[7], v[5], col);  // +x
    quad(v[4], v[6], v[2], v[0], col);  // -x
    quad(v[2], v[6], v[7], v[3], col);  // +y
    quad(v[5], v[7], v[6], v[4], col);  // +z
    quad(v[0], v[2], v[3], v[1], col);  // -z
}

void MeshBuilder::box(Vec3 c, Vec3 s, Color col) {
    block(c, s, col);
    const Corners k = corners(c, s);
    const Vec3* v = k.v;
    quad(v[0], v[1], v[5], v[4], col);  // -y
}

// Goes round the axis from +z towards +x: with seg = 4 the ring points lie at +z, +x, -z and -x. A
// seg of zero adds nothing.
void MeshBuilder::frustum(Vec3 base, float r0, float r1, float h, int seg, Color col, bool bottom, bool top) {
    auto at = [&](int i, float r, float y) {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(seg);
        return base + Vec3{std::sin(a) * r, y, std::cos(a) * r};
    };
    for (int i = 0; i < seg; ++i) {
        Vec3 a0 = at(i, r0, 0), b0 = at(i + 1, r0, 0), a1 = at(i, r1, h), b1 = at(i + 1, r1, h);
        // At an apex the upper edge shrinks to a point, so the side becomes a triangle and the top
        // cap is left out.
        if (r1 > 1e-4f) quad(a0, b0, b1, a1, col);
        else tri(a0, b0, a1, col);
        if (top && r1 > 1e-4f) tri(base + Vec3{0, h, 0}, a1, b1, col);
        if (bottom) tri(base, b0, a0, col);
    }
}

void MeshBuilder::prism(Vec3 base, float r, float h, int seg, Color col, bool bottom) {
    frustum(base, r, r, h, seg, col, bottom);
}

void MeshBuilder::cone(Vec3 base, float r, float h, int seg, Color col, bool bottom) {
    frustum(base, r, 0, h, seg, col, bottom);
}

void MeshBuilder::house(Vec3 b, Vec3 s, float rise, Color wall, Color roof) {
    block(b + Vec3{0, s.y * 0.5f, 0}, s, wall);
    // The eaves reach 0.2 past the walls in x and 0.3 in z but stay at wall-top height, so the
    // roof slopes less steeply than the gable.
    float hx = s.x * 0.5f + 0.2f, hz = s.z * 0.5f + 0.3f, y = b.y + s.y;
    Vec3 r0{b.x - hx, b.y + s.y + rise, b.z}, r1{b.x + hx, b.y + s.y + rise, b.z};
    quad({b.x - hx, y, b.z - hz}, r0, r1, {b.x + hx, y, b.z - hz}, roof);
    quad({b.x + hx, y, b.z + hz}, r1, r0, {b.x - hx, y, b.z + hz}, roof);
    float wx = s.x * 0.5f;
    tri({b.x - wx, y, b.z + s.z * 0.5f}, {b.x - wx, y + rise, b.z}, {b.x - wx, y, b.z - s.z * 0.5f}, wall);
    tri({b.x + wx, y, b.z - s.z * 0.5f}, {b.x + wx, y + rise, b.z}, {b.x + wx, y, b.z + s.z * 0.5f}, wall);
}

// Faces +y as long as x0 < x1 and z0 < z1; swapping one of the pairs turns it downwards.
void MeshBuilder::flat(float x0, float x1, float z0, float z1, float y, Color col) {
    quad({x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}, col);
}

// n stations give n - 1 strips of six quads, plus two quads for each cap. A single station yields
// just its caps and an empty list nothing. If z decreased along the list, the strip faces would
// look inward.
void MeshBuilder::loft(const std::vector<Station>& s, const Color colours[3], bool capRear, bool capFront) {
    // Ring of six points per station, right side then left: bottom, belt, top.
    auto ring = [](const Station& t, Vec3 out[6]) {
        out[0] = {t.wb, t.yb, t.z};
        out[1] = {t.wm, t.ym, t.z};
        out[2] = {t.wt, t.yt, t.z};
        out[3] = {-t.wt, t.yt, t.z};
        out[4] = {-t.wm, t.ym, t.z};
        out[5] = {-t.wb, t.yb, t.z};
    };
    for (size_t k = 0; k + 1 < s.size(); ++k) {
        Vec3 a[6], b[6];
        ring(s[k], a);
        ring(s[k + 1], b);
        // Right side (+x): faces look outward.
        quad(a[0], a[1], b[1], b[0], colours[0]);
        quad(a[1], a[2], b[2], b[1], colours[1]);
        quad(a[2], a[3], b[3], b[2], colours[2]);  // top
        quad(a[3], a[4], b[4], b[3], colours[1]);
        quad(a[4], a[5], b[5], b[4], colours[0]);
        quad(a[5], a[0], b[0], b[5], colours[0]);  // underside
    }
    // The outline has six corners, so it is split at the belt line into two quads. The rear cap
    // takes them in reverse order to face -z.
    auto cap = [&](const Station& t, bool front) {
        Vec3 r[6];
        ring(t, r);
        if (front) {
            quad(r[0], r[1], r[4], r[5], colours[0]);
            quad(r[1], r[2], r[3], r[4], colours[1]);
        } else {
            quad(r[5], r[4], r[1], r[0], colours[0]);
            quad(r[4], r[3], r[2], r[1], colours[1]);
        }
    };
    if (capRear && !s.empty()) cap(s.front(), false);
    if (capFront && !s.empty()) cap(s.back(), true);
}

// The new placement works inside the current one: points are scaled, turned about y, moved, and
// then go through the old `xf`.
void MeshBuilder::push(Vec3 t, float yawDeg, Vec3 s) {
    stack_.push_back(xf);
    xf = xf * Mat4::trs(t, Quat::euler(0, yawDeg, 0), s);
}

void MeshBuilder::pop() {
    if (stack_.empty()) return;
    xf = stack_.back();
    stack_.pop_back();
}

}  // namespace assets
