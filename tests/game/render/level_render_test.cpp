// A level scene drawn through Mesa and read back from the game's own screenshot: the sky above
// the horizon, the road under the car, the car, and the gas button where the layout puts it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "engine/app/app.h"
#include "engine/app/backend/sdl_backend.h"
#include "engine/ui/ui.h"
#include "support/scene_harness.h"

using namespace engine;

namespace {

struct Shot {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* at(int x, int y) const { return &rgb[(size_t(y) * w + x) * 3]; }
    // Mean brightness of a region, and how many pixels in it satisfy a test.
    double mean(int x0, int y0, int x1, int y1) const {
        double s = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) s += (at(x, y)[0] + at(x, y)[1] + at(x, y)[2]) / 3.0;
        return s / ((x1 - x0) * (y1 - y0));
    }
    template <class F>
    int count(int x0, int y0, int x1, int y1, F f) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += f(at(x, y)[0], at(x, y)[1], at(x, y)[2]) ? 1 : 0;
        return n;
    }
};

class LevelRender : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        h.prefs().setInt("kontrolsensor", 0);  // touch steering: every control button shown
        Options opt;
        opt.frames = 1;
        win = createSdlBackend();
        std::string err;
        if (!win->open(h.engine(), opt, err)) GTEST_SKIP() << "no GL context can be made here: " << err;
    }
    Shot frame(const std::string& path) {
        h.frame(1);
        win->draw(h.engine());
        std::string err;
        EXPECT_TRUE(win->screenshot(path, err)) << err;
        Shot s;
        int n = 0;
        unsigned char* px = stbi_load(path.c_str(), &s.w, &s.h, &n, 3);
        EXPECT_NE(px, nullptr) << path;
        if (px) s.rgb.assign(px, px + size_t(s.w) * s.h * 3);
        stbi_image_free(px);
        unlink(path.c_str());
        return s;
    }
    SceneHarness h;
    std::unique_ptr<WindowBackend> win;
};

TEST_F(LevelRender, SkyRoadCarAndTheGasButtonWhereTheLayoutPutsThem) {
    h.load(4);
    h.seconds(1);
    Shot s = frame("/tmp/nearmiss-level-render-" + std::to_string(getpid()) + ".png");
    ASSERT_EQ(s.w, 1280);
    ASSERT_EQ(s.h, 720);
    // Sky: a bright band above the horizon, between the HUD's top corners.
    EXPECT_GT(s.mean(450, 195, 830, 215), 140);
    // Road: grey asphalt under the car, between the thumbs' buttons.
    auto grey = [](int r, int g, int b) { return std::abs(r - g) < 16 && std::abs(g - b) < 20 && r > 35 && r < 140; };
    EXPECT_GT(s.count(580, 660, 700, 710, grey), 0.8 * 120 * 50);
    // The car: car 1 is painted white and sits in the lower middle of the chase view.
    auto white = [](int r, int g, int b) { return r > 200 && g > 200 && b > 190; };
    EXPECT_GT(s.count(520, 330, 760, 540, white), 4000);
    EXPECT_LT(s.count(520, 150, 760, 240, white), 400) << "the car is not drawn across the sky";
    // The gas button: its green icon inside the rect the layout gives it, none just beside it.
    GameObject* gas = h.object("oyungazui");
    ASSERT_NE(gas, nullptr);
    Rect r = gas->getComponent<RectTransform>()->screenRect();
    auto green = [](int r, int g, int b) { return g > r + 60 && g > b + 40; };
    int x0 = int(r.x), y0 = int(r.y), x1 = int(r.x + r.w), y1 = int(r.y + r.h);
    ASSERT_GT(x0, 640) << "gas sits under the right thumb";
    EXPECT_GT(s.count(x0, y0, x1, y1, green), 200);
    EXPECT_EQ(s.count(std::max(0, x0 - 60), y0, x0 - 10, y1, green), 0);
}

}  // namespace
