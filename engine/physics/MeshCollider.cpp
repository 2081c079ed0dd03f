// MeshCollider: a static triangle mesh over an engine::Mesh. It never moves with a body:
// on an object with a Rigidbody it is left out of the world (a triangle mesh cannot be a
// dynamic shape); otherwise it follows its object's transform like a static box.
#include <algorithm>

#include "engine/physics/physics_internal.h"
#include "engine/render/render.h"

namespace engine {

namespace {

// Parts: triangles are split where an empty slab at least kMinGap wide (in the mesh's own
// frame) runs across all of them, at most kMaxDepth times down, so at most 8 parts. A body
// touching two parts has to reach across the gap, which no car does.
constexpr float kMinGap = 10;  // m
constexpr int kMaxDepth = 3;

// The lowest and highest coordinate of triangle t along axis a.
struct TriangleSpan {
    const std::vector<Vec3>& positions;
    const std::vector<int>& indices;
    float coord(int t, int k, int a) const {
        const Vec3& p = positions[size_t(indices[size_t(3 * t + k)])];
        return a == 0 ? p.x : a == 1 ? p.y : p.z;
    }
    float lo(int t, int a) const { return std::min({coord(t, 0, a), coord(t, 1, a), coord(t, 2, a)}); }
    float hi(int t, int a) const { return std::max({coord(t, 0, a), coord(t, 1, a), coord(t, 2, a)}); }
};

// Orders tris[first, last) (triangle numbers) so that each part is contiguous, splitting at the
// widest gap and recursing in place; appends the parts' sizes to `sizes`.
void splitAtGaps(std::vector<int>& tris, size_t first, size_t last, const TriangleSpan& span, int depth,
                 std::vector<size_t>& sizes) {
    struct Extent {
        float lo, hi;
    };
    float widest = 0, plane = 0;
    int axis = -1;
    std::vector<Extent> extents;
    if (depth < kMaxDepth && last - first > 1) extents.resize(last - first);
    for (int a = 0; !extents.empty() && a < 3; ++a) {
        for (size_t i = first; i < last; ++i) extents[i - first] = {span.lo(tris[i], a), span.hi(tris[i], a)};
        std::sort(extents.begin(), extents.end(), [](const Extent& x, const Extent& y) { return x.lo < y.lo; });
        float reach = extents[0].hi;
        for (size_t k = 1; k < extents.size(); ++k) {
            if (extents[k].lo - reach > widest) {
                widest = extents[k].lo - reach;
                plane = reach + widest * 0.5f;
                axis = a;
            }
            reach = std::max(reach, extents[k].hi);
        }
    }
    extents = {};
    if (axis < 0 || widest < kMinGap) {
        sizes.push_back(last - first);
        return;
    }
    const auto begin = tris.begin() + long(first), end = tris.begin() + long(last);
    const auto mid = std::partition(begin, end, [&](int t) { return span.lo(t, axis) < plane; });
    const size_t split = first + size_t(mid - begin);
    splitAtGaps(tris, first, split, span, depth + 1, sizes);
    splitAtGaps(tris, split, last, span, depth + 1, sizes);
}

// Orders impl.indices part by part and builds one Bullet shape per part.
void buildParts(MeshCollider::Impl& impl) {
    const size_t count = impl.indices.size() / 3;
    std::vector<int> tris(count);
    for (size_t t = 0; t < count; ++t) tris[t] = int(t);
    std::vector<size_t> sizes;
    const std::vector<Vec3>& positions = impl.source->positions;
    splitAtGaps(tris, 0, count, TriangleSpan{positions, impl.indices}, 0, sizes);
    if (sizes.size() > 1) {
        std::vector<int> ordered;
        ordered.reserve(impl.indices.size());
        for (int t : tris) ordered.insert(ordered.end(), impl.indices.begin() + 3 * t, impl.indices.begin() + 3 * t + 3);
        impl.indices = std::move(ordered);
    }
    size_t first = 0;
    for (size_t n : sizes) {
        btIndexedMesh part;
        part.m_numTriangles = int(n);
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(impl.indices.data() + 3 * first);
        part.m_triangleIndexStride = 3 * sizeof(int);
        static_assert(sizeof(Vec3) == 3 * sizeof(float), "Bullet reads positions as three packed floats");
        part.m_numVertices = int(positions.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(positions.data());
        part.m_vertexStride = sizeof(Vec3);
        part.m_indexType = PHY_INTEGER;
        part.m_vertexType = PHY_FLOAT;
        MeshCollider::Impl::Part p;
        p.arrays = std::make_unique<btTriangleIndexVertexArray>();
        p.arrays->addIndexedMesh(part, PHY_INTEGER);
        p.shape = std::make_unique<btBvhTriangleMeshShape>(p.arrays.get(), true);
        impl.parts.push_back(std::move(p));
        first += n;
    }
}

// Takes the mesh's triangles into the collider's own index array and builds the Bullet shapes.
// Triangles with an index out of range are dropped; a mesh with no indices is read as a plain
// triangle list. A mesh without any triangle leaves no shape.
void buildShape(MeshCollider::Impl& impl, std::shared_ptr<const Mesh> mesh) {
    impl.parts.clear();
    impl.indices.clear();
    impl.source = std::move(mesh);
    if (!impl.source) return;
    const Mesh* m = impl.source.get();
    const size_t nv = m->positions.size();
    if (m->indices.empty()) {
        for (size_t i = 0; i + 2 < nv; i += 3)
            impl.indices.insert(impl.indices.end(), {int(i), int(i + 1), int(i + 2)});
    } else {
        impl.indices.reserve(m->indices.size());
        for (size_t i = 0; i + 2 < m->indices.size(); i += 3) {
            uint32_t a = m->indices[i], b = m->indices[i + 1], c = m->indices[i + 2];
            if (a >= nv || b >= nv || c >= nv) continue;
            impl.indices.insert(impl.indices.end(), {int(a), int(b), int(c)});
        }
    }
    if (impl.indices.empty()) return;
    buildParts(impl);
}

void rebuildMesh(MeshCollider& m) {
    PhysicsWorld* w = m.impl()->link.get();
    if (!w) return;
    if (PhysicsEntry* e = w->impl().find(m.gameObject())) w->impl().rebuild(*e);
}

}  // namespace

MeshCollider::MeshCollider() : impl_(std::make_unique<Impl>()) {}

MeshCollider::~MeshCollider() {
    if (PhysicsWorld* w = impl_->link.get())
        if (PhysicsEntry* e = w->impl().find(gameObject())) w->impl().removeEntry(*e);
}

void MeshCollider::awake() {
    if (impl_->parts.empty()) buildShape(*impl_, mesh_);
    PhysicsLink& link = impl_->link;
    PhysicsWorld* w = link.get();
    if (!w) w = &linkWorld(*this, link);
    PhysicsEntry& e = w->impl().entryFor(gameObject());
    e.mesh = this;
    w->impl().rebuild(e);
}

void MeshCollider::onDestroy() {
    PhysicsWorld* w = impl_->link.get();
    if (!w) return;
    PhysicsEntry* e = w->impl().find(gameObject());
    if (!e || e->mesh != this) return;
    e->mesh = nullptr;
    w->impl().rebuild(*e);
    w->impl().dropIfEmpty(*e);
}

void MeshCollider::onEnable() {
    if (PhysicsWorld* w = impl_->link.get())
        if (PhysicsEntry* e = w->impl().find(gameObject())) w->impl().sync(*e);
}

void MeshCollider::onDisable() { onEnable(); }

void MeshCollider::setMesh(std::shared_ptr<const Mesh> mesh) {
    mesh_ = std::move(mesh);
    // The entry still points at the old shape until it is rebuilt: keep it alive until then.
    auto oldParts = std::move(impl_->parts);
    auto oldSource = std::move(impl_->source);
    auto oldIndices = std::move(impl_->indices);
    buildShape(*impl_, mesh_);
    rebuildMesh(*this);
}

}  // namespace engine
