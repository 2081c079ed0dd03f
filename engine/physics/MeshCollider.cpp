// MeshCollider: a static triangle mesh, copied from an engine::Mesh. It never moves with a body:
// on an object with a Rigidbody it is left out of the world (a triangle mesh cannot be a
// dynamic shape); otherwise it follows its object's transform like a static box.
#include <algorithm>

#include "engine/physics/physics_internal.h"
#include "engine/render/render.h"

namespace engine {

namespace {

// Copies the mesh's triangles into the collider's own arrays and builds the Bullet shape.
// Triangles with an index out of range are dropped; a mesh with no indices is read as a plain
// triangle list. A mesh without any triangle leaves no shape.
void buildShape(MeshCollider::Impl& impl, const Mesh* mesh) {
    impl.shape.reset();
    impl.arrays.reset();
    impl.vertices.clear();
    impl.indices.clear();
    if (!mesh) return;
    const size_t nv = mesh->positions.size();
    for (const Vec3& p : mesh->positions) impl.vertices.insert(impl.vertices.end(), {p.x, p.y, p.z});
    if (mesh->indices.empty()) {
        for (size_t i = 0; i + 2 < nv; i += 3)
            impl.indices.insert(impl.indices.end(), {int(i), int(i + 1), int(i + 2)});
    } else {
        for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
            uint32_t a = mesh->indices[i], b = mesh->indices[i + 1], c = mesh->indices[i + 2];
            if (a >= nv || b >= nv || c >= nv) continue;
            impl.indices.insert(impl.indices.end(), {int(a), int(b), int(c)});
        }
    }
    if (impl.indices.empty()) return;
    btIndexedMesh part;
    part.m_numTriangles = int(impl.indices.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(impl.indices.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = int(nv);
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(impl.vertices.data());
    part.m_vertexStride = 3 * sizeof(float);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    impl.arrays = std::make_unique<btTriangleIndexVertexArray>();
    impl.arrays->addIndexedMesh(part, PHY_INTEGER);
    impl.shape = std::make_unique<btBvhTriangleMeshShape>(impl.arrays.get(), true);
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
    if (!impl_->shape) buildShape(*impl_, mesh_.get());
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
    auto oldShape = std::move(impl_->shape);
    auto oldArrays = std::move(impl_->arrays);
    auto oldVertices = std::move(impl_->vertices);
    auto oldIndices = std::move(impl_->indices);
    buildShape(*impl_, mesh_.get());
    rebuildMesh(*this);
}

}  // namespace engine
