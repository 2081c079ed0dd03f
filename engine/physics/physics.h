// Rigid bodies, box and mesh colliders, ray casts, line tests and contacts, over Bullet.
//
// One physics world per scene (a SceneSystem), stepped exactly once per fixed step (0.02 s) after
// every fixedUpdate of that step. Units: metres, kilograms, seconds, newtons. Forces accumulate
// until the next step and are then cleared. Contact callbacks (onCollisionEnter on every component
// of both objects) run after the step, once per new pair; never destroy or move bodies inside one:
// collect, act after the step.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/core.h"

namespace engine {

struct Mesh;
class PhysicsWorld;

// The event data is transient. Do not store a reference to it beyond the callback.
struct Collision {
    GameObject* other = nullptr;  // the other object of the pair (the one owning its collider's body)
    Vec3 impulse;                 // total impulse of the step on this object, world vector, N*s
    Vec3 relativeVelocity;        // other's velocity minus ours at the step, m/s
    Vec3 point;                   // one contact point, world
};

struct RaycastHit {
    GameObject* object = nullptr;  // object carrying the collider hit
    Vec3 point;
    Vec3 normal;
    float distance = 0;
};

enum class ForceMode { Force, Impulse, Acceleration, VelocityChange };

// Flags for Rigidbody::constraints.
enum Constraint : unsigned {
    FreezeNone = 0,
    FreezePositionX = 1 << 0, FreezePositionY = 1 << 1, FreezePositionZ = 1 << 2,
    FreezeRotationX = 1 << 3, FreezeRotationY = 1 << 4, FreezeRotationZ = 1 << 5,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
};

// A dynamic body on the object; its colliders are the BoxColliders on the same object (a
// compound; the centre of mass is the volume-weighted centre of the boxes). Set mass, drag and
// constraints before the first step or at any time; changes apply next step. Bodies never fall
// asleep on their own. A disabled Rigidbody takes its object out of the world with its boxes.
// Per step the body is first damped by `drag` (exactly e^(-drag*dt)), then the step's forces,
// quadratic drag from the velocity at the start of the step, gravity and contacts act.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;
    const char* typeName() const override { return "Rigidbody"; }
    void inspect(Inspector& in) const override;
    void awake() override;
    void onDestroy() override;
    void onEnable() override;
    void onDisable() override;

    float mass = 1;            // kg
    float drag = 0;            // linear drag per second: dv/dt = -drag * v
    float dragQuadratic = 0;   // quadratic drag: force = -dragQuadratic * |v| * v (N per (m/s)^2);
                               // capped so one step can stop the body but never reverse it
    float angularDrag = 0.05f; // per second, like drag: dw/dt = -angularDrag * w
    float friction = 0.5f;     // surface friction of this body's colliders
    bool useGravity = true;
    bool isKinematic = false;  // moved only by teleport or its transform; a transform move pushes
                               // dynamic bodies (a teleport does not); forces are ignored
    unsigned constraints = FreezeNone;
    bool continuousCollision = false;  // swept tests each step, so a fast body cannot pass
                                       // through a thin collider between two steps

    Vec3 velocity() const;                 // m/s, world
    void setVelocity(Vec3 v);              // m/s, world; takes effect at once; frozen axes stay 0
    Vec3 angularVelocity() const;          // rad/s
    void setAngularVelocity(Vec3 w);
    void addForce(Vec3 f, ForceMode mode = ForceMode::Force);          // world axes
    void addRelativeForce(Vec3 f, ForceMode mode = ForceMode::Force);  // the body's own axes
    Vec3 position() const;                 // the body's world position (same as the transform's)
    Quat rotation() const;
    void teleport(Vec3 position);          // moves body and transform, keeps velocity
    void teleport(Vec3 position, const Quat& rotation);
    void sleep();
    void wakeUp();

    // Internal: the world keeps the Bullet object behind this.
    struct Impl;
    Impl* impl() const { return impl_.get(); }

private:
    std::unique_ptr<Impl> impl_;
};

// A collider's on/off setting that reads and assigns as a bool. Assignments are counted
// process-wide, so a world rechecks its static colliders only in a step after one changed.
class ColliderSwitch {
public:
    constexpr ColliderSwitch(bool on = false) : on_(on) {}
    ColliderSwitch(const ColliderSwitch&) = default;
    ColliderSwitch& operator=(bool on) {
        on_ = on;
        ++edits_;
        return *this;
    }
    ColliderSwitch& operator=(const ColliderSwitch& o) { return *this = bool(o); }
    operator bool() const { return on_; }
    static uint64_t edits() { return edits_; }  // assignments to any switch so far

private:
    bool on_;
    static inline uint64_t edits_ = 0;
};

// Box collider; centre and size in the object's local space (scaled by its transform).
// Without a Rigidbody on the object it is static and follows its transform when moved.
class BoxCollider : public Component {
public:
    BoxCollider();
    ~BoxCollider() override;
    const char* typeName() const override { return "BoxCollider"; }
    void awake() override;
    void onDestroy() override;
    void onEnable() override;
    void onDisable() override;

    Vec3 center() const { return center_; }
    Vec3 size() const { return size_; }
    void setCenter(Vec3 c);
    void setSize(Vec3 s);
    ColliderSwitch isTrigger = false;  // a trigger blocks nothing, reports no contact and is not hit
                                       // by queries; a change is noticed at the next step
    float friction = 0.5f;   // for static boxes (bodies use Rigidbody::friction)

    struct Impl;
    Impl* impl() const { return impl_.get(); }

private:
    Vec3 center_{0, 0, 0};
    Vec3 size_{1, 1, 1};
    std::unique_ptr<Impl> impl_;
};

// Static triangle-mesh collider (scenery, merged meshes). The mesh is read at awake or on set
// and kept: its positions are used in place, so a mesh given to a collider must not change
// (meshes are shared const data). Triangles with out-of-range indices are dropped, a mesh
// without indices is a triangle list.
// It follows its object's transform; on an object with a Rigidbody it is left out of the world
// (a triangle mesh cannot move as a body).
class MeshCollider : public Component {
public:
    MeshCollider();
    ~MeshCollider() override;
    const char* typeName() const override { return "MeshCollider"; }
    void awake() override;
    void onDestroy() override;
    void onEnable() override;
    void onDisable() override;
    void setMesh(std::shared_ptr<const Mesh> mesh);
    std::shared_ptr<const Mesh> mesh() const { return mesh_; }

    struct Impl;
    Impl* impl() const { return impl_.get(); }

private:
    std::shared_ptr<const Mesh> mesh_;
    std::unique_ptr<Impl> impl_;
};

// Queries against every enabled, non-trigger collider of the active scene's world, at the
// poses of the last step (static colliders moved since are synced first). A query whose start
// lies inside a box collider hits that box at distance 0, at the start, with the normal pointing
// back along the query: the box lies on the segment.
struct Physics {
    // Ray from origin along direction (normalised inside), up to maxDistance metres.
    static bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit* hit = nullptr);
    // Segment from a to b; true when anything lies on it.
    static bool linecast(Vec3 a, Vec3 b, RaycastHit* hit = nullptr);
    static Vec3 gravity();
    static void setGravity(Vec3 g);  // default (0, -9.81, 0)
};

// The scene's world; created on first use by a body or collider.
class PhysicsWorld : public SceneSystem {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    void fixedStep(double dt) override;
    void afterFixedStep() override;
    void onObjectDestroyed(GameObject& obj) override;
    bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit* hit);
    bool linecast(Vec3 a, Vec3 b, RaycastHit* hit);
    uint64_t stepCount() const { return steps_; }

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
    uint64_t steps_ = 0;
};

}  // namespace engine
