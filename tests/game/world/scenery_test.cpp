// Scenery animators and the atlas merge, on small fixture objects.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "game/world/AtlasMagickHelper.h"
#include "game/world/AtlasMagickMerge.h"
#include "game/world/StaticScenery.h"
#include "game/world/arachareket.h"
#include "game/world/ruzgartirbunleri.h"
#include "game/world/teslagameplayrotate.h"
#include "game/world/tirvekamyon180.h"
#include "game/world/yeldegirmenleri.h"
#include "support/scene_harness.h"

using namespace engine;

namespace {
// Angle (degrees) of a rotation about a unit axis, from its quaternion.
float turned(const Quat& q, Vec3 axis) {
    // A turn by t about the axis has the quaternion (axis * sin(t/2), cos(t/2)). The dot product
    // recovers the sine and atan2 the half angle: for 45 degrees, 0.383 and 0.924 give 22.5,
    // doubled to 45. Any part of the rotation about another axis is ignored.
    return 2 * std::atan2(q.x * axis.x + q.y * axis.y + q.z * axis.z, q.w) * kRad2Deg;
}
// A mesh with a chosen vertex count, which is what the merge limit counts; the one triangle is the
// same for every size. Vertex 0 is always at the origin, and the merge test relies on that to
// check where a piece ends up.
MeshPtr meshOf(int vertices, const char* name = "piece") {
    auto m = std::make_shared<Mesh>();
    m->name = name;
    for (int v = 0; v < vertices; ++v) m->positions.push_back({float(v % 7), float(v % 3), float(v % 5)});
    m->indices = {0, 1, 2};
    return m;
}
}  // namespace

TEST(Rotors, TurnPerFrameWhileTheSceneryCarMovesPerSecond) {
    // Two frame rates over the same half second tell the two kinds of motion apart: a per-frame
    // turn halves at 30 fps, and a per-second move stays the same.
    for (double fps : {60.0, 30.0}) {
        SceneHarness h;
        h.load(2);
        Scene& s = h.scene();
        // Parts stand tilted, so a turn about a world axis would not pass for one about their own.
        const Quat sail0 = Quat::euler(0, 60, 0), rotor0 = Quat::euler(40, 0, 0);
        GameObject& sail = s.create("sail");
        sail.transform().setLocalRotation(sail0);
        GameObject& rotor = s.create("rotor");
        rotor.transform().setLocalRotation(rotor0);
        s.create("mills").addComponent<world::yeldegirmenleri>().ruzgartirbun = {&sail};
        s.create("turbines").addComponent<world::ruzgartirbunleri>().ruzgartirbun = {&rotor};
        // A component with no rotors assigned must get through the frames as well.
        s.create("empty").addComponent<world::yeldegirmenleri>();
        GameObject& car = s.create("car");
        car.transform().setLocalRotation(Quat::euler(0, 90, 0));  // drives along +x
        car.addComponent<world::arachareket>();
        const int frames = int(fps / 2);  // half a second
        for (int f = 0; f < frames; ++f) h.engine().frame(1.0 / fps);
        const float expected = 1.5f * float(frames);  // 45 degrees at 60 fps, 22.5 at 30
        // Multiplying by the inverse of the starting rotation leaves only the turn made since, in
        // the part's own frame. The sail turns about its x axis and the turbine rotor about its z
        // axis.
        EXPECT_NEAR(turned(sail0.inverse() * sail.transform().localRotation(), {1, 0, 0}), expected, 1e-2f) << fps;
        EXPECT_NEAR(turned(rotor0.inverse() * rotor.transform().localRotation(), {0, 0, 1}), expected, 1e-2f) << fps;
        // 15 units in half a second is 30 per second, at both frame rates. The car faces +x, so z
        // must stay at 0.
        EXPECT_NEAR(car.transform().position().x, 15, 1e-3f) << fps;
        EXPECT_NEAR(car.transform().position().z, 0, 1e-3f) << fps;
    }
}

TEST(Rotors, OneTimeTurnsAreAboutTheObjectsOwnAxis) {
    SceneHarness h;
    h.load(2);
    Scene& s = h.scene();
    // Pitched as well as turned: about the world's y axis the nose would swing off the pitch.
    const Quat start = Quat::euler(30, 30, 0);
    // The argument serves only to name the component type. The start rotation is set before the
    // component is added, and no frame runs afterwards, so the turn has to be complete when
    // instantiate returns.
    auto make = [&](auto tag) -> GameObject& {
        return s.instantiate([&](Scene& sc) -> GameObject& {
            GameObject& o = sc.create("o");
            o.transform().setLocalRotation(start);
            o.addComponent<decltype(tag)>();
            return o;
        });
    };
    GameObject& a = make(world::teslagameplayrotate{});
    GameObject& b = make(world::tirvekamyon180{});
    // Compares where forward and up point instead of the quaternions themselves, because q and -q
    // are the same rotation. Two directions are needed: forward alone would miss a roll about it.
    auto expectFacing = [](const Transform& t, const Quat& want) {
        const Vec3 f = t.localRotation() * Vec3::forward(), u = t.localRotation() * Vec3{0, 1, 0};
        const Vec3 wf = want * Vec3::forward(), wu = want * Vec3{0, 1, 0};
        EXPECT_NEAR(f.x, wf.x, 1e-4f); EXPECT_NEAR(f.y, wf.y, 1e-4f); EXPECT_NEAR(f.z, wf.z, 1e-4f);
        EXPECT_NEAR(u.x, wu.x, 1e-4f); EXPECT_NEAR(u.y, wu.y, 1e-4f); EXPECT_NEAR(u.z, wu.z, 1e-4f);
    };
    // Multiplying on the right turns about the object's own y axis; on the left it would be the
    // world's.
    expectFacing(a.transform(), start * Quat::axisAngle({0, 1, 0}, -90));
    expectFacing(b.transform(), start * Quat::axisAngle({0, 1, 0}, 180));
}

TEST(AtlasHelper, GivesTheObjectItsOwnCopyWithAtlasCoordinates) {
    SceneHarness h;
    h.load(2);
    for (bool makestatic : {false, true}) {
        GameObject& o = h.scene().create("rock");
        auto orig = meshOf(3, "rock");
        orig->uvs = {{0, 0}, {1, 0}, {1, 1}};
        o.addComponent<MeshFilter>().sharedMesh = orig;
        o.addComponent<MeshRenderer>();
        auto& helper = o.addComponent<world::AtlasMagickHelper>();
        // The filter and the helper share one mesh here, so writing the atlas coordinates in place
        // would show up in orig. The checks below on the copy and on orig->uvs would catch that.
        helper.origMesh = orig;
        const std::vector<Vec2> atlasUvs = {{0.5f, 0.5f}, {0.25f, 0.5f}, {0.5f, 0.25f}};
        helper.uvs = atlasUvs;
        helper.uvMaterial = std::make_shared<Material>("atlas");
        helper.makestatic = makestatic;
        h.frame(1);
        MeshPtr copy = o.getComponent<MeshFilter>()->sharedMesh;
        EXPECT_NE(copy, orig);
        EXPECT_EQ(copy->name, "Clone: rock");
        EXPECT_EQ(copy->uvs, atlasUvs);
        EXPECT_EQ(copy->positions, orig->positions);
        EXPECT_EQ(orig->uvs[1], (Vec2{1, 0}));  // the source is never changed
        EXPECT_EQ(copy->indices, orig->indices);
        EXPECT_EQ(helper.origMesh, nullptr);  // the helper no longer holds the model
        EXPECT_TRUE(helper.uvs.empty());
        EXPECT_EQ(o.getComponent<MeshRenderer>()->sharedMaterial(), helper.uvMaterial);
        EXPECT_TRUE(helper.complete);
        EXPECT_EQ(world::isStaticScenery(o), makestatic);
    }
}

TEST(AtlasMerge, SpillsPastTheVertexLimitIntoAnOverflowObject) {
    // The limit is tested before a piece is added: it is taken while the count so far is below
    // 64000, and the sum may then go past it. In the first case the third piece finds 60000 and
    // brings the mesh to 90000; the fourth finds 90000 and spills, together with all that follow.
    struct Case { std::vector<int> pieces; int taken; };
    const Case cases[] = {
        {{30000, 30000, 30000, 30000, 30000}, 3},  // counts 0, 30000, 60000 before the taken ones
        {{63999, 1, 1}, 2},                        // exactly 63999 before still takes the next
        {{64000, 1}, 1},                           // one more vertex and it does not
        {{100, 200}, 2},                           // under the limit: no overflow at all
    };
    for (const Case& c : cases) {
        SceneHarness h;
        h.load(2);
        Scene& s = h.scene();
        GameObject& root = s.create("merge");
        // Away from the origin, so that a merge in world coordinates would be noticed. Piece 0's
        // first vertex is at (10, 0, 0) in the world and must become (0, 0, 0) in the root's mesh.
        root.transform().setPosition({10, 0, 0});
        root.addComponent<MeshRenderer>();
        root.addComponent<MeshCollider>();
        auto& merge = root.addComponent<world::AtlasMagickMerge>();
        merge.mat = std::make_shared<Material>("atlas");
        GameObject& box = s.create("pieces", &root.transform());
        int total = 0;
        for (size_t k = 0; k < c.pieces.size(); ++k) {
            GameObject& p = s.create("p" + std::to_string(k), &box.transform());
            p.transform().setLocalPosition({0, 0, float(k)});
            p.addComponent<MeshFilter>().sharedMesh = meshOf(c.pieces[k]);
            total += c.pieces[k];
        }
        // The flag is a request for one merge: the next frame carries it out and clears it.
        merge.runInEditor = true;
        h.frame(1);
        EXPECT_FALSE(merge.runInEditor);
        int takenVerts = 0;
        for (int k = 0; k < c.taken; ++k) takenVerts += c.pieces[size_t(k)];
        // The root was given no MeshFilter, so the merge has to add one.
        ASSERT_NE(root.getComponent<MeshFilter>(), nullptr);
        EXPECT_EQ(int(root.getComponent<MeshFilter>()->sharedMesh->vertexCount()), takenVerts);
        EXPECT_EQ(merge.count, takenVerts);
        EXPECT_EQ(root.getComponent<MeshCollider>()->mesh(), root.getComponent<MeshFilter>()->sharedMesh);
        EXPECT_EQ(root.getComponent<MeshRenderer>()->sharedMaterial(), merge.mat);
        const bool spill = c.taken < int(c.pieces.size());
        EXPECT_EQ(merge.created, spill);
        GameObject* over = s.findIncludingInactive("AtlasMagickOverFill");
        // Stops the test on a mismatch, since the block below uses the overflow object whenever a
        // spill is expected.
        ASSERT_EQ(over != nullptr, spill);
        if (spill) {
            auto* next = over->getComponent<world::AtlasMagickMerge>();
            // Still set after this frame, so the overflow does its own merge in the next one. Its
            // pieces wait under "PlaceHere" until then.
            EXPECT_TRUE(next->runInEditor);
            EXPECT_EQ(next->mat, merge.mat);
            EXPECT_EQ(int(over->transform().find("PlaceHere")->childCount()), int(c.pieces.size()) - c.taken);
            h.frame(1);  // the overflow merges what it was given
            EXPECT_EQ(int(over->getComponent<MeshFilter>()->sharedMesh->vertexCount()), total - takenVerts);
        }
        h.frame(1);
        EXPECT_EQ(s.findIncludingInactive("pieces"), nullptr);  // the merged container is gone
        // A merged piece keeps its world place: piece 0's first vertex sits at the merge root + 0.
        EXPECT_EQ(root.getComponent<MeshFilter>()->sharedMesh->positions[0], (Vec3{0, 0, 0}));
        // Merging again takes nothing and keeps the merged mesh.
        MeshPtr before = root.getComponent<MeshFilter>()->sharedMesh;
        // The container is gone by now, so a second call finds no pieces. It must not replace the
        // merged mesh with an empty one.
        merge.EditorCombined();
        EXPECT_EQ(root.getComponent<MeshFilter>()->sharedMesh, before);
    }
}

TEST(AtlasMerge, ReleasesTheMergedPiecesMeshesButNotTheSpilledOnes) {
    SceneHarness h;
    h.load(2);
    Scene& s = h.scene();
    GameObject& root = s.create("merge");
    root.addComponent<MeshRenderer>();
    root.addComponent<MeshCollider>();
    auto& merge = root.addComponent<world::AtlasMagickMerge>();
    merge.mat = std::make_shared<Material>("atlas");
    GameObject& box = s.create("pieces", &root.transform());
    GameObject& group = s.create("group", &box.transform());  // a piece deeper in the container
    MeshFilter* pieces[3];
    // The first two add up to 64000 in whichever order they are visited, so the last piece always
    // finds the limit reached and spills.
    const int sizes[3] = {63000, 1000, 5};
    for (int k = 0; k < 3; ++k) {
        // The middle piece sits one level deeper, so a merge that looked only at the container's
        // direct children would miss it.
        GameObject& p = s.create("p" + std::to_string(k), k == 1 ? &group.transform() : &box.transform());
        pieces[k] = &p.addComponent<MeshFilter>();
        pieces[k]->sharedMesh = meshOf(sizes[k]);
    }
    MeshPtr spilled = pieces[2]->sharedMesh;
    merge.EditorCombined();  // within the frame: the container is still there
    EXPECT_EQ(pieces[0]->sharedMesh, nullptr);
    EXPECT_EQ(pieces[1]->sharedMesh, nullptr);
    EXPECT_EQ(pieces[2]->sharedMesh, spilled);  // moved to the overflow, merged there later
    EXPECT_EQ(int(root.getComponent<MeshFilter>()->sharedMesh->vertexCount()), 64000);
    EXPECT_EQ(root.getComponent<MeshCollider>()->mesh(), root.getComponent<MeshFilter>()->sharedMesh);
}

TEST(AtlasMerge, LevelSceneryIsMergedIntoFewDrawCalls) {
    SceneHarness h;
    h.load(4);
    // Counts what would really be drawn: an active object whose renderer is enabled and visible
    // and whose filter has a mesh. Pieces emptied or hidden by a merge drop out.
    auto drawn = [&] {
        int n = 0;
        for (auto& o : h.scene().objects())
            if (o->activeInHierarchy())
                if (auto* r = o->getComponent<MeshRenderer>(); r && r->enabled() && r->visible)
                    if (auto* f = o->getComponent<MeshFilter>(); f && f->sharedMesh) ++n;
        return n;
    };
    // Counted before the first frame, while the merges have yet to run.
    const int before = drawn();
    h.frame(2);
    const int after = drawn();
    RecordProperty("renderers_before", before);
    RecordProperty("renderers_after", after);
    std::printf("level 4 mesh renderers: %d before merging, %d after\n", before, after);
    // Fewer than a quarter may remain: of 400 renderers, 99 pass and 100 fail.
    EXPECT_LT(after * 4, before);
    // No merge in the level may reach the vertex limit, as each overflow object would bring
    // another draw call.
    for (auto* m : h.scene().findComponents<world::AtlasMagickMerge>()) EXPECT_FALSE(m->created);
}
