// Input state: touches (the mouse is touch 0 on the desktop), acceleration in g, keys, and the
// timed input files that drive headless runs and replays.
//
// Events are queued (by a backend, a script or a test) and applied at the start of a frame, in
// the order they were queued. Touch positions are in screen pixels, top-left origin, y down.
#pragma once
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/core.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;       // screen pixels
    Vec2 deltaPosition;  // since the previous frame
};

// One input event. For files: time in seconds of unscaled game time.
struct InputEvent {
    enum class Type { Press, Release, Tap, TouchDown, TouchMove, TouchUp, Tilt, KeyDown, KeyUp, Quit, Frame, Seed };
    double time = 0;
    Type type = Type::Quit;
    std::string name;  // element (press/release/tap) or key name
    int id = 0;        // touch id
    Vec2 position;     // reference coordinates (files) / screen pixels (backends)
    float value = 0;   // tilt x in g
    bool screenPixels = false;  // position already in screen pixels (backends)
    // Frame: `TIME frame DT` says the frame starting at TIME lasted DT unscaled seconds. Windowed
    // recordings carry one a frame, so a headless replay takes the same frame times.
    double duration = 0;
    // Seed: `TIME seed N` names the random seed the session ran with; a recording starts with
    // it so a replay without --seed meets the same traffic.
    uint64_t seed = 0;
};

// Parses an input file (`TIME EVENT ARGS` a line, # comments). Returns false with a message
// naming the file and line on any malformed line.
bool parseInputFile(const std::string& path, std::vector<InputEvent>& out, std::string& error);
bool parseInputText(const std::string& text, std::vector<InputEvent>& out, std::string& error,
                    const std::string& sourceName = "input");
std::string formatInputEvent(const InputEvent& e);  // one line in the file format

// First finger id of element presses (see InputSystem and Input).
constexpr int kFirstPressFinger = 1000;

// Per-engine input service (Engine::service<InputSystem>(); attachInput hooks it into the frame).
//
// Touch phases: a touch is Began in the frame its down applies, then Moved or Stationary, then
// Ended; it is gone the frame after. A down for a finger that ended this frame, or an up for one
// that began this frame, waits for the next frame so every phase is seen. `press NAME` holds a
// finger of its own per element name at the element's centre; `tap` is a press this frame and a
// release the next. Finger ids: 0 the mouse, 1..99 real fingers and file touches, 1000 up presses.
class InputSystem {
public:
    InputSystem() { setDefaultBindings(); }

    // Queue an event; events with time <= now are applied at the next frame start.
    void push(InputEvent e);
    void pushScript(const std::vector<InputEvent>& events);
    // Applies every due event; called first in each frame with the frame's unscaled time.
    void beginFrame(double unscaledTime);

    const std::vector<Touch>& touches() const { return touches_; }
    Vec3 acceleration() const { return acceleration_; }
    // Each axis clamped to +-kMaxAcceleration g, the range a phone's accelerometer reports; a
    // non-finite axis reads 0 (no tilt), so nothing the device or a script sends can give the
    // drive model an unbounded or NaN steer.
    void setAcceleration(Vec3 g);
    static constexpr float kMaxAcceleration = 2.0f;
    bool key(const std::string& name) const { return keys_.count(name) > 0; }
    bool keyDown(const std::string& name) const { return down_.count(name) > 0; }
    bool keyUp(const std::string& name) const { return up_.count(name) > 0; }
    const std::set<std::string>& keysDownThisFrame() const { return down_; }  // went down this frame

    // Keys and controller buttons bound to on-screen elements: a key down presses the element,
    // a key up releases it, through the same path as `press NAME`.
    std::map<std::string, std::string> bindings;
    void setDefaultBindings();

    // Hooks set by the UI and the app.
    std::function<std::optional<Vec2>(const std::string&)> elementCenter;  // screen pixels
    // Reference (1280x720 stretched over the screen) to screen pixels, and back; by Screen size.
    std::function<Vec2(Vec2)> referenceToScreen;
    std::function<Vec2(Vec2)> screenToReference;
    std::function<void()> onQuit;

    // Recording: every applied event, stamped with the frame's unscaled time.
    bool recording = false;
    const std::vector<InputEvent>& recorded() const { return recorded_; }
    bool writeRecording(const std::string& path, std::string& error) const;
    // Records the length of the frame about to run (windowed sessions); time = its unscaled time.
    void recordFrame(double time, double duration);
    // Records the session's random seed (first line of the recording).
    void recordSeed(uint64_t seed);
    size_t pending() const { return held_.size() + queue_.size(); }

private:
    // Whether the event has to wait for the next frame (see the touch phases above).
    bool mustWait(const InputEvent& e);
    int touchIdOf(const InputEvent& e);  // -1 for events that move no finger
    int pressId(const std::string& element);
    void apply(const InputEvent& e);
    void touch(int id, TouchPhase phase, Vec2 screen);
    bool pressElement(const std::string& name, bool quiet = false);  // quiet: no log when hidden
    bool releaseElement(const std::string& name);
    Vec2 toScreen(Vec2 reference) const;
    Vec2 toReference(Vec2 screen) const;
    void record(const InputEvent& e, double now);
    // Events not yet due, in time order (queue order among equal times); a frame takes only
    // what is due from the front, so waiting events cost nothing however many there are.
    std::deque<InputEvent> queue_;
    std::vector<InputEvent> held_;  // due, but held back a frame by their finger or key
    std::vector<Touch> touches_;
    std::set<int> begunNow_, endedNow_;
    std::map<std::string, int> pressIds_;
    std::map<std::string, int> keyHolds_;     // element -> bound keys holding it
    std::vector<std::string> tapReleases_;    // released at the next frame start
    Vec3 acceleration_{0, 0, -1};
    std::set<std::string> keys_, down_, up_;
    std::vector<InputEvent> recorded_;
    int nextPressId_ = kFirstPressFinger;
};

// The engine's input service, hooked (once) to run beginFrame first in every frame with the
// frame's unscaled time. Safe to call repeatedly.
InputSystem& attachInput(Engine& engine);

// Screen size in pixels (headless: 1280x720). Set by the window on open and resize.
struct Screen {
    static int width();
    static int height();
    static void setSize(int w, int h);
};

// Static facade for game code over the current engine's input. getTouch with an index out of
// range gives a Canceled touch with fingerId -1. Its touches are the fingers on the screen (the
// mouse, device fingers, file touches); element presses (press/tap lines, keys and controller
// buttons bound to elements, fingers 1000 up) work their element through the UI only, so a key
// held for gas is no finger on the glass that could block a camera drag.
struct Input {
    static int touchCount();
    static Touch getTouch(int i);
    static Vec3 acceleration();
    static bool getKey(const std::string& name);
    static bool getKeyDown(const std::string& name);
    static bool getKeyUp(const std::string& name);
    static InputSystem& system();
};

}  // namespace engine
