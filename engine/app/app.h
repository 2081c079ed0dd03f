// The frame loop (windowed and headless), the command line and the JSON report.
//
// Headless frames are exactly 1/60 s and need no display; windowed frames take the measured
// time, capped so a long frame owes at most TimeState::maximumDeltaTime of physics.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/core.h"

namespace engine {

struct InputEvent;

struct Options {
    bool headless = false;
    int scene = 0;
    std::optional<double> seconds;
    std::optional<long> frames;
    uint64_t seed = 20261223;
    bool seedGiven = false;  // --seed was on the command line (see resolveSeed)
    std::string prefs;       // empty = default location
    std::string input;
    std::string record;
    std::string report;
    std::string screenshot;
    std::string clock;       // YYYY-MM-DDTHH:MM:SS
    std::string ads = "";    // ready|none|skip ("" = the face's default)
    std::string store = "";  // approve|decline
    std::string signin = ""; // yes|no
    int width = 1280, height = 720;
    bool fullscreen = false;
    // A window copies every frame aside so screenshot() can read it after the swap (one
    // full-frame copy each); the game turns this off unless --screenshot asks for a picture.
    bool keepFrames = true;
    bool autopilot = false;      // the autopilot drives every run
    bool autopilotLoop = false;  // ... and restarts after every end of run
    bool summary = false;        // print the game's end-of-run summary to stdout at exit
    bool help = false;
};

// Parses argv[1..]. On a bad option returns false with a one-line message.
bool parseCommandLine(const std::vector<std::string>& args, Options& out, std::string& error);
std::string usageText();

// What the game plugs into the app: scene builders, resources and per-engine services.
struct GameSetup {
    std::function<void(SceneManager&)> registerScenes;
    std::function<void()> registerResources;
    // After prefs, before scene 0. A std::runtime_error thrown here stops the game: its message
    // is printed as the one line and the exit code is 2.
    std::function<void(Engine&, const Options&)> attachServices;
    // A few lines a person reads at exit (--summary): what the run came to.
    std::function<std::string(Engine&)> summarize;
    // The files beside the save at savePath that belong to it (the services' own stores, the
    // language): no output option may name one of them, nor their SQLite logs.
    std::function<std::vector<std::string>(const std::string& savePath)> filesOfSave;
};

// A window, GL, audio and device input; provided by the backends library.
class WindowBackend {
public:
    virtual ~WindowBackend() = default;
    // Opens the window and devices; false with a message when no display can be used.
    virtual bool open(Engine& engine, const Options& opt, std::string& error) = 0;
    // Moves device events into the engine's InputSystem; false when the window was closed.
    virtual bool pumpEvents(Engine& engine) = 0;
    virtual void draw(Engine& engine) = 0;        // renders the active scene and swaps
    virtual void mixAudio(Engine& engine) = 0;    // mirrors audio state to the device
    virtual double seconds() = 0;                 // monotonic seconds since open (frame timing)
    virtual bool screenshot(const std::string& path, std::string& error) = 0;  // last frame, PNG
    // Calls frame() once per display frame until it returns false, then done(). The desktop
    // loops here and returns after done(); a browser backend hands frame to the page's
    // animation frames and returns at once, done running after the last of them.
    virtual void runFrames(std::function<bool()> frame, std::function<void()> done) {
        while (frame()) {
        }
        done();
    }
};
using BackendFactory = std::function<std::unique_ptr<WindowBackend>()>;

// The seed a session runs with: --seed when given, else the seed line of the input file (a
// recording replays with the seed it was made with), else, in a window, fresh entropy from the
// operating system so every launch meets new traffic; headless keeps the fixed default.
uint64_t resolveSeed(const Options& opt, const std::vector<InputEvent>& script);

// Runs the game; returns the process exit code (0 ok, 2 bad input or unusable store).
int runGame(const Options& opt, const GameSetup& setup, const BackendFactory& windowed);

// `nearmiss prefs ...`: list | get KEY | set KEY int|float|string VALUE | reset --yes.
int runPrefsTool(const std::vector<std::string>& args);

// Wall-clock figures of a windowed run (Engine::findService<WindowStats>()), for the report.
struct WindowStats {
    long frames = 0;        // frames drawn
    double seconds = 0;     // wall seconds from the end of the first frame to the last
    double firstFrameSeconds = 0;  // wall seconds from the program's start to the end of the first frame
    int width = 0, height = 0;
};

// Where a windowed frame's wall time goes (Engine::service<FrameBudget>(), shown by the debug
// overlay): the engine's frame (input, physics steps, scripts, timers, animation), the
// renderer's submission of the draw commands, and the buffer swap, which with a software
// renderer holds most of the drawing itself. Milliseconds, the mean of the last 30 frames.
struct FrameBudget {
    static constexpr int kWindow = 30;
    double simulationMs = 0, renderMs = 0, swapMs = 0, frameMs = 0;
    long frames = 0;
    // The window backend's draw leaves its two parts of the frame being measured here.
    double drawnRenderMs = 0, drawnSwapMs = 0;
    // One frame's parts and its whole wall time (the rest is event pumping, audio and waiting).
    void add(double simulation, double render, double swap, double frame);
    // "frame 16.7 ms: simulation 1.2, render submission 2.5, swap 11.8, other 1.2" (empty before a frame).
    std::string text() const;

private:
    double last_[kWindow][4] = {};
};

// JSON report of the engine's state: scene, frame, time, prefs, components' fields, and for a
// windowed run "window": {frames, seconds, fps, first_frame_seconds, width, height}.
std::string buildReport(Engine& engine);
bool writeReport(Engine& engine, const std::string& path, std::string& error);
// FNV-1a hash of the report text (the whole end state), for determinism tests.
uint64_t stateHash(Engine& engine);

}  // namespace engine
