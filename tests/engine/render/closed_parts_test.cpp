// Which triangles may lose their back faces: closed parts with outward normals, wound to agree
// with those normals, ordered ahead of everything else.
#include <gtest/gtest.h>

#include "engine/render/backend/closed_parts.h"
#include "engine/render/render.h"

using namespace engine;
using engine::gl::cullOrder;

namespace {

// Every triangle of `order` winds the way its vertices' normals point.
void expectWoundByNormals(const Mesh& m, const std::vector<uint32_t>& idx) {
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        Vec3 a = m.positions[idx[i]], b = m.positions[idx[i + 1]], c = m.positions[idx[i + 2]];
        Vec3 n = m.normals[idx[i]] + m.normals[idx[i + 1]] + m.normals[idx[i + 2]];
        EXPECT_GT(dot(cross(b - a, c - a), n), 0) << "triangle " << i / 3;
    }
}

Mesh boxMesh(Vec3 centre = {}) { return *meshes::box({1, 2, 3}, {1, 1, 1, 1}, centre); }

}  // namespace

TEST(ClosedPartsTest, OnlyWholeOutwardFacingSurfacesCountAsClosed) {
    struct Case {
        const char* what;
        std::function<void(Mesh&)> edit;
        size_t closedTriangles;
    };
    const Case cases[] = {
        {"a box", [](Mesh&) {}, 12},
        {"a box far from the origin", [](Mesh& m) { for (Vec3& p : m.positions) p += Vec3{4000, -30, 2500}; }, 12},
        {"a box missing a face", [](Mesh& m) { m.indices.resize(m.indices.size() - 6); }, 0},
        {"a box with inward normals", [](Mesh& m) { for (Vec3& n : m.normals) n = -n; }, 0},
        {"a box with one face pushed off its edges", [](Mesh& m) {
             for (size_t k = m.indices.size() - 6; k < m.indices.size(); ++k) m.positions[m.indices[k]] += Vec3{0, 0, 0.01f};
         }, 0},
        {"a box whose face is wound both ways", [](Mesh& m) {
             // The same face twice over, once each way round: each of its edges is then shared
             // by three triangles.
             m.indices.insert(m.indices.end(), {m.indices[0], m.indices[2], m.indices[1]});
         }, 0},
    };
    for (const Case& c : cases) {
        Mesh m = boxMesh();
        c.edit(m);
        gl::CullOrder order = cullOrder(m.positions, m.normals, m.indices);
        EXPECT_EQ(order.closedIndices, c.closedTriangles * 3) << c.what;
        EXPECT_EQ(order.indices.size(), m.indices.size() / 3 * 3) << c.what;
    }
}

TEST(ClosedPartsTest, TrianglesTurnToTheirNormalsAndClosedPartsComeFirst) {
    // A loose quad (open), then a box whose triangles are all wound the wrong way round, then
    // a triangle with an index past the vertices.
    Mesh m;
    m.positions = {{-5, 0, 0}, {-4, 0, 0}, {-4, 1, 0}, {-5, 1, 0}};
    m.normals.assign(4, {0, 0, -1});
    m.indices = {0, 1, 2, 0, 2, 3};
    Mesh box = boxMesh({3, 0, 0});
    const uint32_t base = static_cast<uint32_t>(m.positions.size());
    m.positions.insert(m.positions.end(), box.positions.begin(), box.positions.end());
    m.normals.insert(m.normals.end(), box.normals.begin(), box.normals.end());
    for (size_t i = 0; i + 2 < box.indices.size(); i += 3)
        m.indices.insert(m.indices.end(), {box.indices[i] + base, box.indices[i + 2] + base, box.indices[i + 1] + base});
    m.indices.insert(m.indices.end(), {0, 1, 999});

    gl::CullOrder order = cullOrder(m.positions, m.normals, m.indices);
    ASSERT_EQ(order.indices.size(), (2 + 12) * 3u) << "the broken triangle is dropped";
    EXPECT_EQ(order.closedIndices, 12 * 3u);
    for (size_t i = 0; i < order.closedIndices; ++i) EXPECT_GE(order.indices[i], base) << "the box comes first";
    expectWoundByNormals(m, order.indices);
}
