// Private to engine/physics: the Bullet side of bodies and colliders.
//
// Every GameObject that carries a Rigidbody, BoxColliders or a MeshCollider has one PhysicsEntry
// in its scene's PhysicsWorld. The entry owns the Bullet objects; components only name their
// object, so an entry can be rebuilt, removed from the world or dropped with its object without
// leaving dangling pointers in components.
#pragma once
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/physics/physics.h"

namespace engine {

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat fromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// A component's link to the world it registered with. The token dies with the world, so a
// component outliving its world (scene teardown order) never touches freed memory.
struct PhysicsLink {
    PhysicsWorld* world = nullptr;
    std::weak_ptr<int> token;
    PhysicsWorld* get() const { return token.expired() ? nullptr : world; }
};

struct PhysicsEntry {
    GameObject* object = nullptr;
    uint64_t serial = 0;  // creation order; orders contact pairs deterministically

    Rigidbody* body = nullptr;
    std::vector<BoxCollider*> boxes;  // attach order
    MeshCollider* mesh = nullptr;

    // Box/body slot: a btRigidBody when the object has a Rigidbody, else a static object.
    std::unique_ptr<btRigidBody> rigid;
    std::unique_ptr<btCollisionObject> fixed;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<std::unique_ptr<btBoxShape>> boxShapes;
    btEmptyShape emptyShape;
    btCollisionShape* slotShape = nullptr;  // one of boxShapes[0], compound or emptyShape
    bool slotInWorld = false;
    Vec3 com;  // slot origin in the object's frame (scaled, unrotated), metres: a body's centre
               // of mass, or a lone static box's centre

    // Mesh slot: always static; one Bullet object for each part of the collider's mesh.
    std::vector<std::unique_ptr<btCollisionObject>> meshObjects;
    std::vector<std::unique_ptr<btScaledBvhTriangleMeshShape>> meshShapes;
    bool meshInWorld = false;

    // What the Bullet side was last built from.
    bool builtActive = false;
    bool builtBodyOn = false;
    bool builtKinematic = false;
    bool builtMeshOn = false;
    std::vector<bool> builtBoxes;  // per entry.boxes: enabled and not a trigger
    Vec3 builtScale{1, 1, 1};
    uint64_t version = 0;  // transform version the Bullet pose matches

    bool listedAsBody = false;  // which of the world's lists holds it (PhysicsWorld::Impl)
    btVector3 slotMin{0, 0, 0}, slotMax{0, 0, 0};  // a body slot's bounds at its Bullet pose, m

    // Body state kept across steps.
    float appliedMass = -1;
    bool sleeping = false;
    bool warnedMeshOnBody = false;
    Vec3 preStepVelocity;

    btCollisionObject* slotObject() const {
        return rigid ? static_cast<btCollisionObject*>(rigid.get()) : fixed.get();
    }
};

// Forces a Rigidbody has gathered since the last step, world axes.
struct RigidbodyForces {
    Vec3 force;         // N
    Vec3 acceleration;  // m/s^2
    Vec3 impulse;       // N*s
    Vec3 velocityChange;  // m/s
};

struct Rigidbody::Impl {
    PhysicsLink link;
    RigidbodyForces pending;
    // The body's entry as last looked up, trusted while the world has removed no entry since.
    PhysicsEntry* entry = nullptr;
    uint64_t entrySeen = 0;  // PhysicsWorld::Impl::removals then
};

struct BoxCollider::Impl {
    PhysicsLink link;
};

// The mesh's Bullet triangle shapes (unscaled; each entry wraps them with its scale). Bullet
// reads the vertex positions in the mesh itself, which `source` keeps alive (meshes are shared
// and never changed once made); the triangles are the collider's own. Triangles that wide empty
// gaps set apart (scenery either side of a road) form parts of their own: a query or a body in
// the gap then meets no part's bounds at all.
struct MeshCollider::Impl {
    PhysicsLink link;
    std::shared_ptr<const Mesh> source;
    std::vector<int> indices;  // three per triangle, all in range, each part's together
    struct Part {
        std::unique_ptr<btTriangleIndexVertexArray> arrays;
        std::unique_ptr<btBvhTriangleMeshShape> shape;
    };
    std::vector<Part> parts;  // empty when the mesh has no triangle
};

struct PendingContact {
    GameObject* a;
    GameObject* b;
    Vec3 impulseOnA;  // N*s, world
    Vec3 velocityA, velocityB;
    Vec3 point;
};

// Four boxes side by side (world, metres), a row of four lanes for each axis's minimum and
// maximum, so a line test meets all four at once.
struct BoundsQuad {
    alignas(16) float lo[3][4];
    alignas(16) float hi[3][4];
    int child[4];  // what lane k leads to, for the quads' owner
    int mask;      // bit k: lane k holds a box
    // Lane k: the box lo..hi leading to `to`, on (offered to a test) when `holds`.
    void set(int k, const btVector3& lo, const btVector3& hi, int to, bool holds) {
        for (int a = 0; a < 3; ++a) {
            this->lo[a][k] = lo[a];
            this->hi[a][k] = hi[a];
        }
        child[k] = to;
        if (holds) mask |= 1 << k;
    }
};

// The static objects' bounds (world, metres) in two flat trees, for line tests. Every object
// starts in the settled tree. One that moves leaves it (its item is emptied and the tree's bounds
// shrink around what is left) for the recent tree, which is rebuilt whenever one of its objects
// moves. Play moves a few objects every few seconds (road segments going ahead) while hundreds
// stay put, so a move costs a rebuild of the few, not of all. Once more objects have moved than
// stayed, they all settle into one tree again. An object's place in a tree is kept in its
// Bullet user indices 2 (settled) and 3 (recent), checked against the tree before use.
class StaticBounds {
public:
    void clear();
    void add(btCollisionObject* object);  // at its current pose; in the tree from build() on
    void build();                         // settles every object added since clear()
    // The objects (added, then built) are at new poses. False when one of them is in neither
    // tree: the caller builds afresh then.
    bool moved(const std::vector<btCollisionObject*>& objects);
    // Calls visit(object) for every object whose bounds the test accepts, in the trees' order.
    // The test offers crosses4(lo, hi) for a quad's four boxes, which returns a bit for each lane
    // it accepts.
    template <class Test, class Visit>
    void walk(const Test& test, const Visit& visit) const {
        settled_.walk(test, visit);
        recent_.walk(test, visit);
    }


private:
    struct Item {
        btVector3 lo, hi;
        btCollisionObject* object;  // null once the object has left this tree
    };
    struct Node {
        btVector3 lo, hi;
        int first = 0, count = 0;  // items of a leaf (count > 0)
        int second = 0;            // an inner node's second child; its first is the next node
        int live = 0;              // items below that are still in the tree
    };
    // A binary tree of nodes, walked as a tree of quads: each quad holds an inner node's
    // grandchildren (its children where they are leaves), so a walk tests four boxes at a time
    // and skips every other level. A box holds the boxes below it, so whatever meets a
    // grandchild meets its parent: the same leaves are reached, in the same order.
    struct Tree {
        std::vector<Item> items;
        std::vector<Node> nodes;
        // quads[0] is the root's; a lane leads to a quad's index or ~(an index in leaves), and
        // is set while items below it are still in the tree. A leaf's lanes are its items in
        // order, each set while its object is in the tree and leading to the item's index.
        std::vector<BoundsQuad> quads, leaves;
        void clear();
        void build();
        void refit();  // bounds around the items still there, children before parents
        int split(int first, int count, int depth);
        int areaSplit(int first, int count);
        void bounds(int first, int count, btVector3& lo, btVector3& hi) const;
        void collapse();  // the quads from the nodes
        int quadFor(int node);
        int leafFor(int node);
        void setLane(int quad, int lane, int node, int child);
        template <class Test, class Visit>
        void walk(const Test& test, const Visit& visit) const {
            if (quads.empty()) return;
            // A quad pushes at most four and is popped first, so the stack stays within three
            // times the quads' depth (half the nodes' depth, which split() keeps under 64).
            int stack[128];
            int depth = 0;
            stack[depth++] = 0;
            while (depth > 0) {
                const int at = stack[--depth];
                if (at < 0) {
                    const BoundsQuad& l = leaves[size_t(~at)];
                    const int met = test.crosses4(l.lo, l.hi) & l.mask;
                    for (int k = 0; k < 4; ++k)
                        if (met >> k & 1) visit(static_cast<const btCollisionObject*>(items[size_t(l.child[k])].object));
                    continue;
                }
                const BoundsQuad& q = quads[size_t(at)];
                const int hit = test.crosses4(q.lo, q.hi) & q.mask;
                for (int k = 3; k >= 0; --k)  // lane 0 is popped first, as the nodes are ordered
                    if (hit >> k & 1) stack[depth++] = q.child[k];
            }
        }
    };
    static Item itemFor(btCollisionObject* object);
    static float halfArea(const btVector3& size);
    void settleAll();
    Tree settled_, recent_;
    size_t settledLive_ = 0;
};

// Bullet's dynamics world whose per-step walks (bounds, kinematic state, island tags) visit the
// bodies alone. Bullet walks every collision object several times a step; the world's other
// objects are static colliders that sleep for good (they move only through
// PhysicsWorld::Impl::move, which refreshes their bounds itself), so those walks change nothing
// for them, but with hundreds of them they cost more than the bodies. The bodies are visited in
// Bullet's own array order, so pairs, islands and the solver see exactly what the stock walks
// give. Should an object that is not a body ever join awake, the stock walks are used.
class BodyStepWorld : public btDiscreteDynamicsWorld {
public:
    BodyStepWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                  btCollisionConfiguration* config);
    void addCollisionObject(btCollisionObject* o, int group, int mask) override;
    void removeCollisionObject(btCollisionObject* o) override;
    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;
    void updateAabbs() override;

    // The world's rigid bodies in the order of Bullet's object array.
    const std::vector<btCollisionObject*>& bodies();
    bool staticsStayAsleep() const { return awakeStatics_ == 0; }

protected:
    void saveKinematicState(btScalar timeStep) override;

private:
    void noteAdded(btCollisionObject* o);
    void noteRemoved(btCollisionObject* o);
    std::vector<btCollisionObject*> bodies_;
    bool bodiesStale_ = true;
    int awakeStatics_ = 0;  // objects other than bodies that joined awake or not static
};

struct PhysicsWorld::Impl {
    explicit Impl(Scene& s);
    ~Impl();

    Scene& scene;
    uint64_t syncedChanges = ~0ull;    // Transform::changeCount() at the last syncMoved
    size_t syncedEntries = ~size_t(0);
    // Bullet's default pools hold 4096 contact manifolds and pair algorithms (4 MB a world); a
    // level touches well under a hundred at once, and past the pools Bullet uses the heap.
    static btDefaultCollisionConstructionInfo poolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 256;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
        return info;
    }
    btDefaultCollisionConfiguration config{poolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    BodyStepWorld world{&dispatcher, &broadphase, &solver, &config};
    Vec3 gravity{0, -9.81f, 0};

    std::vector<std::unique_ptr<PhysicsEntry>> entries;  // creation order, never pointer order
    std::unordered_map<const GameObject*, PhysicsEntry*> byObject;  // lookup only
    // The entries with a Rigidbody and those without, each in creation order. A step syncs
    // the bodies; the static entries only when a watched transform moved or a collider switch
    // changed since they were last looked at (everything else reaches them through the
    // components' own hooks at once). Rebuilt when an entry comes, goes or changes kind.
    std::vector<PhysicsEntry*> bodies, statics;
    bool listsStale = true;
    uint64_t staticsSynced = ~0ull;   // Transform::watchedChangeCount() at the last full sync
    uint64_t switchesSynced = ~0ull;  // ColliderSwitch::edits() then
    uint64_t staticsMoved = ~0ull;    // Transform::watchedChangeCount() at the last move check
    // Line tests look at the bodies four at a time (a handful, bounds kept at their current
    // pose) and at the static objects through their own tree. Bullet's broadphase, grown insert by
    // insert for finding pairs, cost the traffic's line tests about twice as much.
    StaticBounds staticTree;
    // The bodies' bounds (slotMin, slotMax of those in the world) four to a quad, in the order of
    // `bodies`, whose index each lane leads to. Rebuilt at the first query after any body's
    // bounds or the list changed.
    std::vector<BoundsQuad> bodyQuads;
    bool bodyQuadsStale = true;
    void refreshBodyQuads();
    bool staticTreeStale = true;
    std::vector<btCollisionObject*> staticMoves;  // static objects moved since the tree was updated
    uint64_t staticProxyMoves = 0;  // static Bullet objects added or moved since the last rebalance
    void refreshStaticTree();
    void updateStaticTree();
    void refreshBounds(PhysicsEntry& e);
    uint64_t nextSerial = 1;
    uint64_t removals = 0;  // entries removed so far
    std::vector<std::pair<uint64_t, uint64_t>> touching;  // sorted serial pairs of the last step
    std::vector<PendingContact> pending;
    std::shared_ptr<int> token = std::make_shared<int>(0);

    PhysicsEntry* find(const GameObject& obj) const;
    PhysicsEntry& entryFor(GameObject& obj);
    void dropIfEmpty(PhysicsEntry& e);
    void removeEntry(PhysicsEntry& e);

    // Brings one entry in line with its components: rebuilds when what it is made of changed,
    // moves it when only its transform did.
    void sync(PhysicsEntry& e);
    void rebuild(PhysicsEntry& e);
    void move(PhysicsEntry& e);
    void refreshLists();
    void syncAll();
    void syncMoved();  // transform-only check, for queries between steps
    void applyBodySettings(PhysicsEntry& e);
    void applyContinuousCollision(PhysicsEntry& e);
    void applyForces(PhysicsEntry& e, float dt);
    void writeBack(PhysicsEntry& e);
    void collectContacts();
    void settleStaticProxies();
    void dispatchContacts();

    void setBodyPose(PhysicsEntry& e, Vec3 objectPos, const Quat& rot, bool resetInterpolation);
    bool rayTest(Vec3 from, Vec3 to, RaycastHit* hit);
};

// The world of the scene the component lives in, created on first use; records the link.
PhysicsWorld& linkWorld(Component& c, PhysicsLink& link);

}  // namespace engine
