// The frame loop, headless and windowed, and what a run needs around it: the store, the input
// script, the recording, the report and the screenshot.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <stdexcept>

#include "engine/app/app.h"
#include "engine/app/debug_overlay.h"
#include "engine/core/files.h"
#include "engine/core/printable.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"

namespace engine {

namespace {
// Taken while the program's static data is set up, before main: the start of a windowed run's
// wall time to its first frame (only the dynamic loader's work before it goes uncounted).
const std::chrono::steady_clock::time_point kProgramStart = std::chrono::steady_clock::now();

double secondsSinceProgramStart() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - kProgramStart).count();
}

constexpr double kHeadlessFrame = 1.0 / 60.0;
constexpr double kHeadlessDefaultSeconds = 10.0;

// Exit-2 paths print exactly one line, whatever the message holds.
int fail(const std::string& message) {
    std::fprintf(stderr, "nearmiss: %s\n", printable(message).c_str());
    return 2;
}

// How many frames a run may take; -1 = until the window closes or a quit event.
long frameBudget(const Options& opt) {
    if (opt.frames) return *opt.frames;
    if (opt.seconds) return long(std::llround(*opt.seconds * 60.0));
    return opt.headless ? long(kHeadlessDefaultSeconds * 60) : -1;
}

bool timeUp(const Engine& e, const Options& opt, long frames, long budget) {
    if (budget >= 0 && frames >= budget && (opt.headless || opt.frames)) return true;
    // Windowed runs with --seconds stop on game time, whatever the frame rate.
    if (!opt.headless && opt.seconds && e.time().unscaledTime >= *opt.seconds) return true;
    return false;
}

// The save's own files: the save, its SQLite logs, and each file beside it that it owns (with
// their logs, for those that are databases).
std::vector<std::string> filesOfTheSave(const std::string& savePath, const GameSetup& setup) {
    std::vector<std::string> own{savePath};
    if (setup.filesOfSave)
        for (const std::string& f : setup.filesOfSave(savePath)) own.push_back(f);
    std::vector<std::string> out;
    for (const std::string& f : own)
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) out.push_back(f + suffix);
    return out;
}

// Every output option is checked before the store opens and before the first frame: a path
// that names the save or any file it owns, the input file or another output would destroy the
// player's progress or the run's own input, and one that cannot take a file (a directory, a
// FIFO, a link, a missing or read-only folder) would only fail, or hang, after the whole session.
std::string outputProblem(const Options& opt, const std::string& savePath, const GameSetup& setup) {
    const std::pair<const char*, const std::string*> outputs[] = {
        {"--report", &opt.report}, {"--record", &opt.record}, {"--screenshot", &opt.screenshot}};
    const std::vector<std::string> owned = filesOfTheSave(savePath, setup);
    for (size_t i = 0; i < std::size(outputs); ++i) {
        auto [name, path] = outputs[i];
        if (path->empty()) continue;
        for (const std::string& f : owned)
            if (sameFile(*path, f)) return std::string(name) + " names " + f + ", a file of the save; choose another path";
        if (!opt.input.empty() && sameFile(*path, opt.input))
            return std::string(name) + " names the input file " + opt.input + "; choose another path";
        for (size_t j = i + 1; j < std::size(outputs); ++j)
            if (!outputs[j].second->empty() && sameFile(*path, *outputs[j].second))
                return std::string(name) + " and " + outputs[j].first + " name the same file";
        if (std::string why = outputPathProblem(*path); !why.empty()) return std::string(name) + " " + *path + ": " + why;
    }
    return {};
}

int runChecked(const Options& opt, const GameSetup& setup, const BackendFactory& windowed);
}  // namespace

uint64_t resolveSeed(const Options& opt, const std::vector<InputEvent>& script) {
    if (opt.seedGiven) return opt.seed;
    for (const InputEvent& e : script)
        if (e.type == InputEvent::Type::Seed) return e.seed;
    if (opt.headless) return opt.seed;
    std::random_device entropy;
    return (uint64_t(entropy()) << 32) ^ entropy();
}

// Any failure the run does not handle itself ends the process with one clear line and exit 2,
// never an abort; the report, written last and by rename, is then simply not replaced.
int runGame(const Options& opt, const GameSetup& setup, const BackendFactory& windowed) {
    try {
        return runChecked(opt, setup, windowed);
    } catch (const std::exception& e) {
        return fail(std::string("stopped: ") + e.what());
    } catch (...) {
        return fail("stopped by an unknown error");
    }
}

namespace {
// Everything a run holds between frames. It lives on the heap, shared by the frame callbacks,
// since a browser runs the frames after runGame has returned.
struct Session {
    Options opt;
    std::function<std::string(Engine&)> summarize;
    Engine engine;
    InputSystem* input = nullptr;
    std::vector<double> frameTimes;  // frame lines of a windowed recording, in order
    std::unique_ptr<WindowBackend> window;
    long budget = 0, frames = 0;
    double firstFrameEnd = 0, last = 0;
    int result = 0;
    bool failed = false;

    bool frame();
    int finish();
};

bool Session::frame() {
    if (engine.quitRequested || timeUp(engine, opt, frames, budget)) return false;
    double dt = size_t(frames) < frameTimes.size() ? frameTimes[frames] : kHeadlessFrame;
    if (window) {
        if (!window->pumpEvents(engine)) return false;
        double now = window->seconds();
        dt = std::clamp(now - last, 1e-4, 0.25);
        last = now;
        input->recordFrame(engine.time().unscaledTime + dt, dt);
    }
    const double frameStart = window ? window->seconds() : 0;
    engine.frame(dt);
    if (window) {
        const double simulated = window->seconds();
        window->draw(engine);
        window->mixAudio(engine);
        FrameBudget& fb = engine.service<FrameBudget>();
        fb.add((simulated - frameStart) * 1000, fb.drawnRenderMs, fb.drawnSwapMs, (window->seconds() - frameStart) * 1000);
        WindowStats& ws = engine.service<WindowStats>();
        if (ws.frames++ == 0) {
            firstFrameEnd = window->seconds();
            ws.firstFrameSeconds = secondsSinceProgramStart();
        }
        ws.seconds = window->seconds() - firstFrameEnd;  // the first frame builds caches
        ws.width = Screen::width();
        ws.height = Screen::height();
    }
    ++frames;
    return true;
}

// The run's outputs, written once its frames are over.
int Session::finish() {
    std::string err;
    if (window && !opt.screenshot.empty() && !window->screenshot(opt.screenshot, err)) return fail(err);
    if (!opt.record.empty() && !input->writeRecording(opt.record, err)) return fail(err);
    if (!opt.report.empty() && !writeReport(engine, opt.report, err)) return fail(err);
    if (opt.summary && summarize) std::fputs(summarize(engine).c_str(), stdout);
    return 0;
}

// Runs one step of a session; a failure ends the run with its one line, the outputs unwritten.
template <class F>
void guarded(Session& s, F step) {
    try {
        step();
    } catch (const PrefsError& e) {
        s.result = fail(e.what());
        s.failed = true;
    } catch (const std::exception& e) {
        s.result = fail(std::string("stopped: ") + e.what());
        s.failed = true;
    } catch (...) {
        s.result = fail("stopped by an unknown error");
        s.failed = true;
    }
}

int runChecked(const Options& opt, const GameSetup& setup, const BackendFactory& windowed) {
    std::vector<InputEvent> script;
    if (!opt.input.empty()) {
        std::string err;
        if (!parseInputFile(opt.input, script, err)) return fail(err);
    }

    auto session = std::make_shared<Session>();
    session->opt = opt;
    session->summarize = setup.summarize;
    Engine& engine = session->engine;
    const uint64_t seed = resolveSeed(opt, script);
    engine.random().setSeed(seed);
    try {
        std::string path = opt.prefs.empty() ? defaultPrefsPath() : opt.prefs;
        if (std::string problem = outputProblem(opt, path, setup); !problem.empty()) return fail(problem);
        engine.service<PrefsService>().store = openPrefsFile(path);
    } catch (const PrefsError& e) {
        return fail(e.what());
    }

    // Frame lines of a windowed recording set the replay's frame times, in order.
    std::vector<double>& frameTimes = session->frameTimes;
    for (const InputEvent& e : script)
        if (e.type == InputEvent::Type::Frame) frameTimes.push_back(e.duration);
    std::erase_if(script, [](const InputEvent& e) {
        return e.type == InputEvent::Type::Frame || e.type == InputEvent::Type::Seed;
    });

    InputSystem& input = attachInput(engine);
    session->input = &input;
    if (!opt.headless) attachDebugOverlay(engine);
    input.pushScript(script);
    std::vector<InputEvent>().swap(script);  // the queue holds the only copy from here on
    input.recording = !opt.record.empty();
    input.recordSeed(seed);
    input.onQuit = [&engine] { engine.quitRequested = true; };
    // A checkpoint at each scene change folds the write-ahead log into the save file.
    engine.sceneChangeHooks.push_back([&engine](Scene&, Scene*) {
        if (auto* ps = engine.findService<PrefsService>(); ps && ps->store) ps->store->checkpoint();
    });

    if (setup.registerResources) setup.registerResources();
    if (setup.registerScenes) setup.registerScenes(engine.scenes());
    if (!engine.scenes().hasScene(opt.scene)) return fail("scene " + std::to_string(opt.scene) + " does not exist");
    // A settings file the services cannot use stops the game here, with its one line.
    try {
        if (setup.attachServices) setup.attachServices(engine, opt);
    } catch (const std::runtime_error& e) {
        return fail(e.what());
    }

    std::unique_ptr<WindowBackend>& window = session->window;
    if (!opt.headless) {
        if (!windowed) return fail("this build has no window; run with --headless");
        window = windowed();
        std::string err;
        Options windowOpt = opt;
        windowOpt.keepFrames = !opt.screenshot.empty();
        if (!window || !window->open(engine, windowOpt, err))
            return fail("cannot open a window (" + err + "); run with --headless to play without a display");
    } else {
        Screen::setSize(opt.width, opt.height);
    }

    try {
        engine.scenes().loadScene(opt.scene);
    } catch (const PrefsError& e) {
        return fail(e.what());
    }
    session->budget = frameBudget(opt);
    session->last = window ? window->seconds() : 0;
    auto frame = [session] {
        bool more = false;
        guarded(*session, [&] { more = session->frame(); });
        return more;
    };
    auto done = [session] {
        if (!session->failed) guarded(*session, [&] { session->result = session->finish(); });
    };
    if (window) {
        window->runFrames(frame, done);
    } else {
        while (frame()) {
        }
        done();
    }
    return session->result;
}

}  // namespace

}  // namespace engine
