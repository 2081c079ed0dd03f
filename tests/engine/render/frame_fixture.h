// A real window backend (SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise, or Xvfb)
// drawing a scene built by the test; frames are read back through the screenshot PNG.
// Skips only when no GL context can be made at all. NEARMISS_RENDER_TEST_DIR=dir keeps the
// last frame of each test there.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/app/backend/sdl_backend.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"

namespace rendertest {

using namespace engine;

struct Rgb {
    int r, g, b;
};

struct Image8 {
    int w = 0, h = 0;
    std::vector<unsigned char> px;  // RGBA, top row first
    Rgb at(int x, int y) const {
        const unsigned char* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        return {p[0], p[1], p[2]};
    }
    Rgb at(Vec2 p) const { return at(static_cast<int>(p.x), static_cast<int>(p.y)); }
    // Pixels in [x0,x1) x [y0,y1) whose brightest channel exceeds `level`.
    int ink(int x0, int y0, int x1, int y1, int level = 128) const;
};

bool decodePng(const std::string& path, Image8& out);

// Pixels of two same-sized frames that differ by more than 2 in any channel (the kept sprites'
// rounding stays within that).
inline int differingPixels(const Image8& a, const Image8& b) {
    int n = 0;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x) {
            const Rgb p = a.at(x, y), q = b.at(x, y);
            n += std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)}) > 2;
        }
    return n;
}

class FrameTest : public ::testing::Test {
public:
    static constexpr int kW = 320, kH = 180;

protected:
    int width = kW, height = kH;  // a derived fixture may choose another window size
    bool keepFrames = true;       // every frame copied aside for the screenshot (as --screenshot)
    Engine eng;
    std::unique_ptr<WindowBackend> win;
    std::string shot;

    void SetUp() override;
    void TearDown() override;
    Scene& build(std::function<void(Scene&)> fn);
    // Runs one engine frame (awake/start, particles), draws it and reads it back.
    Image8 frame();
};

// A camera at the origin looking down +z over a black sky, unless the test changes it.
Camera& camera(Scene& s, Color clear = {0, 0, 0, 1});
GameObject& boxAt(Scene& s, const std::string& name, Vec3 pos, Vec3 size, MaterialPtr mat);
GameObject& uiCanvas(Scene& s);
// A UI element in reference units (1280x720), top-left corner and size.
GameObject& uiElement(Scene& s, const std::string& name, GameObject& parent, Rect r);

}  // namespace rendertest
