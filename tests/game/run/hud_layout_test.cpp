// The HUD's layout: touch targets big enough, on screen, and no thumb on a control button
// covering anything the player reads, at the reference size and at a small phone's.
#include <gtest/gtest.h>

#include <cmath>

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
                       "kameradegistir", "videoiconartion", "hizbirimi", "zamanbirimi", "mesafebirimi",
                       "skorbirimi", "nosgostergesi", "pausebuttonyazi", "kameradegistiryazi", "videoiconartionyazi"};
// The corner buttons' captions, which stand beside other things read.
const char* kCaptions[] = {"pausebuttonyazi", "kameradegistiryazi", "videoiconartionyazi"};

TEST(HudLayout, ControlsAreLargeOnScreenAndCoverNothing) {
    struct Size { int w, h; } sizes[] = {{1280, 720}, {800, 480}, {2400, 1080}, {2560, 600}, {600, 1000}};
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
            for (const char* caption : kCaptions) {
                const Rect c = f.object(caption)->getComponent<RectTransform>()->rect();
                for (const char* n : kRead) {
                    if (std::string(n) == caption || std::string(n) + "yazi" == caption) continue;  // itself, its button
                    EXPECT_FALSE(overlap(c, f.object(n)->getComponent<RectTransform>()->rect())) << caption << " / " << n;
                }
            }
            for (size_t i = 0; i < controls.size(); ++i)
                for (size_t j = i + 1; j < controls.size(); ++j)
                    EXPECT_FALSE(overlap(controls[i].second, controls[j].second))
                        << controls[i].first << " / " << controls[j].first;
        }
}

// Where the road meets the sky straight ahead is where new traffic comes into view: the score,
// the speed and the banners keep clear of it with every camera, the high chase camera of cars
// 14 and 15 included.
TEST(HudLayout, NothingReadSitsOnTheVanishingPointOfAnyCamera) {
    const char* readAbove[] = {"gameplaycanvastext0", "hizbirimi", "gameplaycanvastext2", "skorbirimi",
                               "highspeedbanner", "combobanner"};
    for (int car : {1, 14, 15})
        for (int cam = 0; cam < 4; ++cam) {
            SCOPED_TRACE(testing::Message() << "car " << car << " camera " << cam);
            RunFixture f;
            f.start(car);
            for (int i = 0; i < cam; ++i) f.vt->kameradegistir();
            f.h.frame(2);
            GameObject* camObj = f.vt->kameralar[size_t(f.vt->hangikamera)];
            ASSERT_TRUE(camObj->activeInHierarchy());
            const Camera& c = *camObj->getComponent<Camera>();
            const Vec3 ahead = f.vt->rb->position() + Vec3{0, 0, 400};
            const Vec3 local = camObj->transform().inverseTransformPoint(ahead);  // the camera looks along +z
            ASSERT_GT(local.z, 0);
            const float t = std::tan(c.fieldOfView * 0.5f * kDeg2Rad);
            const Vec2 vp{(0.5f + local.x / (local.z * t * 1280.0f / 720.0f) * 0.5f) * 1280,
                          (0.5f - local.y / (local.z * t) * 0.5f) * 720};
            // The spot where traffic appears: a lorry 150 m ahead stands some 20 px above the
            // road there, and it comes on downward.
            const Rect spot{vp.x - 90, vp.y - 25, 180, 85};
            for (const char* n : readAbove) {
                Rect r = f.object(n)->getComponent<RectTransform>()->rect();
                EXPECT_FALSE(overlap(spot, r)) << n << " over the vanishing point at " << vp.x << ", " << vp.y;
            }
        }
}

// The run keeps the advertising banner, a 640 x 60 strip centred on the top edge: nothing the
// player reads sits under it, on any screen.
TEST(HudLayout, NothingReadSitsUnderTheTopBanner) {
    struct Size { int w, h; } sizes[] = {{1280, 720}, {800, 480}, {2400, 1080}, {2560, 600}, {600, 1000}};
    for (Size sz : sizes) {
        SCOPED_TRACE(testing::Message() << sz.w << "x" << sz.h);
        RunFixture f;
        Screen::setSize(sz.w, sz.h);
        f.start(1, "", 0);
        const Vec2 logical = f.object("gameplaycanvas")->getComponent<Canvas>()->logicalSize();
        const Rect banner{logical.x / 2 - 320, 0, 640, 60};
        for (const char* n : kRead) {
            GameObject* o = f.object(n);
            if (!o->activeInHierarchy()) continue;
            EXPECT_FALSE(overlap(banner, o->getComponent<RectTransform>()->rect())) << n;
        }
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
