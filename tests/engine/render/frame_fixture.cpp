/*
 * Draws a test's scene one frame at a time and hands the pixels back as an image that has been
 * through a PNG on disk. A test calls build to register and load its scene, then frame as often as
 * it likes; each call steps the engine, draws, saves the picture and decodes it. Setup and
 * teardown bracket that with the window, the temporary file and the global screen size and quality
 * level, which would otherwise leak into the next test.
 */
#include "frame_fixture.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <unistd.h>

namespace rendertest {

int Image8::ink(int x0, int y0, int x1, int y1, int level) const {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(w, x1); ++x) {
            Rgb c = at(x, y);
            if (std::max({c.r, c.g, c.b}) > level) ++n;
        }
    return n;
}

bool decodePng(const std::string& path, Image8& out) {
    int n = 0;
    // The 4 makes stb expand every file to RGBA, so the buffer is w * h * 4 bytes whatever n
    // reports.
    unsigned char* data = stbi_load(path.c_str(), &out.w, &out.h, &n, 4);
    if (!data) return false;
    out.px.assign(data, data + static_cast<size_t>(out.w) * out.h * 4);
    stbi_image_free(data);
    return true;
}

void FrameTest::SetUp() {
    // The offscreen driver draws through EGL without any X server; an explicit choice wins.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Options opt;
    opt.width = width;
    opt.height = height;
    opt.frames = 1;
    opt.keepFrames = keepFrames;
    win = createSdlBackend();
    std::string err;
    if (!win->open(eng, opt, err)) {
        // TearDown still runs after a skip; with shot left empty it touches no file.
        win.reset();
        GTEST_SKIP() << "no GL context can be made here: " << err;
    }
    // The process id keeps test processes running side by side from overwriting each other's
    // picture.
    shot = (std::filesystem::temp_directory_path() /
            ("nearmiss_render_" + std::to_string(getpid()) + ".png")).string();
}

void FrameTest::TearDown() {
    win.reset();
    // NEARMISS_RENDER_TEST_DIR keeps each test's last frame, named after the test, for a look.
    const char* keep = std::getenv("NEARMISS_RENDER_TEST_DIR");
    if (keep && *keep && !shot.empty() && std::filesystem::exists(shot)) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::error_code ec;
        std::filesystem::copy_file(shot, std::filesystem::path(keep) / (std::string(info->name()) + ".png"),
                                   std::filesystem::copy_options::overwrite_existing, ec);
    }
    if (!shot.empty()) std::filesystem::remove(shot);
    Screen::setSize(1280, 720);
    QualitySettings::setLevel(1);
}

Scene& FrameTest::build(std::function<void(Scene&)> fn) {
    eng.scenes().registerScene(0, "render", std::move(fn));
    eng.scenes().loadScene(0);
    return *eng.scene();
}

Image8 FrameTest::frame() {
    eng.frame(1 / 60.0);
    win->draw(eng);
    EXPECT_EQ(renderStats().glErrors, 0) << "the frame drew without GL errors";
    std::string err;
    Image8 img;
    EXPECT_TRUE(win->screenshot(shot, err)) << err;
    EXPECT_TRUE(decodePng(shot, img));
    EXPECT_EQ(img.w, width);
    EXPECT_EQ(img.h, height);
    // After a failed read a black frame of the expected size stands in, so the test's later at()
    // calls do not index an empty vector.
    if (img.px.empty()) img = Image8{width, height, std::vector<unsigned char>(static_cast<size_t>(width) * height * 4, 0)};
    return img;
}

Camera& camera(Scene& s, Color clear) {
    Camera& c = s.create("camera").addComponent<Camera>();
    c.clearColor = clear;
    c.nearClip = 0.1f;
    return c;
}

GameObject& boxAt(Scene& s, const std::string& name, Vec3 pos, Vec3 size, MaterialPtr mat) {
    GameObject& g = s.create(name);
    g.transform().setPosition(pos);
    g.addComponent<MeshFilter>().sharedMesh = meshes::box(size);
    g.addComponent<MeshRenderer>().setSharedMaterial(std::move(mat));
    return g;
}

GameObject& uiCanvas(Scene& s) {
    GameObject& g = s.create("canvas");
    g.addComponent<Canvas>();
    return g;
}

GameObject& uiElement(Scene& s, const std::string& name, GameObject& parent, Rect r) {
    GameObject& g = s.create(name, &parent.transform());
    // Rect counts y downward from the top, while the offset from the top-left anchor counts
    // upward, hence the minus.
    g.addComponent<RectTransform>().place({0, 1}, {r.x, -r.y}, {r.w, r.h}, {0, 1});
    return g;
}


}  // namespace rendertest
