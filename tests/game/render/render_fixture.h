// Render tests' fixture: a real SDL window (offscreen driver) with a GL context over a
// SceneHarness, the shipped locale tables, and frames drawn and read back from the game's own
// screenshot. Skips with a clear message where no GL context can be made.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>
#include <stb/stb_image.h>

#include "engine/app/app.h"
#include "engine/app/backend/sdl_backend.h"
#include "engine/ui/ui.h"
#include "support/scene_harness.h"

namespace rendertest {

struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    // Pixels of a screen rectangle that pass a colour test.
    template <class F>
    int count(engine::Rect r, F f) const {
        int n = 0;
        for (int y = std::max(0, int(r.y)); y < std::min(h, int(r.y + r.h)); ++y)
            for (int x = std::max(0, int(r.x)); x < std::min(w, int(r.x + r.w)); ++x) {
                const unsigned char* p = &rgb[(size_t(y) * w + x) * 3];
                n += f(p[0], p[1], p[2]) ? 1 : 0;
            }
        return n;
    }
};

inline bool accent(int r, int g, int b) { return r > 220 && g > 130 && g < 200 && b < 60; }
inline bool white(int r, int g, int b) { return r > 225 && g > 225 && b > 225; }

class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::Options opt;
        opt.frames = 1;
        opt.width = width;
        opt.height = height;
        win = engine::createSdlBackend();
        std::string err;
        if (!win->open(h.engine(), opt, err)) GTEST_SKIP() << "no GL context can be made here: " << err;
        // The shipped texts, so the pictures read as a player sees them.
        h.engine().service<platform::LocalisationService>().localisation =
            std::make_shared<platform::TableLocalisation>(platform::loadLocaleTables("assets/locale"));
    }
    // Draws a frame and reads it back; with NEARMISS_SCREENSHOT_DIR set the picture is kept there
    // as keepAs.png (scripts/screenshots retakes docs/screenshots/ so).
    Picture draw(const std::string& keepAs = "") {
        const char* dir = std::getenv("NEARMISS_SCREENSHOT_DIR");
        const bool keep = dir && *dir && !keepAs.empty();
        const std::string path = keep ? std::string(dir) + "/" + keepAs + ".png"
                                      : "/tmp/nearmiss-render-" + std::to_string(getpid()) + ".png";
        h.frame();
        win->draw(h.engine());
        std::string err;
        EXPECT_TRUE(win->screenshot(path, err)) << err;
        Picture p;
        int n = 0;
        unsigned char* px = stbi_load(path.c_str(), &p.w, &p.h, &n, 3);
        EXPECT_NE(px, nullptr);
        if (px) p.rgb.assign(px, px + size_t(p.w) * p.h * 3);
        stbi_image_free(px);
        if (!keep) unlink(path.c_str());
        return p;
    }
    engine::Rect rectOf(const std::string& name) {
        engine::GameObject* o = h.object(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? o->getComponent<engine::RectTransform>()->screenRect() : engine::Rect{};
    }
    SceneHarness h;
    std::unique_ptr<engine::WindowBackend> win;
    int width = 1280, height = 720;  // the window's size; a fixture may change it before SetUp
};

}  // namespace rendertest
