// Mesh normals and bounds. A triangle (a, b, c) faces the side its normal
// cross(b - a, c - a) points to; every mesh helper winds its faces that way.
#include <limits>

#include "engine/render/render.h"

namespace engine {

static Vec3 faceNormal(Vec3 a, Vec3 b, Vec3 c) { return cross(b - a, c - a); }

void Mesh::recalculateNormals() {
    // Clears old normals as well as sizing the stream, since the loop below adds to what is there.
    normals.assign(positions.size(), Vec3{});
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        // Area-weighted: the unnormalised cross product favours large faces.
        Vec3 n = faceNormal(positions[a], positions[b], positions[c]);
        // The cross product is twice the triangle's area long: legs of 2 and 2 give length 4, legs
        // of 1 and 1 give 1, so the larger face pulls a shared vertex four times as hard.
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (auto& n : normals) {
        Vec3 u = n.normalized();
        // A vertex in no valid triangle, or one whose faces cancel out, sums to zero and has no
        // direction of its own.
        n = u == Vec3{} ? Vec3::up() : u;
    }
    ++version;
}

// Builds the result in a separate mesh because the old streams are read by index until the last
// triangle. Every corner becomes its own vertex, so a box of 24 vertices and 36 indices ends with
// 36 of each.
void Mesh::recalculateFlat() {
    Mesh out;
    out.positions.reserve(indices.size());
    out.normals.reserve(indices.size());
    // A stream that does not have one entry per vertex is dropped: its output stays empty and
    // replaces the old one.
    bool hasColors = colors.size() == positions.size();
    bool hasUvs = uvs.size() == positions.size();
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        uint32_t t[3] = {indices[i], indices[i + 1], indices[i + 2]};
        if (t[0] >= positions.size() || t[1] >= positions.size() || t[2] >= positions.size()) continue;
        Vec3 n = faceNormal(positions[t[0]], positions[t[1]], positions[t[2]]).normalized();
        if (n == Vec3{}) n = Vec3::up();
        for (uint32_t v : t) {
            out.indices.push_back(static_cast<uint32_t>(out.positions.size()));
            out.positions.push_back(positions[v]);
            out.normals.push_back(n);
            if (hasColors) out.colors.push_back(colors[v]);
            if (hasUvs) out.uvs.push_back(uvs[v]);
        }
    }
    positions = std::move(out.positions);
    normals = std::move(out.normals);
    colors = std::move(out.colors);
    uvs = std::move(out.uvs);
    indices = std::move(out.indices);
    ++version;
}

Vec3 Mesh::boundsMin() const {
    if (positions.empty()) return {};
    Vec3 m{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    for (auto& p : positions) m = {std::min(m.x, p.x), std::min(m.y, p.y), std::min(m.z, p.z)};
    return m;
}

Vec3 Mesh::boundsMax() const {
    if (positions.empty()) return {};
    // lowest() is the most negative float, while min() is the smallest positive one and would give
    // a wrong maximum for a mesh lying wholly in negative coordinates.
    Vec3 m{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (auto& p : positions) m = {std::max(m.x, p.x), std::max(m.y, p.y), std::max(m.z, p.z)};
    return m;
}

}  // namespace engine
