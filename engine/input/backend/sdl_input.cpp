// SDL2 events to engine input events. Everything goes through InputSystem::push so windowed play,
// recordings and input files share one path.
#include "engine/input/backend/sdl_input.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "engine/core/core.h"
#include "engine/input/input.h"

namespace engine::sdlinput {

namespace {

constexpr float kKeyTilt = 0.5f;        // g while Q (left) or E (right) is held
constexpr float kStickDeadZone = 0.15f;  // fraction of the stick's travel ignored around centre
constexpr float kStickFullTilt = 1.0f;   // g at full left-stick deflection
constexpr float kTiltStep = 0.002f;      // smallest accelerometer change sent, g
constexpr const char* kMappingFile = "assets/config/gamecontrollerdb.txt";

struct PadState {
    SDL_GameController* pad = nullptr;
    // Kept so that closePad can send the key-up events a removed pad will never send.
    std::set<std::string> held;  // our key names of its buttons that are down
};

// Per-engine device state (an engine service, so two engines never share it).
struct SdlInputState {
    bool initialised = false;
    bool mouseDown = false;
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers;
    std::map<SDL_JoystickID, PadState> pads;
    SDL_Sensor* accel = nullptr;
    bool deviceTilt = false;  // readings arrive through deviceTilt()
    float stickX = 0;
    std::set<std::string> tiltLeft, tiltRight;  // keys and pad buttons held that tilt
    float sentTilt = 0;
};

SdlInputState& state(Engine& e) { return e.service<SdlInputState>(); }

void push(Engine& e, InputEvent ev) { attachInput(e).push(std::move(ev)); }

void pushTouch(Engine& e, InputEvent::Type type, int id, float x, float y) {
    InputEvent ev;
    ev.type = type;
    ev.id = id;
    ev.position = {x, y};
    ev.screenPixels = true;
    push(e, ev);
}

void pushKey(Engine& e, bool down, const std::string& name) {
    if (name.empty()) return;
    InputEvent ev;
    ev.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
    ev.name = name;
    push(e, ev);
}

void pushTilt(Engine& e, float x) {
    SdlInputState& s = state(e);
    // Small changes are dropped as noise, but an exact 0 is let through so that the tilt can
    // return fully to centre: from 0.0009 a step to 0 is below the limit, yet is sent.
    if (std::fabs(x - s.sentTilt) < kTiltStep && x != 0) return;
    // Stops a resting 0 from being sent again and again.
    if (x == s.sentTilt) return;
    s.sentTilt = x;
    InputEvent ev;
    ev.type = InputEvent::Type::Tilt;
    ev.value = x;
    push(e, ev);
}

// Stick and Q/E stand in for tilt only where no accelerometer is open.
void updateStickTilt(Engine& e) {
    SdlInputState& s = state(e);
    if (s.accel || s.deviceTilt) return;
    float x = s.stickX * kStickFullTilt + (s.tiltRight.empty() ? 0 : kKeyTilt) - (s.tiltLeft.empty() ? 0 : kKeyTilt);
    pushTilt(e, std::clamp(x, -1.0f, 1.0f));
}

std::string keyName(SDL_Keycode sym) {
    std::string n = SDL_GetKeyName(sym);
    if (n == "AC Back") return "Back";  // a phone's back key: it pauses a run, as Escape does
    if (n == "Keypad Enter") return "Return";
    std::erase(n, ' ');  // names stay one token in input files
    return n;
}

// The Pad prefix keeps buttons apart from keyboard keys: "A" steers left in keyTilt, while "PadA"
// does not. Buttons without a name here return an empty string and are ignored by handleEvent.
const char* padButtonName(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return "PadA";
        case SDL_CONTROLLER_BUTTON_B: return "PadB";
        case SDL_CONTROLLER_BUTTON_X: return "PadX";
        case SDL_CONTROLLER_BUTTON_Y: return "PadY";
        case SDL_CONTROLLER_BUTTON_BACK: return "PadBack";
        case SDL_CONTROLLER_BUTTON_START: return "PadStart";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "PadLeft";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "PadRight";
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return "PadUp";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "PadDown";
        default: return "";
    }
}

// Q/E, and the steering keys and D-pad too, tilt where no accelerometer is open: in tilt
// steering the steering buttons are hidden, so the keyboard still drives (in button steering
// the drive model ignores tilt and the same keys press the buttons).
void keyTilt(Engine& e, const std::string& name, bool down) {
    static const std::set<std::string> left{"Q", "Left", "A", "PadLeft"}, right{"E", "Right", "D", "PadRight"};
    SdlInputState& s = state(e);
    // Pairs each name set with its held set. The held sets are kept up to date even with an
    // accelerometer open; updateStickTilt then simply sends nothing.
    for (auto [keys, held] : {std::pair{&left, &s.tiltLeft}, std::pair{&right, &s.tiltRight}}) {
        if (!keys->count(name)) continue;
        if (down) held->insert(name);
        else held->erase(name);
        updateStickTilt(e);
    }
}

void openPad(Engine& e, int deviceIndex) {
    // Joysticks that SDL has no controller mapping for are passed over, which is why init loads
    // the mapping file before opening pads.
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    SdlInputState& s = state(e);
    // The same pad can be reported twice, by the scan in init and by an added event, and must be
    // opened once.
    if (s.pads.count(id)) return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        logLine(std::string("controller: cannot open: ") + SDL_GetError());
        return;
    }
    s.pads[id].pad = pad;
}

void closePad(Engine& e, SDL_JoystickID id) {
    SdlInputState& s = state(e);
    auto it = s.pads.find(id);
    if (it == s.pads.end()) return;
    for (const std::string& b : it->second.held) {  // let go of what it held
        pushKey(e, false, b);
        keyTilt(e, b, false);
    }
    SDL_GameControllerClose(it->second.pad);
    s.pads.erase(it);
    // A removed pad sends no centring event, so its last deflection would otherwise remain as a
    // constant tilt.
    s.stickX = 0;
    updateStickTilt(e);
}

// Returns the lowest free id, so ids are reused: with 1, 2 and 3 down, lifting 2 gives the next
// finger id 2. Returns -1 when all 99 are taken.
int freeFingerId(const SdlInputState& s) {
    for (int id = 1; id < 100; ++id) {
        bool used = std::any_of(s.fingers.begin(), s.fingers.end(), [&](const auto& kv) { return kv.second == id; });
        if (!used) return id;
    }
    return -1;
}

void fingerEvent(Engine& e, const SDL_TouchFingerEvent& f, Uint32 type) {
    SdlInputState& s = state(e);
    auto key = std::make_pair(f.touchId, f.fingerId);
    // SDL gives finger positions as fractions of the window, while touch events here carry pixels.
    float x = f.x * Screen::width(), y = f.y * Screen::height();
    if (type == SDL_FINGERDOWN) {
        if (s.fingers.count(key)) return;
        int id = freeFingerId(s);
        if (id < 0) return;  // more than 99 fingers: not a hand
        s.fingers[key] = id;
        pushTouch(e, InputEvent::Type::TouchDown, id, x, y);
        return;
    }
    auto it = s.fingers.find(key);
    // A finger whose press was not accepted has no entry, so its moves and release are ignored as
    // well.
    if (it == s.fingers.end()) return;
    if (type == SDL_FINGERMOTION) {
        pushTouch(e, InputEvent::Type::TouchMove, it->second, x, y);
    } else {
        // The touch id is read from the entry, so the event is pushed before the entry is erased.
        pushTouch(e, InputEvent::Type::TouchUp, it->second, x, y);
        s.fingers.erase(it);
    }
}

}  // namespace

void init(Engine& engine) {
    SdlInputState& s = state(engine);
    if (s.initialised) return;
    // Set before the work starts, so a failed setup is not retried on each poll or event.
    s.initialised = true;
    // Must be set before the subsystem starts; it keeps a phone's accelerometer from being listed
    // as a joystick.
    SDL_SetHint(SDL_HINT_ACCELEROMETER_AS_JOYSTICK, "0");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) != 0)
        logLine(std::string("controllers and sensors unavailable: ") + SDL_GetError());
    // Without the mapping file SDL's built-in mappings still apply, so its absence is not logged.
    // The 1 passed below makes SDL close the file.
    if (SDL_RWops* rw = SDL_RWFromFile(kMappingFile, "rb")) {
        if (SDL_GameControllerAddMappingsFromRW(rw, 1) < 0)
            logLine(std::string(kMappingFile) + ": " + SDL_GetError());
    }
    // Keeps the first accelerometer that opens; when none does, accel stays null.
    for (int i = 0; i < SDL_NumSensors(); ++i)
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
            s.accel = SDL_SensorOpen(i);
            if (s.accel) break;
        }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) openPad(engine, i);
}

void poll(Engine& engine) {
    init(engine);
    SdlInputState& s = state(engine);
    if (!s.accel) return;
    float v[3] = {0, 0, 0};
    // On a failed read the last tilt stays in force. Only the x axis is used: a reading of about
    // 4.9 gives a tilt near -0.5.
    if (SDL_SensorGetData(s.accel, v, 3) != 0) return;
    // SDL reports the push against gravity (+9.8 m/s^2 up at rest); our acceleration points with
    // gravity in g, so a phone lying flat reads (0, 0, -1).
    pushTilt(engine, -v[0] / SDL_STANDARD_GRAVITY);
}

void deviceTilt(Engine& engine, float xG) {
    init(engine);
    if (!std::isfinite(xG)) return;
    state(engine).deviceTilt = true;
    pushTilt(engine, std::clamp(xG, -2.0f, 2.0f));
}

void handleEvent(const SDL_Event& ev, Engine& engine) {
    init(engine);
    SdlInputState& s = state(engine);
    switch (ev.type) {
        case SDL_MOUSEBUTTONDOWN:
            // SDL also makes mouse events out of touches; these are skipped because the finger
            // events already cover them. The mouseDown test keeps each press paired with one
            // release.
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT || s.mouseDown) return;
            s.mouseDown = true;
            pushTouch(engine, InputEvent::Type::TouchDown, 0, static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
            return;
        case SDL_MOUSEMOTION:
            // The mouse acts as a finger, so movement counts only while the left button is down.
            if (ev.motion.which == SDL_TOUCH_MOUSEID || !s.mouseDown) return;
            pushTouch(engine, InputEvent::Type::TouchMove, 0, static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y));
            return;
        case SDL_MOUSEBUTTONUP:
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT || !s.mouseDown) return;
            s.mouseDown = false;
            pushTouch(engine, InputEvent::Type::TouchUp, 0, static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            fingerEvent(engine, ev.tfinger, ev.type);
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is dropped, so a held key gives one key-down.
            if (ev.key.repeat) return;
            bool down = ev.type == SDL_KEYDOWN;
            std::string name = keyName(ev.key.keysym.sym);
            pushKey(engine, down, name);
            keyTilt(engine, name, down);
            return;
        }
        // The added event carries a device index, but the removed event carries an instance id,
        // hence the different parameters of openPad and closePad.
        case SDL_CONTROLLERDEVICEADDED: openPad(engine, ev.cdevice.which); return;
        case SDL_CONTROLLERDEVICEREMOVED: closePad(engine, ev.cdevice.which); return;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            std::string name = padButtonName(ev.cbutton.button);
            if (name.empty()) return;
            bool down = ev.type == SDL_CONTROLLERBUTTONDOWN;
            // The button is recorded under its own pad, so removing one pad releases only what
            // that pad held.
            auto pad = s.pads.find(ev.cbutton.which);
            if (pad != s.pads.end()) {
                if (down) pad->second.held.insert(name);
                else pad->second.held.erase(name);
            }
            pushKey(engine, down, name);
            keyTilt(engine, name, down);
            return;
        }
        case SDL_CONTROLLERAXISMOTION: {
            if (ev.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX) return;
            // The axis reaches -32768, which is slightly past -1 after the division, hence the
            // clamp.
            float v = std::clamp(ev.caxis.value / 32767.0f, -1.0f, 1.0f);
            float mag = std::fabs(v);
            // Rescales the travel outside the dead zone to start from 0, so the tilt does not jump
            // at the edge: 0.15 gives 0, 0.575 gives 0.5 and 1 gives 1.
            s.stickX = mag < kStickDeadZone ? 0 : std::copysign((mag - kStickDeadZone) / (1 - kStickDeadZone), v);
            updateStickTilt(engine);
            return;
        }
        case SDL_SENSORUPDATE:
            // poll reads the same sensor; pushTilt compares with the last value sent, so an equal
            // reading from both paths goes out once.
            if (s.accel && ev.sensor.which == SDL_SensorGetInstanceID(s.accel))
                pushTilt(engine, -ev.sensor.data[0] / SDL_STANDARD_GRAVITY);
            return;
        default: return;
    }
}

}  // namespace engine::sdlinput
