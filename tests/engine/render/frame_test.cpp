// Real frames through Mesa: what the scene state says is what the pixels show.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "frame_fixture.h"

using namespace rendertest;

namespace {

// Pixel (160, 90) of the 320x180 frame, where a camera looking down +z sees the point straight
// ahead.
constexpr Vec2 kCentre{FrameTest::kW / 2.0f, FrameTest::kH / 2.0f};

// Each call makes a new material, so a test that edits one later, or shares it between objects,
// keeps the pointer.
MaterialPtr lit(Color c) { return std::make_shared<Material>("lit", Shader::Lit, c); }
MaterialPtr unlit(Color c) { return std::make_shared<Material>("unlit", Shader::Unlit, c); }

void expectNear(Rgb got, Rgb want, int tol, const std::string& what) {
    EXPECT_NEAR(got.r, want.r, tol) << what;
    EXPECT_NEAR(got.g, want.g, tol) << what;
    EXPECT_NEAR(got.b, want.b, tol) << what;
}

// Rounds to the nearest level instead of truncating: 0.5 gives 127.5 and so 128.
Rgb toRgb(Color c) {
    return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
            static_cast<int>(std::lround(c.b * 255))};
}

}  // namespace

TEST_F(FrameTest, RedBoxInFrontOfTheCameraIsRedAtTheCentre) {
    build([](Scene& s) {
        camera(s, {0.5f, 0.7f, 0.9f, 1});
        // A box is centred on its position, so this one's near face stands at z = 4.5.
        boxAt(s, "box", {0, 0, 5}, {1, 1, 1}, lit(Color{1, 0, 0, 1}));
    });
    Image8 img = frame();
    Rgb c = img.at(kCentre);
    EXPECT_GT(c.r, 120);
    EXPECT_LT(c.g, 20);
    EXPECT_LT(c.b, 20);
    // The corner shows the sky (the camera's clear colour with no sky material).
    expectNear(img.at(2, 2), toRgb({0.5f, 0.7f, 0.9f, 1}), 2, "sky");
    // Behind the camera nothing is drawn.
    eng.scene()->find("box")->transform().setPosition({0, 0, -5});
    // The scene stays loaded between calls to frame, so moving the box is enough; the same pixel
    // must now show the sky.
    expectNear(frame().at(kCentre), toRgb({0.5f, 0.7f, 0.9f, 1}), 2, "box behind the camera");
}

TEST_F(FrameTest, SunAmbientAndSpecularShadeAFace) {
    RenderSettings* rs = nullptr;
    MaterialPtr m = lit(Color{1, 1, 1, 1});
    build([&](Scene& s) {
        camera(s);
        boxAt(s, "box", {0, 0, 3}, {2, 2, 1}, m);
        rs = &RenderSettings::of(s);
        rs->ambientLight = {0.2f, 0.2f, 0.2f, 1};
        rs->sunColor = {1, 1, 1, 1};
    });
    // sunDirection is the way the light travels, so +z runs away from the camera and strikes the
    // face turned toward it.
    rs->sunDirection = {0, 0, 1};  // straight onto the face the camera sees
    // From here on this int hides the lit() helper, which is why the material is made before it.
    int lit = frame().at(kCentre).r;
    rs->sunDirection = {0, 0, -1};  // from behind the box
    int dark = frame().at(kCentre).r;
    // White paint under 0.2 ambient gives 0.2 * 255 = 51; any sunlight leaking onto the face would
    // lift it above that.
    EXPECT_NEAR(dark, 51, 2) << "ambient only";
    EXPECT_GE(lit, 250) << "ambient plus full sun";

    rs->sunDirection = {0, 0, 1};
    // The face was close to 255 in the first half of the test, where a highlight could not show.
    // Halving both sun and paint leaves room above the plain shade for the specular to be
    // measured.
    rs->sunColor = {0.5f, 0.5f, 0.5f, 1};
    rs->ambientLight = {0, 0, 0, 1};
    m->setColor(Color{0.5f, 0.5f, 0.5f, 1});
    int plain = frame().at(kCentre).r;
    m->setColor("_SpecColor", Color{1, 1, 1, 1});
    int shiny = frame().at(kCentre).r;
    EXPECT_GT(shiny, plain + 60) << "a highlight where the sun reflects into the camera";
    // The material keeps its specular colour, so falling back to the plain value can only come
    // from the level. TearDown puts the global level back.
    QualitySettings::setLevel(0);
    EXPECT_NEAR(frame().at(kCentre).r, plain, 2) << "the fast level has no specular";
}

// Which faces may be culled depends on the winding after the object's transform, and on whether
// the mesh is closed. Both are judged from the centre pixel: about 255 means the sunlit near face,
// about 51 the far one, which gets ambient light only.
TEST_F(FrameTest, ClosedBoxesShowTheirNearFaceMirroredOrNotAndOpenOnesShowTheirInside) {
    RenderSettings* rs = nullptr;
    GameObject* box = nullptr;
    build([&](Scene& s) {
        camera(s);
        box = &boxAt(s, "box", {0, 0, 3}, {2, 2, 1}, lit(Color{1, 1, 1, 1}));
        rs = &RenderSettings::of(s);
        rs->ambientLight = {0.2f, 0.2f, 0.2f, 1};
        rs->sunColor = {1, 1, 1, 1};
        rs->sunDirection = {0, 0, 1};  // lights the near face only
    });
    // One or three negative axes mirror the box and reverse its winding; two only amount to a
    // rotation. Culling that ignored the mirroring would drop the near face for the second and
    // fourth scales and show the dark inside.
    for (Vec3 scale : {Vec3{1, 1, 1}, Vec3{-1, 1, 1}, Vec3{1, -1, -1}, Vec3{-1, -1, -1}}) {
        box->transform().setLocalScale(scale);
        EXPECT_GE(frame().at(kCentre).r, 250) << "the lit near face, scale " << scale.x << " " << scale.y << " " << scale.z;
    }
    // Without its near face the box is open, and its far face is seen from inside.
    box->transform().setLocalScale({1, 1, 1});
    // A copy, so that cutting the face out does not edit the mesh that meshes::box returned.
    auto open = std::make_shared<Mesh>(*meshes::box({2, 2, 1}));
    std::vector<uint32_t> kept;
    // Drops the triangles whose normal points at the camera (z = -1). Looking at the first vertex
    // is enough, since the corners of a box face share its normal.
    for (size_t i = 0; i + 2 < open->indices.size(); i += 3)
        if (open->normals[open->indices[i]].z > -0.5f) kept.insert(kept.end(), open->indices.begin() + long(i), open->indices.begin() + long(i) + 3);
    // 12 triangles less the 2 of the near face leave 10, or 30 indices. A different count would
    // mean that the wrong faces went.
    ASSERT_EQ(kept.size(), 30u);
    open->indices = kept;
    box->getComponent<MeshFilter>()->sharedMesh = open;
    // The far face's normal is +z, along the light, so the sun adds nothing: 0.2 * 255 = 51. If
    // its back were culled, the black sky would show instead.
    EXPECT_NEAR(frame().at(kCentre).r, 51, 2) << "the far face's inside, ambient only";
}

TEST_F(FrameTest, ReflectionTintsWithTheSkyAndEmissionAddsLight) {
    // Black paint without ambient light starts the face at zero, so whatever appears later comes
    // from reflection or emission alone.
    MaterialPtr m = lit(Color{0, 0, 0, 1});
    build([&](Scene& s) {
        // There is no sky material here, so the reflection has to take its colour from the
        // camera's clear colour.
        camera(s, {0, 0, 1, 1});  // a blue sky to reflect
        boxAt(s, "box", {0, 0, 3}, {2, 2, 1}, m);
        RenderSettings::of(s).ambientLight = {0, 0, 0, 1};
    });
    expectNear(frame().at(kCentre), {0, 0, 0}, 1, "black paint, no ambient");
    m->setColor("_ReflectColor", Color{1, 1, 1, 1});
    Rgb shiny = frame().at(kCentre);
    EXPECT_GT(shiny.b, 30) << "the blue sky shows in the paint";
    EXPECT_LT(shiny.r, 5);
    m->setColor("_EmissionColor", Color{0, 1, 0, 1});
    EXPECT_EQ(frame().at(kCentre).g, 255) << "emission lights the face whatever the sun";
    // Both colours stay set on the material; only the level changes, which shows that it drops the
    // one effect and keeps the other.
    QualitySettings::setLevel(0);
    Rgb fast = frame().at(kCentre);
    EXPECT_LT(fast.b, 3) << "the fast level has no reflection";
    EXPECT_EQ(fast.g, 255) << "but keeps emission";
}

TEST_F(FrameTest, FogBlendsLinearlyTowardItsColourBetweenStartAndEnd) {
    RenderSettings* rs = nullptr;
    GameObject* box = nullptr;
    build([&](Scene& s) {
        camera(s);
        box = &boxAt(s, "box", {0, 0, 0}, {40, 40, 2}, unlit(Color{1, 0, 0, 1}));
        rs = &RenderSettings::of(s);
        rs->fogColor = {0, 0, 1, 1};
        rs->fogStart = 10;
        rs->fogEnd = 50;
    });
    struct Case { float faceDistance; float fogShare; };
    // The share is (distance - 10) / (50 - 10), held between 0 and 1. At 30 m that is 20 / 40 =
    // 0.5 and at 40 m 30 / 40 = 0.75; 5 m lies before the start and 80 m past the end.
    for (Case c : {Case{5, 0}, Case{30, 0.5f}, Case{40, 0.75f}, Case{80, 1}}) {
        // The box is 2 deep, so its centre goes 1 beyond the distance wanted for its near face.
        box->transform().setPosition({0, 0, c.faceDistance + 1});
        rs->fog = false;
        // The same view without fog supplies the red to blend from, so the check tests the blend
        // and not the unlit shade.
        Rgb clear = frame().at(kCentre);
        rs->fog = true;
        Rgb fogged = frame().at(kCentre);
        // At a share of 0.75 red falls from 255 to 64 and blue rises to 191. Green is zero in both
        // colours and has to stay so.
        Rgb want{static_cast<int>(std::lround(clear.r * (1 - c.fogShare))), 0,
                 static_cast<int>(std::lround(255 * c.fogShare))};
        expectNear(fogged, want, 3, "face at " + std::to_string(c.faceDistance) + " m");
    }
}

TEST_F(FrameTest, SkyDomeShadesFromHorizonToTop) {
    build([](Scene& s) {
        Camera& c = camera(s);
        // With 90 degrees from top to bottom, the first and last rows look about 45 degrees up and
        // down, far enough from the horizon for its white to have faded visibly.
        c.fieldOfView = 90;
        auto sky = std::make_shared<Material>("sky", Shader::Sky);
        sky->setColor("_SkyTop", Color{0, 0, 1, 1});
        sky->setColor("_SkyHorizon", Color{1, 1, 1, 1});
        sky->setColor("_SkyBottom", Color{0, 1, 0, 1});
        // A black sun adds nothing to the sky, so only the three gradient colours are measured.
        sky->setColor("_SunColor", Color{0, 0, 0, 1});
        RenderSettings::of(s).skybox = sky;
    });
    Image8 img = frame();
    Rgb top = img.at(FrameTest::kW / 2, 0), mid = img.at(kCentre), bottom = img.at(FrameTest::kW / 2, FrameTest::kH - 1);
    // The horizon falls between rows 89 and 90, so the centre pixel is already slightly toward the
    // bottom colour; the tolerance covers that.
    expectNear(mid, {255, 255, 255}, 6, "horizon");
    EXPECT_LT(top.r, 200);
    EXPECT_GT(top.b, 250);
    EXPECT_LT(bottom.r, 200);
    EXPECT_GT(bottom.g, 250);
}

// A black sky with a red sun straight ahead: the disc saturates at the sun, the wide glow alone
// lights the sky 13 degrees aside, and a box in front hides the disc.
TEST_F(FrameTest, SunDiscShowsAroundTheSunOnlyWhereTheSkyIsSeen) {
    RenderSettings* rs = nullptr;
    build([&](Scene& s) {
        camera(s);
        auto sky = std::make_shared<Material>("sky", Shader::Sky);
        for (const char* c : {"_SkyTop", "_SkyHorizon", "_SkyBottom"}) sky->setColor(c, Color{0, 0, 0, 1});
        sky->setColor("_SunColor", Color{1, 0, 0, 1});
        rs = &RenderSettings::of(s);
        rs->skybox = sky;
        rs->sunDirection = {0, 0, -1};  // the light travels toward the camera
    });
    Image8 img = frame();
    EXPECT_GT(img.at(kCentre).r, 250) << "the disc";
    // At 60 degrees the focal length is 90 / tan(30) = 156 pixels, and atan(36 / 156) is 13
    // degrees.
    int aside = img.at(static_cast<int>(kCentre.x) + 36, static_cast<int>(kCentre.y)).r;
    // cos(13 degrees) to the 12th power is about 0.73, and 255 * 0.25 * 0.73 gives about 47. A
    // disc reaching this far would push the pixel well above the tolerance.
    EXPECT_NEAR(aside, 255 * 0.25 * std::pow(std::cos(13 * kDeg2Rad), 12), 8) << "the glow alone, 13 degrees aside";
    EXPECT_EQ(img.at(kCentre).g, 0);
    // Added to the scene while it runs; at 10 m the wall is about 31 pixels wide, enough to cover
    // the centre.
    boxAt(*eng.scene(), "wall", {0, 0, 10}, {2, 2, 0.1f}, unlit(Color{0, 0, 1, 1}));
    Rgb hidden = frame().at(kCentre);
    EXPECT_EQ(hidden.r, 0) << "a box in front hides the disc";
    EXPECT_GT(hidden.b, 250);
    rs->sunDirection = {-1, 0, 0};  // the sun far to the right: no disc ahead
    // The wall has to go, or it would be what keeps the centre free of red.
    eng.scene()->find("wall")->setActive(false);
    EXPECT_LT(frame().at(kCentre).r, 3);
}

// A white wall filling the left half of the view over a black sky: its edge is sharp unless
// the camera blurs, and the fast level skips the blur.
TEST_F(FrameTest, BlurSoftensASharpEdgeOnlyAtTheGoodLevel) {
    Camera* cam = nullptr;
    build([&](Scene& s) {
        cam = &camera(s);
        // Centred at x = -5 and 10 wide, the wall ends at x = 0, which projects to the middle
        // column whatever its distance.
        boxAt(s, "wall", {-5, 0, 5}, {10, 10, 0.1f}, unlit(Color{1, 1, 1, 1}));
    });
    // Finds the first column darker than 128 on the middle row, or -1 if there is none. The wall
    // is on the left, so that column is the first one past its edge.
    auto edgeRow = [&](const Image8& img) {
        int y = FrameTest::kH / 2, first = -1;
        for (int x = 0; x < FrameTest::kW; ++x)
            if (img.at(x, y).r < 128) { first = x; break; }
        return first;
    };
    Image8 sharp = frame();
    int edge = edgeRow(sharp);
    // Fatal on failure, because the pixel reads below are offsets from this edge.
    ASSERT_NEAR(edge, FrameTest::kW / 2, 2);
    int y = FrameTest::kH / 2;
    // edge is the first dark column and edge - 1 the last bright one, so +3 and -4 each land on
    // the fourth pixel of their side.
    EXPECT_LT(sharp.at(edge + 3, y).r, 5);
    EXPECT_GT(sharp.at(edge - 4, y).r, 250);

    cam->blur = true;
    Image8 soft = frame();
    EXPECT_GT(soft.at(edge + 3, y).r, 20) << "light spreads past the edge";
    EXPECT_LT(soft.at(edge - 4, y).r, 245) << "and dark into the wall";
    EXPECT_GT(soft.at(10, y).r, 250) << "far from the edge the wall stays white";

    // cam->blur stays on; the level alone has to suppress it.
    QualitySettings::setLevel(0);
    Image8 fast = frame();
    EXPECT_LT(fast.at(edge + 3, y).r, 5);
    EXPECT_GT(fast.at(edge - 4, y).r, 250);
    EXPECT_EQ(edgeRow(fast), edge) << "the fast level keeps the full resolution";
}

// A frozen backdrop at full blur: later frames show the first blurred picture, pixel for pixel,
// without drawing the scene, whatever moves in it; thawed (or at partial blur) it is drawn live.
TEST_F(FrameTest, AFrozenBlurKeepsShowingItsFirstPictureUntilItThaws) {
    Camera* cam = nullptr;
    GameObject* wall = nullptr;
    build([&](Scene& s) {
        cam = &camera(s);
        wall = &boxAt(s, "wall", {-5, 0, 5}, {10, 10, 0.1f}, unlit(Color{1, 1, 1, 1}));
    });
    cam->blur = true;
    cam->blurFrozen = true;
    const Image8 first = frame();
    // Column 10 lies well inside the wall now and well outside it after the move, so it tells a
    // held picture from a live one.
    ASSERT_GT(first.at(10, FrameTest::kH / 2).r, 250) << "the wall is in the first picture";
    wall->transform().setPosition({5, 0, 5});  // across to the right half
    const Image8 held = frame();
    EXPECT_EQ(held.px, first.px) << "the held picture is the first one, as the live composite drew it";
    EXPECT_EQ(renderStats().objects, 0) << "no scene is drawn under a held picture";

    cam->blurAmount = 0.5f;  // part of the sharp scene shows: nothing can be held
    EXPECT_LT(frame().at(10, FrameTest::kH / 2).r, 128) << "drawn live, the wall has moved away";
    // Back at full blur, only the cleared blurFrozen flag separates this frame from the held one.
    cam->blurAmount = 1;
    cam->blurFrozen = false;
    const Image8 thawed = frame();
    EXPECT_LT(thawed.at(10, FrameTest::kH / 2).r, 128);
    EXPECT_GT(thawed.at(FrameTest::kW - 10, FrameTest::kH / 2).r, 250);
    EXPECT_GT(renderStats().objects, 0);
}

// The UI over a held backdrop: once its front layers (a dim over the whole frame and a rounded
// panel) draw alike, the frame is one copy of them laid over the picture, the same pixels as
// laying them anew (to the kept sprites' rounding); a layer that changes shows at once, and a
// changing element behind them is still drawn every frame.
TEST_F(FrameTest, SteadyLayersOverAHeldBackdropAreLaidOnceAndShowTheSame) {
    Camera* cam = nullptr;
    Image* dim = nullptr;
    Text* count = nullptr;
    build([&](Scene& s) {
        cam = &camera(s);
        boxAt(s, "wall", {-5, 0, 5}, {10, 10, 0.1f}, unlit(Color{1, 1, 1, 1}));
        GameObject& canvas = uiCanvas(s);
        // The canvas is 1280x720 units on a 320x180 frame, so four units make a pixel and this
        // rectangle covers the whole picture.
        dim = &uiElement(s, "dim", canvas, {0, 0, 1280, 720}).addComponent<Image>();
        dim->color = Color{0.05f, 0.05f, 0.1f, 0.6f};
        // In pixels the panel spans columns 75 to 245, so pixel (10, 10), read further down, sees
        // the dim layer alone.
        Image& panel = uiElement(s, "panel", canvas, {300, 150, 680, 420}).addComponent<Image>();
        panel.shape = ImageShape::Rounded;
        panel.cornerRadius = 24;
        panel.color = Color{0.1f, 0.1f, 0.2f, 0.8f};
        count = &uiElement(s, "count", canvas, {400, 300, 480, 120}).addComponent<Text>();
        count->text = "0";
        count->fontSize = 80;
    });
    cam->blur = true;
    cam->blurFrozen = true;
    const Image8 live = frame();  // drawn and blurred, then held
    // Several frames are compared, so that those before and after the switch to the laid copy are
    // both held to the same picture.
    for (int f = 1; f <= 5; ++f) {
        EXPECT_EQ(differingPixels(frame(), live), 0) << "frame " << f;
    }
    EXPECT_LE(renderStats().drawCalls, 3) << "one copy of the laid layers and the text";

    count->text = "7";
    EXPECT_NE(frame().px, live.px) << "the changing text behind the laid layers shows";
    // The text goes back to what it was, so that the dim colour is the only difference from live.
    count->text = "0";
    // Red rises by 0.25 at alpha 0.6, which adds about 0.25 * 0.6 * 255 = 38 levels; the check
    // asks for more than 20.
    dim->color = Color{0.3f, 0.05f, 0.05f, 0.6f};
    const Image8 redder = frame();
    EXPECT_GT(redder.at(10, 10).r, live.at(10, 10).r + 20) << "a changed layer shows at once";
    // These frames give the changed layers time to settle again before the comparison with the
    // first redder one.
    for (int f = 0; f < 4; ++f) frame();
    EXPECT_EQ(differingPixels(frame(), redder), 0) << "and is laid again the same";
}

TEST_F(FrameTest, ShakeMovesTheViewEveryFrame) {
    Camera* cam = nullptr;
    build([&](Scene& s) {
        cam = &camera(s);
        boxAt(s, "wall", {-5, 0, 5}, {10, 10, 0.1f}, unlit(Color{1, 1, 1, 1}));
    });
    Image8 a = frame(), b = frame();
    EXPECT_EQ(a.px, b.px) << "a still camera draws the same frame";
    cam->shake = 0.3f;
    int moved = 0;
    Image8 prev = frame();
    // Compares four neighbouring pairs and asks for three changes, so one pair of shakes may
    // happen to draw the same pixels.
    for (int i = 0; i < 4; ++i) {
        Image8 next = frame();
        moved += next.px != prev.px;
        prev = next;
    }
    EXPECT_GE(moved, 3);
}

TEST_F(FrameTest, TransparentObjectsBlendOverWhatIsBehind) {
    build([](Scene& s) {
        camera(s);
        boxAt(s, "back", {0, 0, 10}, {20, 20, 1}, unlit(Color{0, 0, 1, 1}));
        auto glass = unlit(Color{1, 0, 0, 0.5f});
        glass->renderQueue = 3000;
        boxAt(s, "glass", {0, 0, 4}, {1, 1, 0.1f}, glass);
    });
    // Half of each colour: 0.5 * 255 rounds to 128 in both red and blue.
    expectNear(frame().at(kCentre), {128, 0, 128}, 3, "half red over blue");
}

TEST_F(FrameTest, EmissiveParticlesAndLensFlaresAddLight) {
    ParticleSystem* ps = nullptr;
    LensFlare* flare = nullptr;
    build([&](Scene& s) {
        camera(s);
        GameObject& fx = s.create("flame");
        fx.transform().setPosition({-1, 0, 5});
        ps = &fx.addComponent<ParticleSystem>();
        ps->shader = Shader::Emissive;
        ps->startColor = ps->endColor = {1, 0.5f, 0, 1};
        // Without speed or a change of size the particles stay at the emitter, which keeps the
        // flame on a pixel that can be worked out.
        ps->startSpeed = 0;
        ps->startSize = ps->endSize = 1;
        ps->lifetime = 5;
        // One step of 1/60 s at this rate emits about 10 particles, so the first frame already has
        // something to show.
        ps->emissionRate = 600;
        ps->playOnAwake = true;
        GameObject& lamp = s.create("lamp");
        lamp.transform().setPosition({1, 0, 5});
        flare = &lamp.addComponent<LensFlare>();
        flare->brightness = 0;
        flare->color = {1, 1, 1, 1};
    });
    Image8 img = frame();
    // 180 * 0.866 is the focal length of 156 pixels; times 1/5 this puts the flame 31 pixels left
    // of the centre, and the lamp as far to the right.
    Vec2 flame{kCentre.x - 0.2f * FrameTest::kH * 0.866f, kCentre.y};  // 1 m left at 5 m, 60 degree view
    Vec2 lamp{kCentre.x + 0.2f * FrameTest::kH * 0.866f, kCentre.y};
    Rgb f = img.at(flame);
    EXPECT_GT(f.r, 200);
    EXPECT_GT(f.g, 60);
    EXPECT_LT(f.b, 10);
    EXPECT_EQ(img.ink(static_cast<int>(lamp.x) - 6, static_cast<int>(lamp.y) - 6, static_cast<int>(lamp.x) + 6,
                      static_cast<int>(lamp.y) + 6, 10), 0)
        << "a flare at brightness 0 is not drawn";
    flare->brightness = 1;
    Image8 bright = frame();
    EXPECT_GT(bright.at(lamp).r, 100);
    // The flare is still lit, but 62 pixels away, so the flame's pixel has to go dark by itself.
    ps->gameObject().setActive(false);
    EXPECT_LT(frame().at(flame).r, 10) << "inactive systems are not drawn";
}

TEST_F(FrameTest, MeshesUploadOnceAndSharedMaterialsDrawInstanced) {
    auto mesh = meshes::box({0.5f, 0.5f, 0.5f});
    auto paint = lit(Color{0, 1, 0, 1});
    std::vector<MeshRenderer*> cars;
    build([&](Scene& s) {
        camera(s);
        for (int i = 0; i < 40; ++i) {
            GameObject& g = s.create("car" + std::to_string(i));
            // Eight columns from -3.5 to 3.5 and five rows from -2 to 2. At 12 m the view reaches
            // about 12 to each side and 7 up and down, so no car is culled.
            g.transform().setPosition({static_cast<float>(i % 8) - 3.5f, static_cast<float>(i / 8) - 2, 12});
            g.addComponent<MeshFilter>().sharedMesh = mesh;
            cars.push_back(&g.addComponent<MeshRenderer>());
            cars.back()->setSharedMaterial(paint);
        }
        boxAt(s, "behind", {0, 0, -10}, {1, 1, 1}, paint);  // culled
    });
    frame();
    RenderStats first = renderStats();
    EXPECT_EQ(first.objects, 40);
    EXPECT_EQ(first.culled, 1);
    // The 40 cars share one mesh, so the uploads do not grow with the number of objects.
    EXPECT_EQ(first.meshUploads, 2);
    EXPECT_EQ(first.triangles, 40 * 12);
    frame();
    RenderStats again = renderStats();
    EXPECT_EQ(again.meshUploads, 0);
    // One instanced draw for the cars and nothing else: with no sky material the clear colour
    // is the sky. The frame goes straight to the window.
    EXPECT_EQ(again.drawCalls, 1);

    // The renderer goes by version, not by the vertices: raising it is enough for a new upload,
    // and an edit to the mesh data needs it.
    mesh->version++;
    frame();
    EXPECT_EQ(renderStats().meshUploads, 1) << "an edited mesh is uploaded again";

    // Called for its effect: it gives this renderer a material copy of its own, still equal to the
    // shared one.
    cars[1]->material();
    frame();
    EXPECT_EQ(renderStats().drawCalls, 1) << "an unedited material copy still batches with its original";

    // Only this car's copy turns red. The other 39, the unedited copy among them, still fit in one
    // draw, which makes two.
    cars[0]->material()->setColor(Color{1, 0, 0, 1});
    Image8 img = frame();
    EXPECT_EQ(renderStats().drawCalls, 2) << "a renderer with its own material draws apart";
    EXPECT_GT(img.ink(0, 0, FrameTest::kW, FrameTest::kH, 100), 0);
}

TEST_F(FrameTest, ScreenshotIsAPngOfTheFrameAndReportsBadPaths) {
    build([](Scene& s) { camera(s, {0, 1, 0, 1}); });
    Image8 img = frame();
    expectNear(img.at(0, 0), {0, 255, 0}, 1, "top-left");
    // Opposite corners, so a picture that is shifted or only partly filled would show.
    expectNear(img.at(FrameTest::kW - 1, FrameTest::kH - 1), {0, 255, 0}, 1, "bottom-right");
    std::string err;
    EXPECT_FALSE(win->screenshot("/nonexistent-dir/shot.png", err));
    EXPECT_NE(err.find("/nonexistent-dir/shot.png"), std::string::npos) << err;
}

// Both context kinds compile every shader and draw the same frame.
TEST(FrameBackendTest, EsAndDesktopContextsDrawTheSameScene) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::vector<std::vector<unsigned char>> frames;
    for (const char* kind : {"es", "desktop"}) {
        // Has to be set before open, which picks the context, and is cleared straight after it, so
        // that a failed open does not leave it behind for later tests.
        setenv("NEARMISS_GL", kind, 1);
        Engine eng;
        auto win = createSdlBackend();
        Options opt;
        opt.width = 160;
        opt.height = 90;
        std::string err;
        bool ok = win->open(eng, opt, err);
        unsetenv("NEARMISS_GL");
        if (!ok) {
            ADD_FAILURE() << kind << " context: " << err;
            // The other kind is still tried; the size check after the loop then stops the
            // comparison.
            continue;
        }
        eng.scenes().registerScene(0, "render", [](Scene& s) {
            // Blur, a lit box and particles together put several different shaders into the one
            // frame being compared.
            camera(s, {0, 0, 0.5f, 1}).blur = true;
            boxAt(s, "box", {0, 0, 5}, {1, 1, 1}, std::make_shared<Material>("red", Shader::Lit, Color{1, 0, 0, 1}));
            ParticleSystem& ps = s.create("fx").addComponent<ParticleSystem>();
            ps.playOnAwake = true;
            ps.transform().setPosition({1, 0, 4});
        });
        eng.scenes().loadScene(0);
        eng.frame(1 / 60.0);
        win->draw(eng);
        std::string path = "/tmp/nearmiss_render_ctx_" + std::to_string(getpid()) + ".png";
        ASSERT_TRUE(win->screenshot(path, err)) << err;
        Image8 img;
        ASSERT_TRUE(decodePng(path, img));
        std::filesystem::remove(path);
        EXPECT_GT(img.at(80, 45).r, 60) << kind << ": the red box shows through the blur";
        frames.push_back(img.px);
    }
    Screen::setSize(1280, 720);
    // Fatal, because the loop below reads frames[1]; it is missing if either context failed to
    // open.
    ASSERT_EQ(frames.size(), 2u);
    size_t differ = 0;
    // The bytes are promoted to int before the subtraction, so a negative difference reaches abs
    // intact.
    for (size_t i = 0; i < frames[0].size(); ++i) differ += std::abs(frames[0][i] - frames[1][i]) > 3;
    // 160 * 90 * 4 is 57600 values, so fewer than 576 may be more than 3 apart; that leaves room
    // for the contexts to round edges differently.
    EXPECT_LT(differ, frames[0].size() / 100);
}

TEST(FrameBackendTest, ScreenshotBeforeAnyFrameFails) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Engine eng;
    auto win = createSdlBackend();
    Options opt;
    opt.width = 64;
    opt.height = 64;
    std::string err;
    if (!win->open(eng, opt, err)) GTEST_SKIP() << "no GL context can be made here: " << err;
    // Opening the window already sets the global screen size, before any frame is drawn. That is
    // why the test restores it at the end.
    EXPECT_EQ(Screen::width(), 64);
    EXPECT_FALSE(win->screenshot("/tmp/never.png", err));
    EXPECT_FALSE(err.empty());
    Screen::setSize(1280, 720);
}

// Without any display SDL can only draw off-screen: fine for a run that ends by itself, refused
// for an endless one, which nobody could see or close.
TEST(FrameBackendTest, NoDisplayDrawsOffscreenOnlyForRunsThatEnd) {
    std::map<std::string, std::string> saved;
    for (const char* v : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
        // Only variables that were set are saved, so the others are still unset after the restore.
        // SDL_VIDEODRIVER has to go as well, since an explicit driver would decide the matter by
        // itself.
        if (const char* x = std::getenv(v)) saved[v] = x;
        unsetenv(v);
    }
    struct Case { bool ends; bool opens; };
    for (Case c : {Case{false, false}, Case{true, true}}) {
        Engine eng;
        auto win = createSdlBackend();
        Options opt;
        opt.width = 64;
        opt.height = 64;
        // Otherwise frames keeps its default, which open treats as a run without an end.
        if (c.ends) opt.frames = 10;
        std::string err;
        bool opened = win->open(eng, opt, err);
        if (c.ends && !opened) {
            ADD_FAILURE() << "no GL context without a display: " << err;
            // Moves on instead of returning, so the environment is still restored below.
            continue;
        }
        EXPECT_EQ(opened, c.opens) << (c.ends ? "a run with a frame limit" : "an endless run");
        if (!c.opens) {
            EXPECT_NE(err.find("no display"), std::string::npos) << err;
        }
    }
    for (auto& [k, v] : saved) setenv(k.c_str(), v.c_str(), 1);
    Screen::setSize(1280, 720);
}
