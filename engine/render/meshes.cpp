// Procedural mesh helpers. Faces are wound so cross(b - a, c - a) points outward.
#include <cmath>

#include "engine/render/render.h"

namespace engine::meshes {

namespace {
// Adds a quad p0..p3 (counter-clockwise seen from where `n` points) with one normal.
void quad(Mesh& m, Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, Vec3 n, Color c) {
    // Taken before the corners are pushed, so it is the index p0 will get.
    uint32_t b = static_cast<uint32_t>(m.positions.size());
    Vec3 ps[4] = {p0, p1, p2, p3};
    Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        m.positions.push_back(ps[i]);
        m.normals.push_back(n);
        m.colors.push_back(c);
        m.uvs.push_back(uv[i]);
    }
    // Keep the winding consistent with the normal whatever order the corners came in.
    bool flip = dot(cross(p1 - p0, p2 - p0), n) < 0;
    uint32_t t[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
    // Swapping the last two corners of each triangle turns (0,1,2) and (0,2,3) into (0,2,1) and
    // (0,3,2). Only the first triangle was tested, so the corners must lie in one plane and run
    // around the outline.
    if (flip) { std::swap(t[1], t[2]); std::swap(t[4], t[5]); }
    m.indices.insert(m.indices.end(), t, t + 6);
}
}  // namespace

// Each face has four vertices of its own, 24 in all with 36 indices, because corners shared
// between faces could not hold three different normals.
MeshPtr box(Vec3 size, Color color, Vec3 center) {
    auto m = std::make_shared<Mesh>();
    m->name = "box";
    Vec3 h = size * 0.5f;
    // Turns corner signs into a position: for size (2, 4, 6), P(1, -1, 1) is center + (1, -2, 3).
    auto P = [&](float x, float y, float z) { return center + Vec3{x * h.x, y * h.y, z * h.z}; };
    quad(*m, P(1, -1, -1), P(1, 1, -1), P(1, 1, 1), P(1, -1, 1), {1, 0, 0}, color);
    quad(*m, P(-1, -1, 1), P(-1, 1, 1), P(-1, 1, -1), P(-1, -1, -1), {-1, 0, 0}, color);
    quad(*m, P(-1, 1, -1), P(-1, 1, 1), P(1, 1, 1), P(1, 1, -1), {0, 1, 0}, color);
    quad(*m, P(-1, -1, 1), P(-1, -1, -1), P(1, -1, -1), P(1, -1, 1), {0, -1, 0}, color);
    quad(*m, P(1, -1, 1), P(1, 1, 1), P(-1, 1, 1), P(-1, -1, 1), {0, 0, 1}, color);
    quad(*m, P(-1, -1, -1), P(-1, 1, -1), P(1, 1, -1), P(1, -1, -1), {0, 0, -1}, color);
    return m;
}

// The side and the caps each take 2 * (segments + 1) vertices, and the indices come to 12 *
// segments. Eight segments give 36 vertices and 96 indices.
MeshPtr cylinder(float radius, float length, int segments, Color color) {
    auto m = std::make_shared<Mesh>();
    m->name = "cylinder";
    segments = std::max(3, segments);
    float hx = length * 0.5f;
    auto ring = [&](int i) {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        return Vec3{0, std::cos(a), std::sin(a)};
    };
    // Side: smooth normals, one pair of vertices per segment edge.
    uint32_t base = 0;
    // Runs one step past the last segment so the seam has a second pair of vertices. The second
    // texture coordinate can then reach 1 there instead of jumping back to 0.
    for (int i = 0; i <= segments; ++i) {
        Vec3 r = ring(i);
        // The -x vertex must come first: the index loop below relies on even indices at -hx and
        // odd ones at +hx.
        for (float x : {-hx, hx}) {
            m->positions.push_back({x, r.y * radius, r.z * radius});
            m->normals.push_back(r);
            m->colors.push_back(color);
            m->uvs.push_back({x < 0 ? 0.0f : 1.0f, static_cast<float>(i) / static_cast<float>(segments)});
        }
    }
    for (int i = 0; i < segments; ++i) {
        // a and b are the two ends of edge i, c and d those of edge i + 1. For i = 1 they are 2,
        // 3, 4 and 5.
        uint32_t a = base + 2 * i, b = a + 1, c = a + 2, d = a + 3;
        // Outward: ring direction increases from y toward z.
        Vec3 n = cross(m->positions[c] - m->positions[a], m->positions[b] - m->positions[a]);
        // The sum of the two edge normals points out through the middle of the flat side face, so
        // one test settles the winding of both its triangles.
        Vec3 out = m->normals[a] + m->normals[c];
        if (dot(n, out) >= 0) m->indices.insert(m->indices.end(), {a, c, b, b, c, d});
        else m->indices.insert(m->indices.end(), {a, b, c, b, d, c});
    }
    // Caps: a fan around a centre vertex on each end.
    for (float sgn : {-1.0f, 1.0f}) {
        Vec3 n{sgn, 0, 0};
        uint32_t centre = static_cast<uint32_t>(m->positions.size());
        m->positions.push_back({sgn * hx, 0, 0});
        m->normals.push_back(n);
        m->colors.push_back(color);
        m->uvs.push_back({0.5f, 0.5f});
        // The rim positions are repeated for the cap because its normals run along x while the
        // side's are radial. Sharing them would shade the edge as if it were rounded.
        for (int i = 0; i < segments; ++i) {
            Vec3 r = ring(i);
            m->positions.push_back({sgn * hx, r.y * radius, r.z * radius});
            m->normals.push_back(n);
            m->colors.push_back(color);
            m->uvs.push_back({0.5f + 0.5f * r.y, 0.5f + 0.5f * r.z});
        }
        for (int i = 0; i < segments; ++i) {
            // The modulo closes the fan: with 8 segments, i = 7 joins rim vertex centre + 8 back
            // to centre + 1.
            uint32_t a = centre + 1 + i, b = centre + 1 + (i + 1) % segments;
            Vec3 fn = cross(m->positions[a] - m->positions[centre], m->positions[b] - m->positions[centre]);
            if (dot(fn, n) >= 0) m->indices.insert(m->indices.end(), {centre, a, b});
            else m->indices.insert(m->indices.end(), {centre, b, a});
        }
    }
    return m;
}

MeshPtr plane(float width, float depth, Color color) {
    auto m = std::make_shared<Mesh>();
    m->name = "plane";
    float hw = width * 0.5f, hd = depth * 0.5f;
    quad(*m, {-hw, 0, -hd}, {-hw, 0, hd}, {hw, 0, hd}, {hw, 0, -hd}, {0, 1, 0}, color);
    return m;
}

void reserve(Mesh& m, size_t vertices, size_t indices) {
    m.positions.reserve(vertices);
    m.normals.reserve(vertices);
    m.colors.reserve(vertices);
    m.uvs.reserve(vertices);
    m.indices.reserve(indices);
}

void append(Mesh& dst, const Mesh& src, const Mat4& m) {
    size_t n0 = dst.positions.size(), n = src.positions.size();
    // Optional streams: once either side has one, both get it (white, up, zero as defaults).
    Mesh tmp;
    const Mesh* s = &src;
    bool wantNormals = !dst.normals.empty() || !src.normals.empty();
    if (wantNormals && src.normals.size() != n) {
        // Normals need only the shape: colours and coordinates are read from src itself.
        tmp.positions = src.positions;
        tmp.indices = src.indices;
        tmp.recalculateNormals();
        s = &tmp;
    }
    if (wantNormals && dst.normals.size() != n0) {
        if (n0 && dst.normals.empty()) dst.recalculateNormals();
        dst.normals.resize(n0, Vec3::up());
    }
    if ((!dst.colors.empty() || !src.colors.empty()) && dst.colors.size() != n0) dst.colors.resize(n0, Color{});
    if ((!dst.uvs.empty() || !src.uvs.empty()) && dst.uvs.size() != n0) dst.uvs.resize(n0, Vec2{});

    // Normals go through the inverse transpose so non-uniform scale keeps them perpendicular.
    Mat4 inv = m.inverseAffine();
    auto normalXf = [&](Vec3 v) {
        return Vec3{inv.m[0] * v.x + inv.m[1] * v.y + inv.m[2] * v.z,
                    inv.m[4] * v.x + inv.m[5] * v.y + inv.m[6] * v.z,
                    inv.m[8] * v.x + inv.m[9] * v.y + inv.m[10] * v.z}.normalized();
    };
    // A mirroring transform flips the winding; swap two corners to keep faces outward.
    float det = m.m[0] * (m.m[5] * m.m[10] - m.m[9] * m.m[6]) - m.m[4] * (m.m[1] * m.m[10] - m.m[9] * m.m[2]) +
                m.m[8] * (m.m[1] * m.m[6] - m.m[5] * m.m[2]);
    for (size_t i = 0; i < n; ++i) {
        dst.positions.push_back(m.transformPoint(s->positions[i]));
        if (wantNormals) dst.normals.push_back(normalXf(s->normals[i]));
        if (!dst.colors.empty() || !src.colors.empty())
            dst.colors.push_back(i < src.colors.size() ? src.colors[i] : Color{});
        if (!dst.uvs.empty() || !src.uvs.empty()) dst.uvs.push_back(i < src.uvs.size() ? src.uvs[i] : Vec2{});
    }
    for (size_t i = 0; i + 2 < src.indices.size(); i += 3) {
        uint32_t a = src.indices[i], b = src.indices[i + 1], c = src.indices[i + 2];
        if (a >= n || b >= n || c >= n) continue;  // a broken triangle never reads out of range
        if (det < 0) std::swap(b, c);
        dst.indices.insert(dst.indices.end(), {uint32_t(a + n0), uint32_t(b + n0), uint32_t(c + n0)});
    }
    ++dst.version;
}

}  // namespace engine::meshes
