// The SDL window backend's own events: resize, the fullscreen shortcut and closing.
#include <SDL2/SDL.h>

#include "frame_fixture.h"

using namespace rendertest;

namespace {

// Builds a key event as SDL would deliver it: the scancode is looked up from the keycode, and the
// window ID is that of the window whose GL context is current, so a window and a context must
// already exist.
SDL_Event keyEvent(Uint32 type, SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = type;
    e.key.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    e.key.keysym.mod = mod;
    e.key.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    return e;
}

}  // namespace

TEST_F(FrameTest, ResizeReachesTheScreenAndTheFrame) {
    build([](Scene& s) { camera(s, {1, 0, 0, 1}); });
    SDL_Window* w = SDL_GL_GetCurrentWindow();
    ASSERT_NE(w, nullptr);
    // The resize reaches the engine through SDL's event queue, so Screen is checked only after the
    // pump has run.
    SDL_SetWindowSize(w, 400, 240);
    EXPECT_TRUE(win->pumpEvents(eng));
    EXPECT_EQ(Screen::width(), 400);
    EXPECT_EQ(Screen::height(), 240);
    width = 400;
    height = 240;
    Image8 img = frame();
    // (399, 239) is the last pixel of a 400 x 240 image, so a viewport left at a smaller size
    // would miss the red clear colour here.
    EXPECT_EQ(img.at(399, 239).r, 255) << "the whole new frame is drawn";
}

TEST_F(FrameTest, FullscreenShortcutsStayOutOfGameInputAndOtherKeysGoThrough) {
    build([](Scene& s) { camera(s); });
    InputSystem& input = attachInput(eng);
    // Counts are compared with this baseline, so input already waiting does not matter.
    size_t before = input.pending();
    for (SDL_Event e : {keyEvent(SDL_KEYDOWN, SDLK_F11), keyEvent(SDL_KEYUP, SDLK_F11),
                        keyEvent(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT)})
        SDL_PushEvent(&e);
    EXPECT_TRUE(win->pumpEvents(eng));
    EXPECT_EQ(input.pending(), before) << "F11 and Alt+Enter belong to the window";
    SDL_Event space = keyEvent(SDL_KEYDOWN, SDLK_SPACE);
    SDL_PushEvent(&space);
    EXPECT_TRUE(win->pumpEvents(eng));
    EXPECT_EQ(input.pending(), before + 1) << "other keys reach the game";
}

TEST_F(FrameTest, QuitAndWindowCloseEndThePump) {
    build([](Scene& s) { camera(s); });
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(win->pumpEvents(eng));
    // The false result belongs to the call that met the quit event; it does not stick.
    EXPECT_TRUE(win->pumpEvents(eng)) << "nothing pending, still open";
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    // Only the window event is pushed, with no SDL_QUIT beside it, so the pump has to react to the
    // close itself.
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    SDL_PushEvent(&close);
    EXPECT_FALSE(win->pumpEvents(eng));
}

// A window that keeps no frames (ordinary play) still gives a share its picture: a request has
// the next frame drawn copied aside once, and only that one.
class ReadbackTest : public FrameTest {
public:
    ReadbackTest() { keepFrames = false; }
};

TEST_F(ReadbackTest, ARequestKeepsTheNextDrawnFrameOnce) {
    Camera* cam = nullptr;
    // The builder passes the camera out through the captured reference so that the clear colour
    // can change between frames.
    build([&cam](Scene& s) { cam = &camera(s, {0, 1, 0, 1}); });
    FrameReadback& readback = eng.service<FrameReadback>();
    ASSERT_TRUE(readback.request && readback.lastFrame);
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    auto draw = [&] {
        eng.frame(1 / 60.0);
        win->draw(eng);
    };
    draw();
    EXPECT_FALSE(readback.lastFrame(px, w, h)) << "nothing kept unasked";
    readback.request();
    draw();
    ASSERT_TRUE(readback.lastFrame(px, w, h));
    EXPECT_EQ(w, width);
    EXPECT_EQ(h, height);
    EXPECT_EQ(px[1], 255) << "the green frame drawn after the request";
    cam->clearColor = {1, 0, 0, 1};
    draw();
    // Reading does not use up the copy: lastFrame still succeeds here and returns the green
    // picture from two draws' worth of calls ago.
    ASSERT_TRUE(readback.lastFrame(px, w, h));
    EXPECT_EQ(px[0], 0) << "the red frame after it was not copied: one request, one copy";
    EXPECT_EQ(px[1], 255);
}
