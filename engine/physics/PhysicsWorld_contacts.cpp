// Contacts: the step's touching pairs collected from Bullet, then delivered to the components
// of both objects after the step (never inside Bullet's own callbacks).

#include "engine/physics/physics_internal.h"

namespace engine {

namespace {

// Delivers one side of a contact to every enabled component of `self`, by index so callbacks
// may add components. Stops when the world goes away (a callback replaced the scene).
void deliver(GameObject* self, const Collision& col, const std::weak_ptr<int>& alive) {
    if (self->destroyed()) return;
    for (size_t i = 0; i < self->components().size(); ++i) {
        if (!self->activeInHierarchy()) return;
        Component* c = self->components()[i].get();
        if (c->enabled()) c->onCollisionEnter(col);
        if (alive.expired()) return;
    }
}

}  // namespace

// ---------------------------------------------------------------- contacts

void PhysicsWorld::Impl::collectContacts() {
    struct Touch {
        uint64_t sa, sb;
        PhysicsEntry* a;
        PhysicsEntry* b;
        Vec3 impulseOnA;
        Vec3 point;
    };
    std::vector<Touch> now;
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        if (n == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        // Like every engine of this kind: a contact needs at least one dynamic body.
        if (o0->isStaticOrKinematicObject() && o1->isStaticOrKinematicObject()) continue;
        auto* e0 = static_cast<PhysicsEntry*>(o0->getUserPointer());
        auto* e1 = static_cast<PhysicsEntry*>(o1->getUserPointer());
        if (!e0 || !e1 || e0 == e1) continue;
        btVector3 onBody0(0, 0, 0);  // normalWorldOnB points from body 1 to body 0
        for (int k = 0; k < n; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            onBody0 += pt.m_normalWorldOnB * pt.getAppliedImpulse();
        }
        const btManifoldPoint& first = m->getContactPoint(0);
        Vec3 point = fromBt((first.getPositionWorldOnA() + first.getPositionWorldOnB()) * 0.5f);
        if (e0->serial < e1->serial) now.push_back({e0->serial, e1->serial, e0, e1, fromBt(onBody0), point});
        else now.push_back({e1->serial, e0->serial, e1, e0, -fromBt(onBody0), point});
    }
    std::stable_sort(now.begin(), now.end(), [](const Touch& x, const Touch& y) {
        return x.sa != y.sa ? x.sa < y.sa : x.sb < y.sb;
    });
    // One pair may span several manifolds (compound children): sum them.
    std::vector<std::pair<uint64_t, uint64_t>> keys;
    for (size_t i = 0; i < now.size();) {
        Touch t = now[i];
        size_t j = i + 1;
        for (; j < now.size() && now[j].sa == t.sa && now[j].sb == t.sb; ++j) t.impulseOnA += now[j].impulseOnA;
        auto key = std::make_pair(t.sa, t.sb);
        keys.push_back(key);
        if (!std::binary_search(touching.begin(), touching.end(), key))
            pending.push_back({t.a->object, t.b->object, t.impulseOnA,
                               t.a->rigid ? t.a->preStepVelocity : Vec3{},
                               t.b->rigid ? t.b->preStepVelocity : Vec3{}, t.point});
        i = j;
    }
    touching = std::move(keys);
}

void PhysicsWorld::Impl::dispatchContacts() {
    if (pending.empty()) return;
    std::vector<PendingContact> list = std::move(pending);
    pending.clear();
    std::weak_ptr<int> alive = token;
    // Callbacks may move, disable or destroy objects, or even replace the scene: nothing of the
    // world is touched between them.
    for (const PendingContact& c : list) {
        deliver(c.a, Collision{c.b, c.impulseOnA, c.velocityB - c.velocityA, c.point}, alive);
        if (alive.expired()) return;
        deliver(c.b, Collision{c.a, -c.impulseOnA, c.velocityA - c.velocityB, c.point}, alive);
        if (alive.expired()) return;
    }
}

void PhysicsWorld::afterFixedStep() { impl_->dispatchContacts(); }

}  // namespace engine
