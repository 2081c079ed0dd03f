// MeshCollider: a static triangle mesh, copied from an engine::Mesh. It never moves with a body:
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

struct TriangleBounds {
    float lo[3], hi[3];
};

// Splits `tris` (triangle numbers) at the widest gap and recurses; appends the groups to `out`.
void splitAtGaps(std::vector<int> tris, const std::vector<TriangleBounds>& bounds, int depth,
                 std::vector<std::vector<int>>& out) {
    float widest = 0, plane = 0;
    int axis = -1;
    for (int a = 0; depth < kMaxDepth && tris.size() > 1 && a < 3; ++a) {
        std::sort(tris.begin(), tris.end(), [&](int x, int y) { return bounds[x].lo[a] < bounds[y].lo[a]; });
        float reach = bounds[tris[0]].hi[a];
        for (size_t k = 1; k < tris.size(); ++k) {
            const TriangleBounds& b = bounds[tris[k]];
            if (b.lo[a] - reach > widest) {
                widest = b.lo[a] - reach;
                plane = reach + widest * 0.5f;
                axis = a;
            }
            reach = std::max(reach, b.hi[a]);
        }
    }
    if (axis < 0 || widest < kMinGap) {
        out.push_back(std::move(tris));
        return;
    }
    std::vector<int> below, above;
    for (int t : tris) (bounds[t].lo[axis] < plane ? below : above).push_back(t);
    splitAtGaps(std::move(below), bounds, depth + 1, out);
    splitAtGaps(std::move(above), bounds, depth + 1, out);
}

// Orders impl.indices part by part and builds one Bullet shape per part.
void buildParts(MeshCollider::Impl& impl) {
    const size_t count = impl.indices.size() / 3;
    std::vector<TriangleBounds> bounds(count);
    for (size_t t = 0; t < count; ++t)
        for (int a = 0; a < 3; ++a) {
            float lo = impl.vertices[size_t(impl.indices[3 * t]) * 3 + size_t(a)], hi = lo;
            for (int k = 1; k < 3; ++k) {
                float v = impl.vertices[size_t(impl.indices[3 * t + size_t(k)]) * 3 + size_t(a)];
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
            bounds[t].lo[a] = lo;
            bounds[t].hi[a] = hi;
        }
    std::vector<int> all(count);
    for (size_t t = 0; t < count; ++t) all[t] = int(t);
    std::vector<std::vector<int>> groups;
    splitAtGaps(std::move(all), bounds, 0, groups);
    std::vector<int> ordered;
    ordered.reserve(impl.indices.size());
    for (const auto& g : groups)
        for (int t : g) ordered.insert(ordered.end(), impl.indices.begin() + 3 * t, impl.indices.begin() + 3 * t + 3);
    impl.indices = std::move(ordered);
    size_t first = 0;
    for (const auto& g : groups) {
        btIndexedMesh part;
        part.m_numTriangles = int(g.size());
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(impl.indices.data() + 3 * first);
        part.m_triangleIndexStride = 3 * sizeof(int);
        part.m_numVertices = int(impl.vertices.size() / 3);
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(impl.vertices.data());
        part.m_vertexStride = 3 * sizeof(float);
        part.m_indexType = PHY_INTEGER;
        part.m_vertexType = PHY_FLOAT;
        MeshCollider::Impl::Part p;
        p.arrays = std::make_unique<btTriangleIndexVertexArray>();
        p.arrays->addIndexedMesh(part, PHY_INTEGER);
        p.shape = std::make_unique<btBvhTriangleMeshShape>(p.arrays.get(), true);
        impl.parts.push_back(std::move(p));
        first += g.size();
    }
}

// Copies the mesh's triangles into the collider's own arrays and builds the Bullet shapes.
// Triangles with an index out of range are dropped; a mesh with no indices is read as a plain
// triangle list. A mesh without any triangle leaves no shape.
void buildShape(MeshCollider::Impl& impl, const Mesh* mesh) {
    impl.parts.clear();
    impl.vertices.clear();
    impl.indices.clear();
    if (!mesh) return;
    const size_t nv = mesh->positions.size();
    impl.vertices.reserve(nv * 3);
    for (const Vec3& p : mesh->positions) impl.vertices.insert(impl.vertices.end(), {p.x, p.y, p.z});
    if (mesh->indices.empty()) {
        for (size_t i = 0; i + 2 < nv; i += 3)
            impl.indices.insert(impl.indices.end(), {int(i), int(i + 1), int(i + 2)});
    } else {
        impl.indices.reserve(mesh->indices.size());
        for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
            uint32_t a = mesh->indices[i], b = mesh->indices[i + 1], c = mesh->indices[i + 2];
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
    if (impl_->parts.empty()) buildShape(*impl_, mesh_.get());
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
    auto oldVertices = std::move(impl_->vertices);
    auto oldIndices = std::move(impl_->indices);
    buildShape(*impl_, mesh_.get());
    rebuildMesh(*this);
}

}  // namespace engine
