// The page's side of the web build. The desktop build compiles it too, to nothing but a no-op.
#include "engine/app/backend/web_page.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <memory>
#include <string>

#include "engine/app/app.h"
#include "engine/core/core.h"
#include "engine/input/backend/sdl_input.h"
#include "engine/prefs/prefs.h"

namespace engine::webpage {

namespace {

Engine* gEngine = nullptr;
long gFrames = 0;

struct Loop {
    std::function<bool()> frame;
    std::function<void()> done;
};

void tick(void* arg) {
    auto* loop = static_cast<Loop*>(arg);
    if (!loop->frame()) {
        emscripten_cancel_main_loop();
        loop->done();
        EM_ASM({ if (Module.nmStopped) Module.nmStopped(); });
        delete loop;
        return;
    }
    ++gFrames;
    EM_ASM({ if (Module.nmAfterFrame) Module.nmAfterFrame(); });
}

}  // namespace

void attach(Engine* engine) { gEngine = engine; }

void runFrames(std::function<bool()> frame, std::function<void()> done) {
    // 0 frames per second: the browser's animation frame paces the loop; no simulated infinite
    // loop, so runGame returns normally and the session lives on in the loop's callbacks.
    emscripten_set_main_loop_arg(tick, new Loop{std::move(frame), std::move(done)}, 0, 0);
}

}  // namespace engine::webpage

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* nm_report() {
    static std::string text;
    text = engine::webpage::gEngine && engine::webpage::gFrames > 0 ? engine::buildReport(*engine::webpage::gEngine) : "";
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE int nm_scene() {
    engine::Engine* e = engine::webpage::gEngine;
    engine::Scene* s = e ? e->scenes().active() : nullptr;
    return s ? s->buildIndex() : -1;
}

EMSCRIPTEN_KEEPALIVE const char* nm_frame_split() {
    static std::string text;
    engine::Engine* e = engine::webpage::gEngine;
    text = e ? e->service<engine::FrameBudget>().text() : "";
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE int nm_frames() { return static_cast<int>(engine::webpage::gFrames); }

EMSCRIPTEN_KEEPALIVE void nm_page_visible(int visible) {
    if (engine::webpage::gEngine) engine::webpage::gEngine->setApplicationFocus(visible != 0);
}

EMSCRIPTEN_KEEPALIVE void nm_device_tilt(float xG) {
    if (engine::webpage::gEngine) engine::sdlinput::deviceTilt(*engine::webpage::gEngine, xG);
}

EMSCRIPTEN_KEEPALIVE const char* nm_store_problem(const char* path) {
    static std::string line;
    line.clear();
    try {
        engine::openPrefsFile(path);
    } catch (const engine::PrefsError& e) {
        line = e.what();
    } catch (const std::exception& e) {
        line = e.what();
    }
    return line.c_str();
}

}  // extern "C"

#else

namespace engine::webpage {
// The desktop has no page to reach the game, and runs its own frame loop.
void attach(Engine*) {}
}  // namespace engine::webpage

#endif  // __EMSCRIPTEN__
