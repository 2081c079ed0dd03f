// Ray casts and line tests: hits with point, normal and distance, misses, length limits, the
// nearest of several colliders, queries that start inside a box, and what queries do not see.
#include <cmath>
#include <vector>

#include "physics_fixture.h"

namespace physics_test {
namespace {

// Casts rays and segments at boxes in known places and checks which object is reported, and where.
// The fixture puts two static boxes in a row on the z axis, so most expected distances can be read
// off their faces, and tests add blockers or bodies in front of or behind them. One larger test
// uses the plain physics fixture and compares the engine with a brute-force search over random
// boxes. Queries need no step first, except where a test depends on something that only takes
// effect during one.
class Queries : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        near_ = &staticBox("near", {0, 0, 10}, {2, 2, 2});   // faces at z 9 and 11
        far_ = &staticBox("far", {0, 0, 20}, {2, 2, 2});     // faces at z 19 and 21
    }

public:
    // Public because the case tables take &Queries::near_ and &Queries::far_ inside test classes
    // derived from this one, and C++ does not let a derived class form such a pointer to a
    // protected member through the base's name.
    GameObject* near_;
    GameObject* far_;
};

TEST_F(Queries, RaycastCases) {
    // Distances run from the origin to the first face met: from z 15 it is 4 either way, to 19 or
    // back to 11, and from 11.01 it is 19 - 11.01 = 7.99. A start inside a box counts as a hit at
    // distance 0.
    struct Case {
        const char* what;
        Vec3 origin, direction;
        float length;
        GameObject* Queries::*expect;  // null: a miss
        float distance;
    } cases[] = {
        {"nearest of two", {0, 0, 0}, {0, 0, 1}, 100, &Queries::near_, 9},
        {"direction is normalised", {0, 0, 0}, {0, 0, 7}, 100, &Queries::near_, 9},
        {"short of the first", {0, 0, 0}, {0, 0, 1}, 8.9f, nullptr, 0},
        {"just reaches it", {0, 0, 0}, {0, 0, 1}, 9.1f, &Queries::near_, 9},
        {"from between them", {0, 0, 15}, {0, 0, 1}, 100, &Queries::far_, 4},
        {"backwards", {0, 0, 15}, {0, 0, -1}, 100, &Queries::near_, 4},
        {"beside them", {3, 0, 0}, {0, 0, 1}, 100, nullptr, 0},
        {"from inside a box hits it at the start", {0, 0, 10}, {0, 0, 1}, 100, &Queries::near_, 0},
        {"from inside a box, backwards", {0.5f, 0.5f, 10.5f}, {0, 0, -1}, 100, &Queries::near_, 0},
        {"from just inside a face, outward", {0, 0, 10.99f}, {0, 0, 1}, 100, &Queries::near_, 0},
        {"from just past a face sees the next", {0, 0, 11.01f}, {0, 0, 1}, 100, &Queries::far_, 7.99f},
        {"zero direction", {0, 0, 0}, {0, 0, 0}, 100, nullptr, 0},
        {"zero length", {0, 0, 0}, {0, 0, 1}, 0, nullptr, 0},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        bool got = Physics::raycast(c.origin, c.direction, c.length, &hit);
        ASSERT_EQ(got, c.expect != nullptr) << c.what;
        // After an expected miss there is no hit record to check, and c.expect is null and must
        // not be used.
        if (!got) continue;
        EXPECT_EQ(hit.object, this->*c.expect) << c.what;
        // Distance is in world units, not in multiples of the direction passed in: (0, 0, 7) still
        // gives 9.
        EXPECT_NEAR(hit.distance, c.distance, 1e-3) << c.what;
        EXPECT_NEAR(hit.point.z, c.origin.z + c.direction.normalized().z * c.distance, 1e-3) << c.what;
        // The normal points back against the ray. For a start inside a box no face was crossed,
        // yet the reversed direction is expected there too.
        EXPECT_NEAR(hit.normal.z, -c.direction.normalized().z, 1e-4) << c.what;
    }
}

TEST_F(Queries, LinecastCases) {
    // The order of the end points matters: 0 to 30 meets the near box first, 30 to 0 the far one.
    // A segment that starts inside the near box reports that box even when it goes on through the
    // far one.
    struct Case {
        Vec3 a, b;
        GameObject* Queries::*expect;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 30}, &Queries::near_},
        {{0, 0, 30}, {0, 0, 0}, &Queries::far_},
        {{0, 0, 0}, {0, 0, 8.9f}, nullptr},        // ends before the box
        {{0, 0, 12}, {0, 0, 18}, nullptr},         // the gap between them
        {{-5, 0, 10}, {5, 0, 10}, &Queries::near_}, // across
        {{0, 0, 5}, {0, 0, 5}, nullptr},           // a point is no segment
        {{0, 0, 10}, {0, 0, 10.5f}, &Queries::near_},  // wholly inside a box
        {{0.9f, 0, 9.5f}, {0.9f, 0, 30}, &Queries::near_},  // from inside, out through the other
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        bool got = Physics::linecast(c.a, c.b, &hit);
        ASSERT_EQ(got, c.expect != nullptr) << c.a.z << " -> " << c.b.z;
        if (got) {
            EXPECT_EQ(hit.object, this->*c.expect);
        }
        // Asks again without a record; the answer must not depend on whether one is passed.
        EXPECT_EQ(Physics::linecast(c.a, c.b), got) << "the hit record is optional";
    }
}

TEST_F(Queries, UnseenColliders) {
    struct Case {
        const char* what;
        // Takes the blocker out of sight in one particular way. Only the destroy case runs a step,
        // so the other changes must show in the very next query.
        std::function<void(GameObject&)> hide;
    } cases[] = {
        {"inactive object", [](GameObject& o) { o.setActive(false); }},
        {"disabled collider", [](GameObject& o) { o.getComponent<BoxCollider>()->setEnabled(false); }},
        {"inactive parent", [this](GameObject& o) {
             GameObject& p = scene().create("parent");
             o.transform().setParent(&p.transform(), true);
             p.setActive(false);
         }},
        {"destroyed object", [this](GameObject& o) {
             scene().destroy(o);
             steps();  // destruction lands at the end of the frame
         }},
    };
    for (const Case& c : cases) {
        // Its faces are at z 4 and 6, in front of the near box at 9, so it hides that box until it
        // is taken away.
        GameObject& blocker = staticBox("blocker", {0, 0, 5}, {2, 2, 2});
        RaycastHit hit;
        // Proves that the blocker is seen at first; without this, a box that never entered the
        // world would pass as hidden.
        ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 100, &hit));
        ASSERT_EQ(hit.object, &blocker);
        c.hide(blocker);
        ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 100, &hit)) << c.what;
        EXPECT_EQ(hit.object, near_) << c.what;
    }
    GameObject& trigger = staticBox("trigger", {0, 0, 5}, {2, 2, 2});
    trigger.getComponent<BoxCollider>()->isTrigger = true;
    // The trigger flag is a plain field that the world picks up at a step, so the query has to
    // wait for one.
    steps();
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 100, &hit));
    EXPECT_EQ(hit.object, near_) << "trigger";
}

// The nearest hit among many boxes, against a plain slab test of every box, before and after
// some of them move: whatever index the world keeps, it offers every box a segment meets.
TEST_F(PhysicsTest, NearestHitAmongManyBoxesMatchesTestingEachBox) {
    struct Placed {
        GameObject* object;
        Vec3 size;
    };
    Random rnd(17);
    std::vector<Placed> boxes;
    for (int i = 0; i < 60; ++i) {
        Vec3 size{rnd.range(0.5f, 6.0f), rnd.range(0.5f, 3.0f), rnd.range(0.5f, 40.0f)};
        GameObject& o = staticBox("b", {rnd.range(-30.0f, 30.0f), rnd.range(-2.0f, 2.0f), rnd.range(0.0f, 300.0f)}, size);
        boxes.push_back({&o, size});
    }
    for (int i = 0; i < 6; ++i) {
        Rigidbody& rb = body("car", {rnd.range(-6.0f, 6.0f), 0, rnd.range(0.0f, 300.0f)});
        boxes.push_back({&rb.gameObject(), {1, 1, 1}});
    }
    // Distance along the unit direction d from o to the box, or -1 when the ray misses it.
    auto entry = [](const Placed& b, Vec3 o, Vec3 d, float length) {
        const Vec3 c = b.object->transform().position(), h = b.size * 0.5f;
        float enter = 0, exit = length;
        const float oc[3] = {o.x - c.x, o.y - c.y, o.z - c.z}, dd[3] = {d.x, d.y, d.z}, hh[3] = {h.x, h.y, h.z};
        for (int k = 0; k < 3; ++k) {
            if (dd[k] == 0) {
                if (std::fabs(oc[k]) > hh[k]) return -1.0f;
                continue;
            }
            float t0 = (-hh[k] - oc[k]) / dd[k], t1 = (hh[k] - oc[k]) / dd[k];
            if (t0 > t1) std::swap(t0, t1);
            enter = std::max(enter, t0);
            exit = std::min(exit, t1);
        }
        return enter <= exit ? enter : -1.0f;
    };
    auto check = [&](const char* when) {
        int hits = 0;
        for (int r = 0; r < 300; ++r) {
            Vec3 o{rnd.range(-35.0f, 35.0f), rnd.range(-3.0f, 3.0f), rnd.range(-10.0f, 310.0f)};
            Vec3 d = r % 3 == 0 ? Vec3{0, 0, 1} : r % 3 == 1 ? Vec3{1, 0, 0} : Vec3{rnd.range(-1.0f, 1.0f), rnd.range(-0.2f, 0.2f), rnd.range(-1.0f, 1.0f)};
            d = d.normalized();
            const float length = rnd.range(2.0f, 60.0f);
            float best = -1, second = -1;
            GameObject* bestObject = nullptr;
            for (const Placed& b : boxes) {
                float t = entry(b, o, d, length);
                if (t < 0) continue;
                if (best < 0 || t < best) {
                    second = best;
                    best = t;
                    bestObject = b.object;
                } else if (second < 0 || t < second) {
                    second = t;
                }
            }
            RaycastHit hit;
            const bool got = Physics::raycast(o, d, length, &hit);
            ASSERT_EQ(got, best >= 0) << when << " ray " << r;
            if (!got) continue;
            ++hits;
            EXPECT_NEAR(hit.distance, best, 1e-3) << when << " ray " << r;
            if (second < 0 || second - best > 1e-3) {
                EXPECT_EQ(hit.object, bestObject) << when << " ray " << r;
            }
        }
        EXPECT_GT(hits, 30) << when;  // the case exercises hits, not only misses
    };
    steps();
    check("as placed");
    for (size_t i = 0; i < boxes.size(); i += 3)
        boxes[i].object->transform().setPosition({rnd.range(-30.0f, 30.0f), 0, rnd.range(0.0f, 300.0f)});
    check("some moved, before a step");
    steps();
    check("after a step");
    // Later moves reach the index query by query: a few boxes, the same few again, a box moved
    // twice between two queries, then more than half of them at once.
    struct Round {
        const char* when;
        size_t first, stride;
    };
    for (const Round& round : {Round{"a few", 1, 7}, Round{"the same few", 1, 7}, Round{"others", 4, 9},
                               Round{"most", 0, 2}, Round{"a few after most", 3, 11}}) {
        for (size_t i = round.first; i < 60; i += round.stride) {
            Transform& t = boxes[i].object->transform();
            t.setPosition({rnd.range(-30.0f, 30.0f), rnd.range(-2.0f, 2.0f), rnd.range(0.0f, 300.0f)});
            if (i % 3 == 0) t.setPosition(t.position() + Vec3{0, 0, 5});
            if (i % 4 == 0) Physics::raycast({0, 0, 0}, {0, 0, 1}, 10);  // a query between moves
        }
        check(round.when);
    }
}

TEST_F(Queries, BodiesAreHitWhereTheLastStepLeftThem) {
    Rigidbody& rb = body("mover", {0, 0, 3});
    rb.setVelocity({0, 0, 50});
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 100, &hit));
    EXPECT_EQ(hit.object, &rb.gameObject());
    // The front face of the 1 m cube at z 3. The speed is already set but has moved nothing, as no
    // step has run.
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3);
    steps();  // 1 m further
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 100, &hit));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3);
}

// A body's box turned 45 degrees about y: the start (0.6, 0, 30) lies inside the turned cube
// (its corner reaches 0.71 m out) though outside the same cube unturned.
TEST_F(Queries, AQueryFromInsideATurnedBodyHitsIt) {
    // At z 30 the body is well behind the far box, and the queries run along x, so neither fixture
    // box can be hit instead.
    Rigidbody& rb = body("turned", {0, 0, 30});
    rb.teleport({0, 0, 30}, Quat::euler(0, 45, 0));
    steps();
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0.6f, 0, 30}, {1, 0, 0}, 5, &hit));
    EXPECT_EQ(hit.object, &rb.gameObject());
    EXPECT_FLOAT_EQ(hit.distance, 0);
    // The same rule as for unturned boxes: from inside, the normal is the reversed direction, not
    // that of a slanted face.
    EXPECT_NEAR(hit.normal.x, -1, 1e-5);
    EXPECT_TRUE(Physics::linecast({0.6f, 0, 30}, {3, 0, 30}));
    EXPECT_FALSE(Physics::linecast({0.8f, 0, 30}, {3, 0, 30})) << "past the corner: outside";
}

}  // namespace
}  // namespace physics_test
