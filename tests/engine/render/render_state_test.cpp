// Render state without a GL context: material instancing, camera choice and matrices, particle
// simulation, mesh helpers and quality.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/core.h"
#include "engine/render/render.h"

using namespace engine;

namespace {

// Gives each test its own Engine without opening a window. The quality level is shared by the
// whole process, so it is reset after each test.
class RenderStateTest : public ::testing::Test {
protected:
    Engine eng;
    void TearDown() override { QualitySettings::setLevel(1); }
    Scene& build(std::function<void(Scene&)> fn) {
        // Index 0 is registered anew on each call, so a test may build a second scene. Component
        // pointers should then be taken from the new scene, as the callers do.
        eng.scenes().registerScene(0, "render", std::move(fn));
        eng.scenes().loadScene(0);
        return *eng.scene();
    }
};

// Applies a column-major matrix to a point and divides by w, giving normalised device coordinates.
// The point must not lie in the camera's own plane, where w is 0.
Vec3 clip(const Mat4& m, Vec3 p) {
    float x = m.m[0] * p.x + m.m[4] * p.y + m.m[8] * p.z + m.m[12];
    float y = m.m[1] * p.x + m.m[5] * p.y + m.m[9] * p.z + m.m[13];
    float z = m.m[2] * p.x + m.m[6] * p.y + m.m[10] * p.z + m.m[14];
    float w = m.m[3] * p.x + m.m[7] * p.y + m.m[11] * p.z + m.m[15];
    return {x / w, y / w, z / w};
}

}  // namespace

TEST_F(RenderStateTest, MaterialInstanceIsPrivateToItsRenderer) {
    auto shared = std::make_shared<Material>("paint", Shader::Lit, Color{1, 0, 0, 1});
    MeshRenderer *a = nullptr, *b = nullptr;
    build([&](Scene& s) {
        a = &s.create("a").addComponent<MeshRenderer>();
        b = &s.create("b").addComponent<MeshRenderer>();
        a->setSharedMaterial(shared);
        b->setSharedMaterial(shared);
    });
    // The first material() call makes a copy for this renderer. From then on sharedMaterial() on
    // it returns the copy too, as checked below, while b keeps the original.
    MaterialPtr own = a->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(a->material(), own) << "later calls return the same instance";
    own->setColor(Color{0, 1, 0, 1});
    EXPECT_EQ(shared->color(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(b->sharedMaterial()->color(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(a->sharedMaterial(), own);

    // Made after a took its copy: b still points at the shared object and sees the new colour,
    // while the copy does not.
    shared->setColor("_SpecColor", Color{0.5f, 0.5f, 0.5f, 1});
    EXPECT_TRUE(b->sharedMaterial()->hasColor("_SpecColor")) << "shared edits reach every sharer";
    EXPECT_FALSE(own->hasColor("_SpecColor"));

    // Assigning a material drops the private copy, so the next material() must start over from the
    // shared one.
    a->setSharedMaterial(shared);
    EXPECT_NE(a->material(), shared) << "a new shared material is copied again on the next material()";

    MeshRenderer* bare = nullptr;
    // A renderer that was given no material still gets one from material(), and it is white.
    build([&](Scene& s) { bare = &s.create("bare").addComponent<MeshRenderer>(); });
    ASSERT_NE(bare->material(), nullptr);
    EXPECT_EQ(bare->material()->color(), (Color{1, 1, 1, 1}));
}

TEST_F(RenderStateTest, MaterialDefaultsAndQueues) {
    Material m("m");
    // A colour that was not set reads as white instead of failing; hasColor is the way to tell the
    // two apart.
    EXPECT_EQ(m.getColor("_Missing"), (Color{1, 1, 1, 1}));
    EXPECT_EQ(m.renderQueue, 2000);
    EXPECT_EQ(Material("glass", Shader::Transparent).renderQueue, 3000);
    // -1 hands the queue back to the shader family, as the level's tree reset does.
    struct Case { Shader shader; int set; int drawn; } cases[] = {
        {Shader::Lit, -1, 2000}, {Shader::Transparent, -1, 3000}, {Shader::Sky, -1, 1000}, {Shader::Lit, 2450, 2450}};
    // renderQueue holds what was set and queue() what is used. -1 resolves to the shader's
    // default, such as 3000 for Transparent, while an explicit 2450 is kept for Lit.
    for (const Case& c : cases) {
        Material q("q", c.shader);
        q.renderQueue = c.set;
        EXPECT_EQ(q.queue(), c.drawn);
    }
    // A setter must raise the version, so that code holding an older version number can notice the
    // edit.
    uint64_t v = m.version;
    m.setColor("_EmissionColor", Color{1, 0, 0, 1});
    EXPECT_GT(m.version, v);
}

TEST_F(RenderStateTest, MainCameraIsTheDeepestActiveEnabledOne) {
    Camera *low = nullptr, *high = nullptr, *off = nullptr;
    build([&](Scene& s) {
        low = &s.create("low").addComponent<Camera>();
        high = &s.create("high").addComponent<Camera>();
        off = &s.create("off").addComponent<Camera>();
        low->depth = 0;
        high->depth = 1;
        off->depth = 5;
        // This camera has the greatest depth, so picking by depth alone would choose it; being
        // disabled must rule it out.
        off->setEnabled(false);
    });
    EXPECT_EQ(Camera::main(), high);
    // Here the object is deactivated instead of the component. Both ways must take a camera out of
    // the choice, and the next camera in depth order follows.
    high->gameObject().setActive(false);
    EXPECT_EQ(Camera::main(), low);
    off->setEnabled(true);
    EXPECT_EQ(Camera::main(), off);
    low->gameObject().setActive(false);
    off->gameObject().setActive(false);
    // With every camera's object inactive there is no fallback, so callers have to expect null.
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(RenderStateTest, ViewLooksDownPlusZWithPlusXOnTheRight) {
    Camera* cam = nullptr;
    build([&](Scene& s) {
        cam = &s.create("cam").addComponent<Camera>();
        // Placed away from the origin, so a view matrix that ignored the position would fail.
        cam->transform().setPosition({2, 1, -3});
        cam->fieldOfView = 90;
        cam->nearClip = 1;
        cam->farClip = 100;
    });
    Mat4 vp = cam->projectionMatrix(1) * cam->viewMatrix();
    // This point lies 10 units straight ahead: it must land in the middle, with its depth between
    // the two clip planes.
    Vec3 ahead = clip(vp, {2, 1, 7});
    EXPECT_NEAR(ahead.x, 0, 1e-4f);
    EXPECT_NEAR(ahead.y, 0, 1e-4f);
    EXPECT_GT(ahead.z, -1);
    EXPECT_LT(ahead.z, 1);
    // At 90 degrees a point as far right as it is ahead sits on the right edge.
    EXPECT_NEAR(clip(vp, {12, 1, 7}).x, 1, 1e-4f);
    // 10 up at 10 ahead is 45 degrees, half of the 90 degree view, so it touches the top edge.
    EXPECT_NEAR(clip(vp, {2, 11, 7}).y, 1, 1e-4f);
    // 1 unit ahead is the near distance and maps to -1; z = 97 is 100 ahead, the far distance, and
    // maps to +1.
    EXPECT_NEAR(clip(vp, {2, 1, -2}).z, -1, 1e-4f) << "near plane";
    EXPECT_NEAR(clip(vp, {2, 1, 97}).z, 1, 1e-4f) << "far plane";

    // Yawed 90 degrees the camera looks down +x, and +z is on its left.
    cam->transform().setEulerAngles({0, 90, 0});
    // The product is a value and doesn't follow the camera, so it is computed again after the
    // turn.
    vp = cam->projectionMatrix(1) * cam->viewMatrix();
    EXPECT_NEAR(clip(vp, {12, 1, -3}).x, 0, 1e-4f);
    // 10 ahead and 3 towards +z, which is now left, so x comes out near -0.3.
    EXPECT_LT(clip(vp, {12, 1, 0}).x, 0);
}

TEST_F(RenderStateTest, ParticlesEmitAtTheirRateAndStopAfterTheirDuration) {
    ParticleSystem* ps = nullptr;
    build([&](Scene& s) {
        ps = &s.create("smoke").addComponent<ParticleSystem>();
        ps->emissionRate = 50;
        ps->lifetime = 10;
        ps->looping = false;
        ps->duration = 1;
        ps->maxParticles = 1000;
        ps->playOnAwake = true;
    });
    // Half a second at 50 per second makes 25. The allowance of 1 covers fractions of a particle
    // left over by the float steps.
    for (int i = 0; i < 30; ++i) ps->simulate(1 / 60.0f);
    EXPECT_NEAR(static_cast<int>(ps->particles().size()), 25, 1);
    EXPECT_TRUE(ps->isPlaying());
    // Runs on to 1.5 s, past the duration of 1 s, so emission has to stop at 50 instead of
    // reaching 75. The lifetime of 10 s keeps the early ones alive to be counted.
    for (int i = 0; i < 60; ++i) ps->simulate(1 / 60.0f);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_NEAR(static_cast<int>(ps->particles().size()), 50, 1) << "emission ends at the duration";
    // One step longer than the lifetime ends them all, without needing many small steps.
    ps->simulate(11);
    EXPECT_TRUE(ps->particles().empty()) << "particles die after their lifetime";
}

// An emitter riding a car at 50 m/s: a flame that follows its emitter stays within its own
// reach of the pipe; a trail is left behind, as far back as the car went in its lifetime.
TEST_F(RenderStateTest, AFollowingFlameStaysOnItsMovingEmitterWhileATrailIsLeftBehind) {
    for (bool follow : {true, false}) {
        ParticleSystem* ps = nullptr;
        build([&](Scene& s) {
            ps = &s.create("flame").addComponent<ParticleSystem>();
            ps->followEmitter = follow;
            ps->emissionRate = 120;
            ps->lifetime = 0.2f;
            ps->startSpeed = 6;
            // No spread, so the particles leave straight along the emitter's backward axis and
            // their distance along z is their full reach.
            ps->spread = 0;
            ps->playOnAwake = true;
        });
        float z = 0, farthest = 0;
        for (int i = 0; i < 60; ++i) {
            // The emitter moves about 0.83 m and then the particles are stepped, so each step sees
            // the new position.
            z += 50 / 60.0f;
            ps->transform().setPosition({0, 0, z});
            ps->simulate(1 / 60.0f);
            // Keeps the largest distance behind the emitter seen in any step, so a particle that
            // lagged for a moment also counts.
            for (auto& p : ps->particles()) farthest = std::max(farthest, z - p.position.z);
        }
        ASSERT_FALSE(ps->particles().empty());
        // 6 * 0.2 * 1.1 is 1.32 m, the farthest a particle can fly by itself. A trail is left
        // about 50 * 0.2 = 10 m behind, so the limit of 7.5 m below tells the two apart clearly.
        if (follow) EXPECT_LE(farthest, 6 * 0.2f * 1.1f + 1e-3f);  // start speed x longest life
        else EXPECT_GT(farthest, 50 * 0.15f);
    }
}

TEST_F(RenderStateTest, ParticlesRespectCapStopQualityAndTheirOwnSeed) {
    ParticleSystem *a = nullptr, *b = nullptr;
    build([&](Scene& s) {
        a = &s.create("a").addComponent<ParticleSystem>();
        b = &s.create("b").addComponent<ParticleSystem>();
        for (ParticleSystem* p : {a, b}) {
            // The same seed and settings in both systems must give the same particles, although
            // they are stepped in turn.
            p->seed = 7;
            p->emissionRate = 100;
            p->lifetime = 0.5f;
            p->startSpeed = 3;
            p->spread = 0.5f;
            p->maxParticles = 20;
            p->transform().setPosition({1, 2, 3});
        }
    });
    a->play();
    b->play();
    // The engine's generator is put in a known state before the simulation, so any draw from it
    // would show in the comparison below.
    eng.random().setSeed(1);
    for (int i = 0; i < 10; ++i) {
        a->simulate(0.01f);
        b->simulate(0.01f);
    }
    // Ten steps of 0.01 s at 100 per second. Fatal, because the loop indexes both systems by this
    // size.
    ASSERT_EQ(a->particles().size(), 10u);
    for (size_t i = 0; i < a->particles().size(); ++i) {
        EXPECT_EQ(a->particles()[i].velocity, b->particles()[i].velocity);
        // Within the cone around the local -z axis, at the start speed.
        Vec3 v = a->particles()[i].velocity;
        EXPECT_NEAR(v.length(), 3, 1e-4f);
        // spread is the cone's half angle in radians. cos(0.5) is about 0.878, and a smaller dot
        // product would lie outside the cone.
        EXPECT_GE(dot(v.normalized(), Vec3{0, 0, -1}), std::cos(0.5f) - 1e-4f);
    }
    Random fresh(1);
    // A fresh generator with the same seed gives its first value, which matches only if the
    // engine's one has not been used since.
    EXPECT_EQ(eng.random().next(), fresh.next()) << "particles never draw from the game's generator";

    // Another 0.3 s would bring 30 more particles, 40 in total, so the count can stay at 20 only
    // through the cap.
    for (int i = 0; i < 30; ++i) a->simulate(0.01f);
    EXPECT_EQ(a->particles().size(), 20u) << "capped at maxParticles";
    a->stop();
    // A short step lets the younger particles live on; the full second after it is longer than
    // what any of them has left.
    a->simulate(0.1f);
    EXPECT_FALSE(a->particles().empty()) << "live particles outlast stop()";
    a->simulate(1);
    EXPECT_TRUE(a->particles().empty());

    QualitySettings::setLevel(0);
    // Starts again from nothing with a higher cap, so neither old particles nor the limit of 20
    // can affect the count.
    a->clear();
    a->maxParticles = 1000;
    a->play();
    // 0.5 s at 100 per second would be 50, and half of that is 25. It also shows that one long
    // step emits its full share.
    a->simulate(0.5f);
    EXPECT_EQ(a->particles().size(), 25u) << "the fast level halves emission";
}

TEST_F(RenderStateTest, StepperAdvancesOnlyActiveSystemsInTheFrame) {
    ParticleSystem *on = nullptr, *off = nullptr;
    build([&](Scene& s) {
        on = &s.create("on").addComponent<ParticleSystem>();
        off = &s.create("off").addComponent<ParticleSystem>();
        for (ParticleSystem* p : {on, off}) {
            p->playOnAwake = true;
            p->emissionRate = 60;
            p->lifetime = 5;
        }
    });
    // Deactivated after the scene has loaded, with playOnAwake already set: being inactive must be
    // enough to keep it from emitting.
    off->gameObject().setActive(false);
    // Unlike the tests above, this goes through the engine's frame, which has to step the
    // particles itself. One second at 60 per second gives about 60.
    for (int i = 0; i < 60; ++i) eng.frame(1 / 60.0);
    EXPECT_NEAR(static_cast<int>(on->particles().size()), 60, 1);
    EXPECT_TRUE(off->particles().empty());
}

TEST(QualityTest, LevelIsClampedToTheTwoLevels) {
    // Values outside the range are held to the nearest end: -3 becomes 0 and 7 becomes 1.
    for (auto [set, got] : {std::pair{0, 0}, {1, 1}, {-3, 0}, {7, 1}}) {
        QualitySettings::setLevel(set);
        EXPECT_EQ(QualitySettings::level(), got) << set;
    }
    // This test has no fixture to reset the shared level, so it does so itself.
    QualitySettings::setLevel(1);
}

// Every triangle faces the way its vertices' normals point, and outward from the centre.
void expectOutward(const Mesh& m, Vec3 centre) {
    // Checked first because normals are read with position indices. A failure here leaves this
    // helper, not the calling test.
    ASSERT_EQ(m.normals.size(), m.positions.size());
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], c = m.positions[m.indices[i + 2]];
        Vec3 n = cross(b - a, c - a);
        // Comparing with the direction from the centre works for convex shapes with the centre
        // inside, so callers pass one part at a time.
        Vec3 mid = (a + b + c) / 3;
        // The comparison is strict, so a triangle with no area, whose cross product is zero, fails
        // as well.
        EXPECT_GT(dot(n, mid - centre), 0) << m.name << " triangle " << i / 3;
        EXPECT_GT(dot(n, m.normals[m.indices[i]]), 0) << m.name << " triangle " << i / 3;
    }
}

TEST(MeshesTest, HelpersBuildClosedOutwardShapesOfTheGivenSize) {
    auto box = meshes::box({2, 4, 6}, Color{1, 0, 0, 1}, {1, 1, 1});
    // Half of each size is taken off the centre: 1 - 1, 1 - 2 and 1 - 3. Three different sizes and
    // an offset centre would reveal swapped axes.
    EXPECT_EQ(box->boundsMin(), (Vec3{0, -1, -2}));
    EXPECT_EQ(box->boundsMax(), (Vec3{2, 3, 4}));
    // 6 faces of 2 triangles with 3 corners each.
    EXPECT_EQ(box->indices.size(), 36u);
    EXPECT_EQ(box->colors.size(), box->positions.size());
    expectOutward(*box, {1, 1, 1});

    auto cyl = meshes::cylinder(0.5f, 2, 12);
    // The bounds show the axis lies along x: a length of 2 reaches from -1 to 1, and the radius of
    // 0.5 shows in y.
    EXPECT_NEAR(cyl->boundsMin().x, -1, 1e-5f);
    EXPECT_NEAR(cyl->boundsMax().y, 0.5f, 1e-5f);
    expectOutward(*cyl, {});

    auto pl = meshes::plane(4, 10);
    EXPECT_EQ(pl->boundsMax(), (Vec3{2, 0, 5}));
    for (Vec3 n : pl->normals) EXPECT_EQ(n, Vec3::up());
    // The plane has no inside, so a point below it serves as the centre. A centre on the plane
    // itself would give a dot product of 0 and fail.
    expectOutward(*pl, {0, -1, 0});
}

TEST(MeshesTest, AppendTransformsAndKeepsFacesOutwardUnderMirroring) {
    auto src = meshes::box({1, 1, 1});
    Mesh dst;
    // A turn, an uneven scale and an offset together, so that positions and normals both need the
    // right treatment.
    meshes::append(dst, *src, Mat4::trs({10, 0, 0}, Quat::euler(0, 90, 0), {1, 2, 1}));
    // A negative scale on one axis reverses the winding. The triangles must be turned round again
    // or the faces would point inward.
    meshes::append(dst, *src, Mat4::trs({-10, 0, 0}, {}, {-1, 1, 1}));  // mirrored
    // A box has 24 vertices, 4 for each face so that normals stay flat, and 36 indices; two boxes
    // double both.
    ASSERT_EQ(dst.positions.size(), 48u);
    ASSERT_EQ(dst.indices.size(), 72u);
    // The merged mesh is split again because each box must be checked against its own centre.
    Mesh first, second;
    first.positions.assign(dst.positions.begin(), dst.positions.begin() + 24);
    first.normals.assign(dst.normals.begin(), dst.normals.begin() + 24);
    first.indices.assign(dst.indices.begin(), dst.indices.begin() + 36);
    second.positions.assign(dst.positions.begin() + 24, dst.positions.end());
    second.normals.assign(dst.normals.begin() + 24, dst.normals.end());
    // Indices of the second box count from the start of the merged mesh, so 24 is taken off to
    // match its separate vertex list.
    for (size_t i = 36; i < 72; ++i) second.indices.push_back(dst.indices[i] - 24);
    expectOutward(first, {10, 0, 0});
    expectOutward(second, {-10, 0, 0});
    EXPECT_NEAR(first.boundsMax().y, 1, 1e-5f) << "scaled by 2 in y";
    // An uneven scale changes the length of a transformed normal, so they have to be brought back
    // to length 1.
    for (Vec3 n : dst.normals) EXPECT_NEAR(n.length(), 1, 1e-5f);
}

TEST(MeshesTest, AppendFillsMissingStreamsAndSkipsBrokenTriangles) {
    Mesh dst;
    // The target starts with positions alone; appending must fill in its other streams so that
    // they stay as long as the positions.
    dst.positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    dst.indices = {0, 2, 1};
    // A copy of the plane, so the bad triangle is added to this mesh and not to the shared one.
    Mesh src = *meshes::plane(1, 1, Color{0, 1, 0, 1});
    src.indices.insert(src.indices.end(), {0, 1, 99});  // out of range
    meshes::append(dst, src, Mat4{});
    EXPECT_EQ(dst.colors.size(), dst.positions.size());
    EXPECT_EQ(dst.colors[0], (Color{1, 1, 1, 1})) << "existing vertices get white";
    // Index 3 is the first appended vertex, which brings its own green.
    EXPECT_EQ(dst.colors[3], (Color{0, 1, 0, 1}));
    EXPECT_EQ(dst.normals.size(), dst.positions.size());
    EXPECT_EQ(dst.uvs.size(), dst.positions.size());
    // The 3 indices already there plus the plane's 6. The triangle naming vertex 99 is left out as
    // a whole.
    EXPECT_EQ(dst.indices.size(), 9u);
    for (uint32_t i : dst.indices) EXPECT_LT(i, dst.positions.size());
}

TEST(MeshesTest, FlatAndSmoothNormals) {
    Mesh m;
    m.positions = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}};
    // The two triangles share the edge from vertex 0 to vertex 1, while vertices 2 and 3 belong to
    // one each. That gives both averaged and single normals to check.
    m.indices = {0, 1, 2, 0, 1, 3};  // floor facing +y, wall facing -x
    m.colors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};
    Mesh smooth = m;
    smooth.recalculateNormals();
    EXPECT_NEAR(smooth.normals[2].y, 1, 1e-5f);
    EXPECT_NEAR(smooth.normals[3].x, -1, 1e-5f);
    // The mean of (0, 1, 0) and (-1, 0, 0), brought to length 1, has x = -0.707.
    EXPECT_NEAR(smooth.normals[0].x, -std::sqrt(0.5f), 1e-5f) << "shared vertices average their faces";
    uint64_t v = m.version;
    // Each triangle gets its own three vertices, so 4 become 6 and the shared edge no longer
    // blends. Corner 5 came from vertex 3 and must keep its white.
    m.recalculateFlat();
    EXPECT_GT(m.version, v);
    ASSERT_EQ(m.positions.size(), 6u);
    EXPECT_EQ(m.colors[5], (Color{1, 1, 1, 1})) << "colours follow their split vertices";
    for (int i = 0; i < 3; ++i) EXPECT_EQ(m.normals[i], (Vec3{0, 1, 0}));
    for (int i = 3; i < 6; ++i) EXPECT_EQ(m.normals[i], (Vec3{-1, 0, 0}));
}
