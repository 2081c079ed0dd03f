// Queries on the scene's world (rays and segments) and the static facade over the active
// scene's world.
#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/physics/physics_internal.h"

namespace engine {

namespace {

constexpr float kMaxRayLength = 1e5f;      // m; longer rays lose float precision

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// ---------------------------------------------------------------- queries

namespace {

// The nearest hit along a segment. Boxes (alone or in a compound) are tested exactly with the
// slab method in their own frame; Bullet's convex casts stop up to a centimetre short of a face
// or cost a GJK run per candidate. Other shapes (triangle meshes) go through Bullet. A segment
// whose start lies inside a box hits that box at fraction 0, its normal against the segment;
// a triangle mesh has no inside. Of two boxes hit at the same fraction the older one (by entry
// serial) wins, so the answer does not depend on the order candidates come in.
struct NearestRay {
    NearestRay(btVector3 a, btVector3 b) : from(a), to(b) {
        btVector3 dir = (b - a).normalized();
        for (int i = 0; i < 3; ++i) {
            inverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
        }
        lambdaMax = dir.dot(b - a);
#if defined(__SSE2__)
        for (int i = 0; i < 3; ++i) {
            fromRow[i] = _mm_set1_ps(from[i]);
            inverseRow[i] = _mm_set1_ps(inverse[i]);
        }
        lambdaRow = _mm_set1_ps(lambdaMax);
#endif
    }

    // Which of four boxes (rows of lanes, as in BoundsQuad) the segment meets: bit k for box k.
    // A slab test along the unit direction, 0..lambdaMax; a zero direction component has a huge
    // finite inverse, so no NaN arises. With SSE2 the four boxes go at once; each lane takes the
    // same minimum and maximum of the same numbers as the scalar test, so the answers agree.
    int crosses4(const float (&lo)[3][4], const float (&hi)[3][4]) const {
#if defined(__SSE2__)
        __m128 enter = _mm_setzero_ps(), exit = lambdaRow;
        for (int i = 0; i < 3; ++i) {
            const __m128 a = _mm_mul_ps(_mm_sub_ps(_mm_load_ps(lo[i]), fromRow[i]), inverseRow[i]);
            const __m128 b = _mm_mul_ps(_mm_sub_ps(_mm_load_ps(hi[i]), fromRow[i]), inverseRow[i]);
            enter = _mm_max_ps(enter, _mm_min_ps(a, b));
            exit = _mm_min_ps(exit, _mm_max_ps(a, b));
        }
        return _mm_movemask_ps(_mm_cmple_ps(enter, exit));
#else
        int mask = 0;
        for (int k = 0; k < 4; ++k) {
            btScalar enter = 0, exit = lambdaMax;
            for (int i = 0; i < 3; ++i) {
                const btScalar a = (lo[i][k] - from[i]) * inverse[i], b = (hi[i][k] - from[i]) * inverse[i];
                enter = std::max(enter, std::min(a, b));
                exit = std::min(exit, std::max(a, b));
            }
            if (enter <= exit) mask |= 1 << k;
        }
        return mask;
#endif
    }

    void visit(const btCollisionObject* obj) {
        const btCollisionShape* shape = obj->getCollisionShape();
        const btTransform& t = obj->getWorldTransform();
        switch (shape->getShapeType()) {
            case BOX_SHAPE_PROXYTYPE:
                box(obj, t, static_cast<const btBoxShape*>(shape));
                break;
            case COMPOUND_SHAPE_PROXYTYPE: {
                auto* c = static_cast<const btCompoundShape*>(shape);
                for (int i = 0; i < c->getNumChildShapes(); ++i)
                    if (c->getChildShape(i)->getShapeType() == BOX_SHAPE_PROXYTYPE)
                        box(obj, t * c->getChildTransform(i), static_cast<const btBoxShape*>(c->getChildShape(i)));
                break;
            }
            case EMPTY_SHAPE_PROXYTYPE:
                break;
            default: {
                if (best <= 0) break;
                btCollisionWorld::ClosestRayResultCallback cb(from, to);
                cb.m_closestHitFraction = best;
                btTransform ta(btQuaternion::getIdentity(), from), tb(btQuaternion::getIdentity(), to);
                btCollisionWorld::rayTestSingle(ta, tb, const_cast<btCollisionObject*>(obj), shape, t, cb);
                if (cb.hasHit() && cb.m_closestHitFraction < best) take(obj, cb.m_closestHitFraction, cb.m_hitNormalWorld);
            }
        }
    }

    void box(const btCollisionObject* obj, const btTransform& t, const btBoxShape* b) {
        const btVector3 h = b->getHalfExtentsWithMargin();
        const btTransform inv = t.inverse();
        const btVector3 o = inv(from), d = inv(to) - o;  // segment in the box frame, fraction 0..1
        if (std::fabs(o[0]) <= h[0] && std::fabs(o[1]) <= h[1] && std::fabs(o[2]) <= h[2]) {
            if (wins(obj, 0)) take(obj, 0, (from - to).normalized());
            return;
        }
        float enter = 0, exit = best;
        int axis = -1;
        for (int i = 0; i < 3; ++i) {
            if (d[i] == 0) {
                if (std::fabs(o[i]) > h[i]) return;
                continue;
            }
            float t0 = (-h[i] - o[i]) / d[i], t1 = (h[i] - o[i]) / d[i];
            if (t0 > t1) std::swap(t0, t1);
            if (t0 > enter) { enter = t0; axis = i; }
            exit = std::min(exit, t1);
            if (enter > exit) return;
        }
        if (axis < 0 || !wins(obj, enter)) return;
        btVector3 n(0, 0, 0);
        n[axis] = d[axis] > 0 ? -1 : 1;
        take(obj, enter, t.getBasis() * n);
    }

    static uint64_t serialOf(const btCollisionObject* obj) {
        auto* e = static_cast<const PhysicsEntry*>(obj->getUserPointer());
        return e ? e->serial : ~0ull;
    }
    bool wins(const btCollisionObject* obj, float fraction) const {
        return fraction < best || (fraction == best && object && serialOf(obj) < serialOf(object));
    }
    void take(const btCollisionObject* obj, float fraction, const btVector3& n) {
        best = fraction;
        object = obj;
        normal = n;
    }

    btVector3 from, to;
    btVector3 inverse;  // of the unit direction
    btScalar lambdaMax;  // segment length, m
#if defined(__SSE2__)
    __m128 fromRow[3], inverseRow[3], lambdaRow;  // each in all four lanes
#endif
    float best = 1;  // fraction of the segment
    const btCollisionObject* object = nullptr;
    btVector3 normal{0, 0, 0};
};

}  // namespace

bool PhysicsWorld::Impl::rayTest(Vec3 from, Vec3 to, RaycastHit* hit) {
    syncMoved();
    updateStaticTree();
    if (bodyQuadsStale) refreshBodyQuads();
    NearestRay ray(toBt(from), toBt(to));
    for (const BoundsQuad& q : bodyQuads) {
        const int met = ray.crosses4(q.lo, q.hi) & q.mask;
        for (int k = 0; k < 4; ++k)
            if (met >> k & 1) ray.visit(bodies[size_t(q.child[k])]->rigid.get());
    }
    staticTree.walk(ray, [&ray](const btCollisionObject* o) { ray.visit(o); });
    if (!ray.object) return false;
    if (hit) {
        auto* e = static_cast<PhysicsEntry*>(ray.object->getUserPointer());
        hit->object = e ? e->object : nullptr;
        hit->point = from + (to - from) * ray.best;
        hit->normal = fromBt(ray.normal).normalized();
        hit->distance = (to - from).length() * ray.best;
    }
    return true;
}

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit* hit) {
    if (!finite(origin) || !finite(direction) || !(maxDistance > 0)) return false;
    Vec3 dir = direction.normalized();
    if (dir == Vec3{}) return false;
    return impl_->rayTest(origin, origin + dir * std::min(maxDistance, kMaxRayLength), hit);
}

bool PhysicsWorld::linecast(Vec3 a, Vec3 b, RaycastHit* hit) {
    if (!finite(a) || !finite(b)) return false;
    const float len = (b - a).length();
    if (len < 1e-6f) return false;
    return raycast(a, b - a, len, hit);
}

// ---------------------------------------------------------------- the static facade

namespace {
PhysicsWorld* activeWorld() {
    if (!Engine::exists() || !Engine::current().scene()) return nullptr;
    return &activeScene().system<PhysicsWorld>();
}
}  // namespace

// Without an engine or a scene there is nothing to hit.
bool Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit* hit) {
    PhysicsWorld* w = activeWorld();
    return w && w->raycast(origin, direction, maxDistance, hit);
}

bool Physics::linecast(Vec3 a, Vec3 b, RaycastHit* hit) {
    PhysicsWorld* w = activeWorld();
    return w && w->linecast(a, b, hit);
}

Vec3 Physics::gravity() {
    PhysicsWorld* w = activeWorld();
    return w ? w->impl().gravity : Vec3{0, -9.81f, 0};
}

void Physics::setGravity(Vec3 g) {
    PhysicsWorld* pw = activeWorld();
    if (!pw) return;
    PhysicsWorld::Impl& w = pw->impl();
    w.gravity = g;
    w.world.setGravity(toBt(g));
    for (auto& e : w.entries)
        if (e->rigid) e->rigid->setGravity(e->body->useGravity ? toBt(g) : btVector3(0, 0, 0));
}

}  // namespace engine
