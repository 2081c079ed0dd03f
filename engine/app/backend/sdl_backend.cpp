// SDL2 window, GL context and event pump; drawing goes to the GL renderer, sound to the audio
// device, device input to the input translator.
#include "engine/app/backend/sdl_backend.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/app/backend/web_page.h"
#include "engine/audio/backend/audio_device.h"
#include "engine/input/backend/sdl_input.h"
#include "engine/input/input.h"
#include "engine/render/backend/gl_api.h"
#include "engine/render/backend/gl_renderer.h"
#include "engine/render/render.h"

namespace engine {

namespace {

// Carries a windowed run from SDL start-up to teardown. open() starts SDL's video, tries for a GL
// context, then brings up renderer, input and audio and hooks itself into the engine's services.
// While it is open, pumpEvents() turns SDL events into focus changes, screen sizes and game input,
// and draw() renders, swaps and times one frame. close() takes everything down in an order that
// keeps the GL context alive until the renderer has shut down. It copes with a half-finished
// open() and with being called twice, so the error paths and the destructor share it.
class SdlBackend final : public WindowBackend {
public:
    ~SdlBackend() override { close(); }

    // Returns false with the reason in error when video, context or renderer cannot be had. The
    // engine is touched only after the last step that can fail, so a failed open() leaves no
    // callback behind in it.
    bool open(Engine& engine, const Options& opt, std::string& error) override {
        if (!initVideo(opt, error)) return false;
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (opt.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        int w = opt.width > 0 ? opt.width : 1280, h = opt.height > 0 ? opt.height : 720;
        // OpenGL ES 3.0 first (the phone's API); desktop GL 3.3 core where ES is not offered.
        // NEARMISS_GL=desktop or =es tries only that one.
        const char* want = std::getenv("NEARMISS_GL");
        // Unset, empty or any other word leaves both attempts in; "es" skips the second pass and
        // "desktop" the first.
        std::string only = want ? want : "";
        for (bool es : {true, false}) {
            if ((only == "desktop" && es) || (only == "es" && !es)) continue;
            // GL attributes apply to windows created after they are set, so they come before
            // SDL_CreateWindow(). The reset keeps one attempt's values from carrying into the
            // next.
            SDL_GL_ResetAttributes();
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
            SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
            SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
            SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
            SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
            SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);  // the scene is drawn straight into the window
            window_ = SDL_CreateWindow("Near Miss", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
            if (!window_) continue;
            context_ = SDL_GL_CreateContext(window_);
            if (context_) {
                // Asks the context itself which kind it is instead of going by es, so the renderer
                // is started for what the driver really gave.
                gles_ = !gl::currentContextIsDesktop();
                break;
            }
            // The window was made for this attempt's attributes, so the next attempt needs a fresh
            // one. Clearing the pointer keeps close() from destroying it a second time when no
            // attempt succeeds.
            SDL_DestroyWindow(window_);
            window_ = nullptr;
        }
        if (!context_) {
            // Read before close(), whose own SDL calls could replace the last error text.
            error = std::string("no OpenGL ES 3.0 or GL 3.3 context: ") + SDL_GetError();
            close();
            return false;
        }
        SDL_GL_MakeCurrent(window_, context_);
        // A non-zero result means vsync was refused; swaps then return without waiting for the
        // display.
        if (SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);
        if (!renderer_.init(gles_, error)) {
            error = "renderer: " + error;
            close();
            return false;
        }
        // Screenshots read a kept copy of the last frame; the game keeps frames only for one.
        renderer_.keepFrames(opt.keepFrames);
        // SDL's off-screen driver draws into a surface made once at the window's first size.
        if (const char* d = SDL_GetCurrentVideoDriver(); d && std::string(d) == "offscreen") {
            int sw = 0, sh = 0;
            SDL_GL_GetDrawableSize(window_, &sw, &sh);
            renderer_.setSurfaceSize(sw, sh);
        }
        updateScreenSize();
        sdlinput::init(engine);
        audio_ = openAudioDevice();
        // Zero point of seconds(), so the time spent opening the window and starting the renderer
        // is not counted.
        start_ = SDL_GetPerformanceCounter();
        open_ = true;
        engine_ = &engine;
        // Both callbacks capture this and must not outlive the backend; close() empties the
        // service before it tears down what they use.
        engine.service<FrameReadback>().request = [this] { renderer_.keepNextFrame(); };
        engine.service<FrameReadback>().lastFrame = [this](std::vector<uint8_t>& px, int& w, int& h) {
            return open_ && renderer_.readPixels(px, w, h);
        };
        webpage::attach(&engine);
        return true;
    }

    // Focus news for the game. A window that never had the focus (a display without a window
    // manager) has not lost it; minimising always does.
    void windowFocus(Engine& engine, Uint8 event) {
        switch (event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            // Restoring counts as gaining the focus, so the loss reported on minimising is undone
            // even if no separate focus event follows.
            case SDL_WINDOWEVENT_RESTORED:
                hadFocus_ = true;
                engine.setApplicationFocus(true);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                if (hadFocus_) engine.setApplicationFocus(false);
                break;
            case SDL_WINDOWEVENT_MINIMIZED: engine.setApplicationFocus(false); break;
            default: break;
        }
    }

    bool pumpEvents(Engine& engine) override {
        SDL_Event ev;
        bool alive = true;
        while (SDL_PollEvent(&ev)) {
            switch (ev.type) {
                // Only notes the wish to quit: the loop runs on until the queue is empty, so the
                // remaining events are still handled before false is returned.
                case SDL_QUIT: alive = false; break;
                case SDL_WINDOWEVENT:
                    if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || ev.window.event == SDL_WINDOWEVENT_RESIZED)
                        updateScreenSize();
                    if (ev.window.event == SDL_WINDOWEVENT_CLOSE) alive = false;
                    windowFocus(engine, ev.window.event);
                    break;
                case SDL_KEYDOWN:
                    if (ev.key.keysym.sym == SDLK_F11 || (ev.key.keysym.sym == SDLK_RETURN && (ev.key.keysym.mod & KMOD_ALT))) {
                        // A held key sends repeated key-downs, and without this test the window
                        // would flip back and forth. The continue goes on to the next event, past
                        // sdlinput::handleEvent().
                        if (!ev.key.repeat) toggleFullscreen();
                        continue;  // the window's own shortcut, not a game key
                    }
                    break;
                case SDL_KEYUP:
                    // The press was kept from the game, so its release is too.
                    if (ev.key.keysym.sym == SDLK_F11) continue;
                    break;
                default: break;
            }
            sdlinput::handleEvent(ev, engine);
        }
        sdlinput::poll(engine);
        return alive;
    }

    void draw(Engine& engine) override {
        if (!open_) return;
        int dw = 0, dh = 0, ww = 0, wh = 0;
        SDL_GL_GetDrawableSize(window_, &dw, &dh);
        SDL_GetWindowSize(window_, &ww, &wh);
        // Device pixels per window unit: a 1280-wide window with a 2560-pixel drawable gives 2.0.
        // A zero width yields 1 instead of a division by zero.
        float uiScale = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
        Uint64 t0 = SDL_GetPerformanceCounter();
        renderer_.render(engine, dw, dh, uiScale);
        // GL may queue its work, so t1 - t0 is the time to submit the frame, not the time the GPU
        // needs for it. Waiting for vsync usually shows up in the swap, between t1 and t2.
        Uint64 t1 = SDL_GetPerformanceCounter();
        SDL_GL_SwapWindow(window_);
        Uint64 t2 = SDL_GetPerformanceCounter();
        auto ms = [](Uint64 a, Uint64 b) {
            return 1000.0 * static_cast<double>(b - a) / static_cast<double>(SDL_GetPerformanceFrequency());
        };
        FrameBudget& budget = engine.service<FrameBudget>();
        budget.drawnRenderMs = ms(t0, t1);
        budget.drawnSwapMs = ms(t1, t2);
        if (statsOn_) {
            double drawMs = ms(t0, t2);
            drawMs_.push_back(drawMs);
            submitMs_ += budget.drawnRenderMs;
            const RenderStats& s = renderStats();
            drawCalls_ += s.drawCalls;
            triangles_ += s.triangles;
            maxDrawCalls_ = std::max(maxDrawCalls_, s.drawCalls);
        }
    }

    void mixAudio(Engine& engine) override {
        if (audio_) audio_->mirror(engine);
    }

#ifdef __EMSCRIPTEN__
    // In a page the browser owns the loop: frames come from its animation frames.
    void runFrames(std::function<bool()> frame, std::function<void()> done) override {
        webpage::runFrames(std::move(frame), std::move(done));
    }
#endif

    double seconds() override {
        // The counters are subtracted as integers, so the difference is exact before it becomes a
        // double.
        return static_cast<double>(SDL_GetPerformanceCounter() - start_) / static_cast<double>(SDL_GetPerformanceFrequency());
    }

    bool screenshot(const std::string& path, std::string& error) override {
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        if (!open_ || !renderer_.readPixels(px, w, h)) {
            error = "screenshot " + path + ": no frame has been kept";
            return false;
        }
        return gl::writePng(path, px, w, h, error);
    }

private:
    // SDL falls back to its offscreen driver when there is no display. That suits a run that
    // ends by itself (frames or seconds, e.g. for a screenshot) or an explicit choice; an
    // endless invisible game does not, so it is refused with a clear message.
    bool initVideo(const Options& opt, std::string& error) {
        const char* chosen = std::getenv("SDL_VIDEODRIVER");
        bool explicitDriver = chosen && *chosen;
        // Asks whether a limit was given, not how large it is, so a limit of 0 counts too.
        bool ends = opt.frames.has_value() || opt.seconds.has_value();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = SDL_GetError();
            // Final when a driver was named or the run has no end; only an unnamed driver with a
            // limited run gets the second try.
            if (explicitDriver || !ends) return false;
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
            if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
                // Appended, so the message keeps the first driver's failure as well as the
                // off-screen one.
                error += std::string("; offscreen: ") + SDL_GetError();
                return false;
            }
        }
        // Set before the off-screen check, so that after a refusal there close() still shuts the
        // subsystem down.
        videoInit_ = true;
        const char* driver = SDL_GetCurrentVideoDriver();
        // SDL may have picked this driver itself or been sent to it by the hint; either way an
        // unlimited run is turned away and a limited one leaves a line in the log.
        if (!explicitDriver && driver && std::string(driver) == "offscreen") {
            if (!ends) {
                error = "no display found";
                return false;
            }
            logLine("render: no display, drawing off-screen");
        }
        return true;
    }

    void updateScreenSize() {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        // A zero size is not passed on, so Screen keeps the last usable one. These are window
        // units; draw() fetches the pixel size separately.
        if (w > 0 && h > 0) Screen::setSize(w, h);
    }

    void toggleFullscreen() {
        // The desktop flag contains SDL's plain fullscreen bit, so either fullscreen mode counts
        // as on.
        bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        updateScreenSize();
    }

    // NEARMISS_RENDER_STATS=1: one line at close with the frames' draw times and counters.
    void printStats() {
        if (!statsOn_ || drawMs_.empty()) return;
        std::vector<double> v = drawMs_;
        std::sort(v.begin(), v.end());
        double sum = 0;
        for (double x : v) sum += x;
        size_t n = v.size();
        char line[360];
        // With 200 sorted samples the median is v[100], p95 is v[190] and the maximum v[199]; with
        // one sample all three are v[0]. The early return on an empty list keeps the divisions by
        // n and the index n - 1 valid.
        std::snprintf(line, sizeof line,
                      "render: %zu frames at quality %d, %dx%d; draw+swap ms mean %.2f median %.2f p95 %.2f max %.2f "
                      "(submission mean %.2f); draw calls mean %.1f max %d; triangles mean %.0f",
                      n, QualitySettings::level(), renderStats().width, renderStats().height, sum / n, v[n / 2],
                      v[std::min(n - 1, n * 95 / 100)], v[n - 1], submitMs_ / n, static_cast<double>(drawCalls_) / n,
                      maxDrawCalls_, static_cast<double>(triangles_) / n);
        logLine(line);
    }

    void close() {
        // The engine is unhooked first, so neither the callbacks nor the page can reach a window
        // that is half torn down. After a failed open() engine_ is null and there is nothing to
        // unhook.
        if (engine_) engine_->service<FrameReadback>() = {};
        if (engine_) webpage::attach(nullptr);
        engine_ = nullptr;
        printStats();
        drawMs_.clear();
        submitMs_ = 0;
        audio_.reset();
        if (context_) {
            // GL objects can only be released while their context is current, so shutdown() comes
            // before the context is deleted, and the window goes last.
            SDL_GL_MakeCurrent(window_, context_);
            renderer_.shutdown();
            SDL_GL_DeleteContext(context_);
            context_ = nullptr;
        }
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
        if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        videoInit_ = false;
        open_ = false;
    }

    Engine* engine_ = nullptr;  // whose FrameReadback this window fills while open
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool gles_ = true, open_ = false, videoInit_ = false;
    // Set by the first gain or restore and not cleared afterwards, not even by close().
    bool hadFocus_ = false;
    Uint64 start_ = 0;
    gl::Renderer renderer_;
    // Read once, when the backend is constructed; unset, empty and "0" all mean off.
    bool statsOn_ = [] {
        const char* v = std::getenv("NEARMISS_RENDER_STATS");
        return v && *v && std::string(v) != "0";
    }();
    // Render plus swap, one entry for each frame drawn while statsOn_ is set. The whole list is
    // kept because the median and p95 need the single samples, not a running sum.
    std::vector<double> drawMs_;
    double submitMs_ = 0;  // the renderer's share of drawMs_ (the rest is the swap)
    long long drawCalls_ = 0, triangles_ = 0;
    int maxDrawCalls_ = 0;
    std::unique_ptr<AudioDevice> audio_;
};

}  // namespace

std::unique_ptr<WindowBackend> createSdlBackend() { return std::make_unique<SdlBackend>(); }

}  // namespace engine
