#include "engine/render/backend/closed_parts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace engine::gl {

namespace {

// Vertex ids with vertices at the same place (to kWeldStep metres) sharing one id.
constexpr float kWeldStep = 1.0f / 4096.0f;

std::vector<uint32_t> weldedIds(const std::vector<Vec3>& positions) {
    using Key = std::array<int64_t, 3>;
    std::vector<std::pair<Key, uint32_t>> keys(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        const Vec3& p = positions[i];
        auto q = [](float v) { return static_cast<int64_t>(std::llround(static_cast<double>(v) / kWeldStep)); };
        keys[i] = {Key{q(p.x), q(p.y), q(p.z)}, static_cast<uint32_t>(i)};
    }
    std::sort(keys.begin(), keys.end());
    std::vector<uint32_t> id(positions.size());
    uint32_t next = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i > 0 && keys[i].first != keys[i - 1].first) ++next;
        id[keys[i].second] = next;
    }
    return id;
}

struct Parts {
    std::vector<uint32_t> parent;
    explicit Parts(size_t n) : parent(n) { std::iota(parent.begin(), parent.end(), 0u); }
    uint32_t root(uint32_t t) {
        while (parent[t] != t) t = parent[t] = parent[parent[t]];
        return t;
    }
    void join(uint32_t a, uint32_t b) { parent[root(a)] = root(b); }
};

}  // namespace

CullOrder cullOrder(const std::vector<Vec3>& positions, const std::vector<Vec3>& normals,
                    const std::vector<uint32_t>& indices) {
    const size_t n = positions.size();
    const bool haveNormals = normals.size() == n;
    std::vector<uint32_t> tris;
    tris.reserve(indices.size());
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= n || b >= n || c >= n) continue;
        if (haveNormals) {
            Vec3 face = cross(positions[b] - positions[a], positions[c] - positions[a]);
            if (dot(face, normals[a] + normals[b] + normals[c]) < 0) std::swap(b, c);
        }
        tris.insert(tris.end(), {a, b, c});
    }
    const size_t count = tris.size() / 3;
    CullOrder out;
    if (count == 0) return out;

    // Every edge as (low id, high id, triangle * 2 + whether it runs low to high).
    const std::vector<uint32_t> id = weldedIds(positions);
    struct Edge {
        uint32_t lo, hi, triDir;
        bool operator<(const Edge& o) const { return lo != o.lo ? lo < o.lo : hi != o.hi ? hi < o.hi : triDir < o.triDir; }
    };
    std::vector<Edge> edges;
    edges.reserve(count * 3);
    std::vector<char> open(count, 0);
    for (uint32_t t = 0; t < count; ++t)
        for (int k = 0; k < 3; ++k) {
            uint32_t u = id[tris[t * 3 + k]], v = id[tris[t * 3 + (k + 1) % 3]];
            if (u == v) open[t] = 1;  // a collapsed edge: no clean surface to trust
            else edges.push_back({std::min(u, v), std::max(u, v), t * 2 + (u < v ? 1u : 0u)});
        }
    std::sort(edges.begin(), edges.end());
    Parts parts(count);
    for (size_t i = 0; i < edges.size();) {
        size_t j = i + 1;
        while (j < edges.size() && edges[j].lo == edges[i].lo && edges[j].hi == edges[i].hi) ++j;
        // A closed, consistently wound surface runs each edge exactly once each way.
        if (j - i == 2 && (edges[i].triDir & 1) != (edges[i + 1].triDir & 1)) {
            parts.join(edges[i].triDir >> 1, edges[i + 1].triDir >> 1);
        } else {
            for (size_t k = i; k < j; ++k) open[edges[k].triDir >> 1] = 1;
        }
        i = j;
    }
    // A part is closed when none of its triangles touches an open edge, and its normals point
    // out when its signed volume is positive.
    std::vector<char> partOpen(count, 0);
    // (Six times the volume, measured from one fixed vertex: any point gives a closed part the
    // same value, and one near the mesh keeps far-off world coordinates from cancelling.)
    std::vector<double> volume(count, 0.0);
    const Vec3 o = positions[tris[0]];
    for (uint32_t t = 0; t < count; ++t) {
        uint32_t r = parts.root(t);
        partOpen[r] |= open[t];
        auto at = [&](int k) {
            const Vec3 p = positions[tris[t * 3 + k]] - o;
            return std::array<double, 3>{p.x, p.y, p.z};
        };
        auto [a, b, c] = std::array{at(0), at(1), at(2)};
        volume[r] += a[0] * (b[1] * c[2] - b[2] * c[1]) + a[1] * (b[2] * c[0] - b[0] * c[2]) + a[2] * (b[0] * c[1] - b[1] * c[0]);
    }
    out.indices.reserve(tris.size());
    for (int pass = 0; pass < 2; ++pass)
        for (uint32_t t = 0; t < count; ++t) {
            uint32_t r = parts.root(t);
            bool closed = !partOpen[r] && volume[r] > 0;
            if (closed == (pass == 0)) out.indices.insert(out.indices.end(), {tris[t * 3], tris[t * 3 + 1], tris[t * 3 + 2]});
            if (pass == 0 && closed) out.closedIndices += 3;
        }
    return out;
}

}  // namespace engine::gl
