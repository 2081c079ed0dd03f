// The HUD's layout: touch targets big enough, on screen, and no thumb on a control button
// covering anything the player reads, at the reference size and at a small phone's.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/ui/ui.h"
#include "run_fixture.h"

using namespace engine;

namespace {

bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

const char* kControls[] = {"oyungazui", "oyunfrenui", "oyunnos", "oyunkorna", "oyunsagui", "oyunsolui"};
const char* kRead[] = {"gameplaycanvastext0", "gameplaycanvastext1", "gameplaycanvastext2", "gameplaycanvastext3",
                       "gameplaycanvastext4", "gameplaycanvastext5", "highspeedbanner", "combobanner",
                       "nearmisssol", "nearmisssag", "ilerlemecubugu", "arabaimage", "pausebutton",
                       "kameradegistir", "videoiconartion"};

TEST(HudLayout, ControlsAreLargeOnScreenAndCoverNothing) {
    struct Size { int w, h; } sizes[] = {{1280, 720}, {800, 480}, {2400, 1080}};
    for (Size sz : sizes)
        for (int mode : {0, 1}) {
            SCOPED_TRACE(testing::Message() << sz.w << "x" << sz.h << " mode " << mode);
            RunFixture f;
            Screen::setSize(sz.w, sz.h);
            f.start(1, "", mode);
            Canvas* canvas = f.object("gameplaycanvas")->getComponent<Canvas>();
            Vec2 logical = canvas->logicalSize();
            std::vector<std::pair<std::string, Rect>> controls;
            for (const auto& obj : f.h.scene().objects()) {
                bool isControl = false;
                for (const char* n : kControls) isControl |= obj->name() == n;
                if (!isControl || !obj->activeInHierarchy()) continue;
                Rect r = obj->getComponent<RectTransform>()->rect();
                EXPECT_GE(r.w, 88) << obj->name();
                EXPECT_GE(r.h, 88) << obj->name();
                EXPECT_GE(r.x, 0) << obj->name();
                EXPECT_GE(r.y, 0) << obj->name();
                EXPECT_LE(r.x + r.w, logical.x) << obj->name();
                EXPECT_LE(r.y + r.h, logical.y) << obj->name();
                controls.push_back({obj->name(), r});
            }
            // Gas, nitro and horn, with steering and brake in button mode or the left brake in tilt mode.
            EXPECT_EQ(controls.size(), mode == 0 ? 6u : 4u);
            for (const char* n : kRead) {
                GameObject* o = f.object(n);
                ASSERT_NE(o, nullptr) << n;
                Rect r = o->getComponent<RectTransform>()->rect();
                EXPECT_GE(r.x, 0) << n;
                EXPECT_LE(r.x + r.w, logical.x) << n;
                for (auto& [name, c] : controls) EXPECT_FALSE(overlap(c, r)) << name << " covers " << n;
            }
            for (size_t i = 0; i < controls.size(); ++i)
                for (size_t j = i + 1; j < controls.size(); ++j)
                    EXPECT_FALSE(overlap(controls[i].second, controls[j].second))
                        << controls[i].first << " / " << controls[j].first;
        }
}

TEST(HudLayout, EveryControlAnswersATouchAtItsCentre) {
    RunFixture f;
    f.start(1, "", 0);
    for (const char* n : kControls) {
        f.h.press(n);
        f.h.frame(1);
    }
    EXPECT_TRUE(f.vt->hizdugmesi);
    EXPECT_TRUE(f.vt->frendugmesi);
    EXPECT_TRUE(f.vt->nosbasmak);
    EXPECT_TRUE(f.vt->sagabasmak);
    EXPECT_TRUE(f.vt->solabasmak);
    EXPECT_FLOAT_EQ(f.vt->audiosourceler[6]->volume, 1);
    for (const char* n : kControls) {
        f.h.release(n);
        f.h.frame(1);
    }
    EXPECT_FALSE(f.vt->hizdugmesi || f.vt->frendugmesi || f.vt->nosbasmak || f.vt->sagabasmak || f.vt->solabasmak);
    EXPECT_FLOAT_EQ(f.vt->audiosourceler[6]->volume, 0);
}

}  // namespace
