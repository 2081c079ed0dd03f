// Colliders: boxes resized or moved after creation, scale, static boxes that follow their
// transform, objects and colliders leaving and re-entering the world, triangle meshes.
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/render.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

// Height of the first surface under (x, z), or -1 when nothing is below.
float surfaceAt(float x, float z) {
    RaycastHit hit;
    return Physics::raycast({x, 50, z}, {0, -1, 0}, 100, &hit) ? hit.point.y : -1;
}

TEST_F(PhysicsTest, StaticBoxSizeAndCentreChangeAtOnce) {
    GameObject& o = staticBox("pillar", {0, 0, 0}, {1, 1, 1});
    auto* box = o.getComponent<BoxCollider>();
    EXPECT_NEAR(surfaceAt(0, 0), 0.5f, 1e-4);
    box->setSize({1, 4, 1});
    EXPECT_NEAR(surfaceAt(0, 0), 2, 1e-4);
    box->setCenter({3, 0, 0});
    EXPECT_EQ(surfaceAt(0, 0), -1);
    EXPECT_NEAR(surfaceAt(3, 0), 2, 1e-4);
    o.transform().setLocalScale({1, 0.5f, 1});  // object scale applies to size and centre
    EXPECT_NEAR(surfaceAt(3, 0), 1, 1e-4);
}

TEST_F(PhysicsTest, BodyShapeChangeAfterCreationChangesWhereItRests) {
    staticBox("ground", {0, -0.5f, 0}, {20, 1, 20});
    Rigidbody& rb = body("crate", {0, 0.5f, 0}, 1, true);
    rb.constraints = FreezeRotation;
    steps(50);
    EXPECT_NEAR(rb.transform().position().y, 0.5f, 0.03f);
    auto* box = rb.gameObject().getComponent<BoxCollider>();
    box->setSize({1, 3, 1});
    box->setCenter({0, 1, 0});  // the box now reaches 2.5 m below... and above the origin
    steps(100);
    EXPECT_NEAR(rb.transform().position().y, 0.5f, 0.03f);  // bottom of the box at the origin - 0.5
    EXPECT_NEAR(surfaceAt(0, 0), rb.transform().position().y + 2.5f, 0.01f);
}

TEST_F(PhysicsTest, SeveralBoxesMakeOneBody) {
    Rigidbody& rb = body("truck", {0, 0, 0});  // a cab at the origin...
    auto& trailer = rb.gameObject().addComponent<BoxCollider>();
    trailer.setSize({1, 2, 3});
    trailer.setCenter({0, 0.5f, 3});  // ...and a trailer behind it
    EXPECT_NEAR(surfaceAt(0, 0), 0.5f, 1e-4);
    EXPECT_NEAR(surfaceAt(0, 3), 1.5f, 1e-4);
    rb.addForce({5, 0, 0}, ForceMode::VelocityChange);
    steps(10);  // through the centre of mass: both move, nothing turns
    EXPECT_NEAR(surfaceAt(1, 0), 0.5f, 1e-4);
    EXPECT_NEAR(surfaceAt(1, 3), 1.5f, 1e-4);
    EXPECT_NEAR(rb.transform().position().x, 1, 1e-4);
    EXPECT_NEAR(rb.angularVelocity().length(), 0, 1e-5);
}

TEST_F(PhysicsTest, DisabledRigidbodyTakesItsBoxesOut) {
    Rigidbody& rb = body("ghost", {0, 0, 0}, 1, true);
    rb.setEnabled(false);
    EXPECT_EQ(surfaceAt(0, 0), -1);
    steps(10);
    EXPECT_FLOAT_EQ(rb.transform().position().y, 0);
    rb.setEnabled(true);
    EXPECT_NEAR(surfaceAt(0, 0), 0.5f, 1e-4);
}

TEST_F(PhysicsTest, StaticBoxFollowsItsTransformAndParent) {
    GameObject& road = scene().create("road");
    GameObject& seg = scene().create("segment", &road.transform());
    seg.addComponent<BoxCollider>().setSize({4, 1, 4});
    EXPECT_NEAR(surfaceAt(0, 0), 0.5f, 1e-4);
    seg.transform().setLocalPosition({0, 0, 10});
    EXPECT_EQ(surfaceAt(0, 0), -1);
    EXPECT_NEAR(surfaceAt(0, 10), 0.5f, 1e-4);
    road.transform().setPosition({0, 2, 0});  // an ancestor's move counts too
    EXPECT_NEAR(surfaceAt(0, 10), 2.5f, 1e-4);
}

TEST_F(PhysicsTest, BodyFallsWhenItsStaticFloorIsMovedAway) {
    GameObject& floor = staticBox("floor", {0, -0.5f, 0}, {4, 1, 4});
    Rigidbody& rb = body("crate", {0, 0.5f, 0}, 1, true);
    steps(25);
    const float rest = rb.transform().position().y;
    EXPECT_NEAR(rest, 0.5f, 0.03f);
    floor.transform().setPosition({100, -0.5f, 0});
    steps(25);
    EXPECT_LT(rb.transform().position().y, rest - 0.5f);
}

// A step looks at static colliders only when something they hang from moved or a collider
// switch changed: every way of taking a floor away from under a resting crate must still count.
TEST_F(PhysicsTest, CrateFallsHoweverItsStaticFloorGoesAway) {
    struct Case {
        const char* what;
        std::function<void(Scene&, GameObject& holder, GameObject& floor)> takeAway;
    };
    const std::vector<Case> cases = {
        {"holder moved", [](Scene&, GameObject& h, GameObject&) { h.transform().setPosition({100, 0, 0}); }},
        {"floor re-parented under a far object",
         [](Scene& s, GameObject&, GameObject& f) {
             GameObject& far = s.create("far");
             far.transform().setPosition({100, 0, 0});
             f.transform().setParent(&far.transform(), false);
         }},
        {"holder re-parented, then its new parent moved",
         [](Scene& s, GameObject& h, GameObject&) {
             GameObject& carrier = s.create("carrier");
             h.transform().setParent(&carrier.transform(), false);
             carrier.transform().setPosition({100, 0, 0});
         }},
        {"holder scaled down", [](Scene&, GameObject& h, GameObject&) { h.transform().setLocalScale({0.1f, 0.1f, 0.1f}); }},
        {"floor turned into a trigger",
         [](Scene&, GameObject&, GameObject& f) { f.getComponent<BoxCollider>()->isTrigger = true; }},
        {"holder deactivated", [](Scene&, GameObject& h, GameObject&) { h.setActive(false); }},
    };
    for (const Case& c : cases) {
        GameObject& holder = scene().create("holder");
        GameObject& floor = scene().create("floor", &holder.transform());
        floor.transform().setLocalPosition({0, -0.5f, 0});
        floor.addComponent<BoxCollider>().setSize({4, 1, 4});
        Rigidbody& rb = body("crate", {1.5f, 0.5f, 0}, 1, true);  // off the centre, over the floor's edge
        rb.constraints = FreezeRotation;
        steps(25);
        ASSERT_NEAR(rb.transform().position().y, 0.5f, 0.03f) << c.what;
        c.takeAway(scene(), holder, floor);
        steps(25);
        EXPECT_LT(rb.transform().position().y, -0.5f) << c.what;
        scene().destroy(rb.gameObject());
        scene().destroy(holder);
        steps();
    }
}

TEST_F(PhysicsTest, InactiveObjectsAndDisabledCollidersLeaveAndReturn) {
    GameObject& o = staticBox("gate", {0, 0, 0}, {2, 2, 2});
    auto* box = o.getComponent<BoxCollider>();
    o.setActive(false);
    EXPECT_EQ(surfaceAt(0, 0), -1);
    o.setActive(true);
    EXPECT_NEAR(surfaceAt(0, 0), 1, 1e-4);
    box->setEnabled(false);
    EXPECT_EQ(surfaceAt(0, 0), -1);
    box->setEnabled(true);
    EXPECT_NEAR(surfaceAt(0, 0), 1, 1e-4);
    box->isTrigger = true;  // noticed at the next step
    steps();
    EXPECT_EQ(surfaceAt(0, 0), -1);
}

TEST_F(PhysicsTest, InactiveBodyHoldsStillAndResumes) {
    Rigidbody& rb = body("paused", {0, 10, 0}, 1, true);
    GameObject& holder = scene().create("holder");
    rb.transform().setParent(&holder.transform(), true);
    holder.setActive(false);
    steps(20);
    EXPECT_FLOAT_EQ(rb.transform().position().y, 10);
    holder.setActive(true);
    steps(20);
    EXPECT_LT(rb.transform().position().y, 9.5f);
}

std::shared_ptr<Mesh> groundQuad() {
    auto m = std::make_shared<Mesh>();
    m->positions = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    m->indices = {0, 2, 1, 0, 3, 2, 0, 1, 99};  // the last triangle is out of range: dropped
    return m;
}

// Scenery either side of a road: one mesh whose two halves lie 30 m apart. Whatever parts
// the collider holds, queries meet the triangles on both sides and nothing in the gap, and a
// body rests on either side.
TEST_F(PhysicsTest, MeshWithAWideGapIsHitOnBothSidesAndNotBetween) {
    auto m = std::make_shared<Mesh>();
    for (float x0 : {-25.0f, 15.0f})
        for (float z0 : {-5.0f, 5.0f}) {  // two quads a side, so each side has triangles of its own
            const uint32_t k = uint32_t(m->positions.size());
            m->positions.insert(m->positions.end(), {{x0, 0, z0}, {x0 + 10, 0, z0}, {x0 + 10, 0, z0 + 10}, {x0, 0, z0 + 10}});
            m->indices.insert(m->indices.end(), {k, k + 2, k + 1, k, k + 3, k + 2});
        }
    GameObject& ground = scene().create("scenery");
    ground.transform().setPosition({0, 1, 0});
    ground.addComponent<MeshCollider>().setMesh(m);
    steps();
    EXPECT_NEAR(surfaceAt(-20, 0), 1, 1e-4);
    EXPECT_NEAR(surfaceAt(20, 10), 1, 1e-4);
    EXPECT_EQ(surfaceAt(0, 0), -1);  // the road between the sides
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({30, 3, 2}, {-1, -0.25f, 0}, 100, &hit));  // down onto the right side at x 22
    EXPECT_EQ(hit.object, &ground);
    EXPECT_NEAR(hit.point.y, 1, 1e-3);
    EXPECT_NEAR(hit.point.x, 22, 1e-2);
    for (float x : {-20.0f, 20.0f}) {
        Rigidbody& rb = body("crate", {x, 2, 0}, 1, true);
        rb.constraints = FreezeRotation;
        steps(60);
        EXPECT_NEAR(rb.transform().position().y, 1.5f, 0.03f) << x;
        scene().destroy(rb.gameObject());
    }
}

TEST_F(PhysicsTest, MeshColliderIsHitAndCarriesBodies) {
    GameObject& g = scene().create("terrain");
    g.transform().setPosition({0, 2, 0});
    g.addComponent<MeshCollider>().setMesh(groundQuad());
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({1, 10, 1}, {0, -1, 0}, 20, &hit));
    EXPECT_EQ(hit.object, &g);
    EXPECT_NEAR(hit.point.y, 2, 1e-4);
    EXPECT_NEAR(std::fabs(hit.normal.y), 1, 1e-4);
    EXPECT_FALSE(Physics::raycast({6, 10, 0}, {0, -1, 0}, 20));  // off the quad

    Rigidbody& rb = body("crate", {0, 4, 0}, 1, true);
    rb.constraints = FreezeRotation;
    steps(100);
    EXPECT_NEAR(rb.transform().position().y, 2.5f, 0.05f);
}

TEST_F(PhysicsTest, MeshColliderAddedDuringABuildTakesItsMeshAtAwake) {
    GameObject& root = scene().instantiate([](Scene& s) -> GameObject& {
        GameObject& g = s.create("scenery");
        g.addComponent<MeshCollider>().setMesh(groundQuad());
        return g;
    });
    EXPECT_NEAR(surfaceAt(0, 0), 0, 1e-4);
    root.getComponent<MeshCollider>()->setMesh(nullptr);
    EXPECT_EQ(surfaceAt(0, 0), -1);
}

}  // namespace
}  // namespace physics_test
