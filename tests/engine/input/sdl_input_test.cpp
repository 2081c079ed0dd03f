// SDL events to engine input: the mouse as touch 0 (synthetic touch-mice ignored), fingers as
// touches from 1 in window pixels, key names, controller buttons as Pad keys, Q/E as tilt.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/input/backend/sdl_input.h"
#include "engine/input/input.h"

namespace {

using namespace engine;

// Builds SDL events by hand, passes them straight to sdlinput::handleEvent and checks what the
// engine's InputSystem then reports. No real device or SDL event queue takes part. Each test sends
// events, runs one frame, and only then reads touches, keys or acceleration, because the expected
// values are those of a finished frame. State such as held keys and live touches carries over from
// frame to frame within a test, while the engine itself is new for each test.
class SdlInputTest : public ::testing::Test {
protected:
    Engine eng;
    InputSystem& in() { return attachInput(eng); }
    void send(const SDL_Event& e) { sdlinput::handleEvent(e, eng); }
    void frame() { eng.frame(1 / 60.0); }
    SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, so only the member that belongs to the event type may be filled.
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    SDL_Event key(Uint32 type, SDL_Keycode sym) {
        SDL_Event e{};
        e.type = type;
        // Only the keycode is set and the scancode stays zero, so the expected names must come
        // from the keycode alone.
        e.key.keysym.sym = sym;
        return e;
    }
};

TEST_F(SdlInputTest, MouseIsTouchZeroAndTouchMiceAreIgnored) {
    send(mouse(SDL_MOUSEMOTION, 5, 5));  // hovering: no touch
    // SDL marks mouse events it makes from touches with this id. The finger also sends its own
    // event, so counting both would give one finger two touches.
    send(mouse(SDL_MOUSEBUTTONDOWN, 100, 50, SDL_TOUCH_MOUSEID));
    frame();
    EXPECT_TRUE(in().touches().empty());
    send(mouse(SDL_MOUSEBUTTONDOWN, 100, 50));
    // Press and move fall in one frame: the touch keeps phase Began but has the latest position,
    // (120, 60).
    send(mouse(SDL_MOUSEMOTION, 120, 60));
    frame();
    ASSERT_EQ(in().touches().size(), 1u);
    EXPECT_EQ(in().touches()[0].fingerId, 0);
    EXPECT_EQ(in().touches()[0].phase, TouchPhase::Began);
    EXPECT_EQ(in().touches()[0].position, (Vec2{120, 60}));
    send(mouse(SDL_MOUSEBUTTONUP, 120, 60));
    frame();
    EXPECT_EQ(in().touches()[0].phase, TouchPhase::Ended);
}

TEST_F(SdlInputTest, FingersBecomeTouchesInWindowPixels) {
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = 12345;
    // SDL gives finger positions as fractions of the window: 0.5 and 0.25 become 640 and 180,
    // which fits 1280 x 720.
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    send(e);
    // The large SDL ids are replaced by small ones in order of arrival, 1 then 2, since 0 belongs
    // to the mouse.
    e.tfinger.fingerId = 99999;
    e.tfinger.x = 0.1f;
    send(e);
    frame();
    ASSERT_EQ(in().touches().size(), 2u);
    EXPECT_EQ(in().touches()[0].fingerId, 1);
    EXPECT_EQ(in().touches()[0].position, (Vec2{640, 180}));
    EXPECT_EQ(in().touches()[1].fingerId, 2);
    e.type = SDL_FINGERUP;
    e.tfinger.fingerId = 12345;
    send(e);
    frame();
    EXPECT_EQ(in().touches()[0].phase, TouchPhase::Ended);
    // The second finger sent nothing this frame, so it is still listed, as Stationary.
    EXPECT_EQ(in().touches()[1].phase, TouchPhase::Stationary);
}

TEST_F(SdlInputTest, KeysControllerButtonsAndKeyTilt) {
    send(key(SDL_KEYDOWN, SDLK_UP));
    send(key(SDL_KEYDOWN, SDLK_w));
    send(key(SDL_KEYDOWN, SDLK_SPACE));
    send(key(SDL_KEYDOWN, SDLK_AC_BACK));
    send(key(SDL_KEYDOWN, SDLK_q));
    SDL_Event pad{};
    pad.type = SDL_CONTROLLERBUTTONDOWN;
    pad.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    send(pad);
    frame();
    // A phone's back key is "Back", not Escape: it pauses a run but closes no menu panel.
    for (const char* k : {"Up", "W", "Space", "Back", "Q", "PadA"}) EXPECT_TRUE(in().keyDown(k)) << k;
    EXPECT_FALSE(in().keyDown("Escape"));
    EXPECT_FLOAT_EQ(in().acceleration().x, -0.5f) << "Q tilts left where there is no accelerometer";
    send(key(SDL_KEYUP, SDLK_q));
    frame();
    EXPECT_FLOAT_EQ(in().acceleration().x, 0);
}

// In tilt steering the steering buttons are hidden; the arrows, A/D and the D-pad tilt as Q/E do,
// and a tilt stays while any key of its side is held.
TEST_F(SdlInputTest, SteeringKeysTiltTooSoTheKeyboardDrivesInTiltMode) {
    struct Case { SDL_Keycode key; float g; } cases[] = {{SDLK_LEFT, -0.5f}, {SDLK_a, -0.5f}, {SDLK_RIGHT, 0.5f}, {SDLK_d, 0.5f}};
    for (const Case& c : cases) {
        send(key(SDL_KEYDOWN, c.key));
        frame();
        EXPECT_FLOAT_EQ(in().acceleration().x, c.g) << SDL_GetKeyName(c.key);
        send(key(SDL_KEYUP, c.key));
        frame();
        EXPECT_FLOAT_EQ(in().acceleration().x, 0) << SDL_GetKeyName(c.key);
    }
    send(key(SDL_KEYDOWN, SDLK_LEFT));
    send(key(SDL_KEYDOWN, SDLK_q));
    // All three events come before one frame, leaving only Q held. A release that simply zeroed
    // the tilt would give 0 here, not -0.5.
    send(key(SDL_KEYUP, SDLK_LEFT));
    frame();
    EXPECT_FLOAT_EQ(in().acceleration().x, -0.5f) << "Q still held";
    send(key(SDL_KEYUP, SDLK_q));
    frame();
    EXPECT_FLOAT_EQ(in().acceleration().x, 0);
}

}  // namespace
