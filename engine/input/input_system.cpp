// The input service: the event queue, touch phases, element presses, keys and their bindings,
// tilt, recording, the screen size and the Input facade.
#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/core/files.h"
#include "engine/input/input.h"

namespace engine {

namespace {
// Starts at the reference size, so the plain scaling in toScreen and toReference changes nothing
// until setSize is called.
int g_screenW = 1280, g_screenH = 720;

// Events due at the frame time (within rounding of summed frame times) apply in this frame.
constexpr double kDueSlack = 1e-6;

bool isTouchEvent(InputEvent::Type t) {
    return t == InputEvent::Type::TouchDown || t == InputEvent::Type::TouchMove || t == InputEvent::Type::TouchUp;
}

// Marks an engine whose frame already runs the input service.
struct InputHooked {};
}  // namespace

// ---------------------------------------------------------------- screen

int Screen::width() { return g_screenW; }
int Screen::height() { return g_screenH; }
// Both sides are kept at 1 or more because toReference and formatInputEvent divide by them.
void Screen::setSize(int w, int h) {
    g_screenW = std::max(1, w);
    g_screenH = std::max(1, h);
}

// ---------------------------------------------------------------- service

InputSystem& attachInput(Engine& engine) {
    InputSystem& in = engine.service<InputSystem>();
    // The marker lets the hook be added once per engine, although every Input call comes through
    // here. A second hook would run beginFrame twice in a frame, and the second run would clear
    // the key and touch changes of the first.
    if (!engine.findService<InputHooked>()) {
        engine.service<InputHooked>();
        Engine* e = &engine;
        engine.inputHooks.push_back([e] { e->service<InputSystem>().beginFrame(e->time().unscaledTime); });
    }
    return in;
}

void InputSystem::setDefaultBindings() {
    // Replaces the whole table. Several keys share one element, which is why keyHolds_ counts
    // holds per element and not per key.
    bindings = {
        {"Up", "oyungazui"},       {"W", "oyungazui"},       {"PadA", "oyungazui"},
        {"Down", "oyunfrenui"},    {"S", "oyunfrenui"},      {"PadB", "oyunfrenui"},
        {"Left", "oyunsolui"},     {"A", "oyunsolui"},       {"PadLeft", "oyunsolui"},
        {"Right", "oyunsagui"},    {"D", "oyunsagui"},       {"PadRight", "oyunsagui"},
        {"Space", "oyunnos"},      {"PadX", "oyunnos"},
        {"H", "oyunkorna"},        {"PadY", "oyunkorna"},
        {"C", "kameradegistir"},   {"PadBack", "kameradegistir"},
        {"Escape", "pausebutton"}, {"Back", "pausebutton"},   {"PadStart", "pausebutton"},
    };
}

void InputSystem::push(InputEvent e) {
    // Almost always at the back: events arrive in time order.
    auto at = std::upper_bound(queue_.begin(), queue_.end(), e.time,
                               [](double t, const InputEvent& q) { return t < q.time; });
    queue_.insert(at, std::move(e));
}

// Appends the script, sorts the new part only if it is out of order, then merges it with the old
// part only if the two overlap. With 1, 5 queued and a script of 3, 4, the 3 is earlier than the
// 5, so the merge gives 1, 3, 4, 5. Both steps are stable: on equal times the events queued first
// stay first.
void InputSystem::pushScript(const std::vector<InputEvent>& events) {
    const size_t old = queue_.size();
    queue_.insert(queue_.end(), events.begin(), events.end());
    auto byTime = [](const InputEvent& a, const InputEvent& b) { return a.time < b.time; };
    // Taken after the insert, which invalidates earlier iterators.
    const auto mid = queue_.begin() + long(old);
    if (!std::is_sorted(mid, queue_.end(), byTime)) std::stable_sort(mid, queue_.end(), byTime);
    if (old > 0 && mid != queue_.end() && mid->time < (mid - 1)->time)
        std::inplace_merge(queue_.begin(), mid, queue_.end(), byTime);
}

// A set referenceToScreen replaces the plain scaling. Without it, (640, 360) on a 1920x1080 screen
// becomes (960, 540).
Vec2 InputSystem::toScreen(Vec2 r) const {
    if (referenceToScreen) return referenceToScreen(r);
    return {r.x * Screen::width() / 1280.0f, r.y * Screen::height() / 720.0f};
}

// Used when recording, while toScreen is used on replay, so custom mappings must undo each other
// for a touch to land on the same spot.
Vec2 InputSystem::toReference(Vec2 s) const {
    if (screenToReference) return screenToReference(s);
    return {s.x * 1280.0f / Screen::width(), s.y * 720.0f / Screen::height()};
}

// Gives each element name one lasting finger id, allotted the first time the name is asked for,
// even if nothing gets pressed.
int InputSystem::pressId(const std::string& element) {
    auto it = pressIds_.find(element);
    if (it != pressIds_.end()) return it->second;
    return pressIds_[element] = nextPressId_++;
}

// The finger an event acts on, or -1 for none, as for tilt, quit or an unbound key. A key yields
// the id of its bound element, so key events and direct presses of that element are kept in order
// together.
int InputSystem::touchIdOf(const InputEvent& e) {
    using T = InputEvent::Type;
    switch (e.type) {
        case T::TouchDown: case T::TouchMove: case T::TouchUp: return e.id;
        case T::Press: case T::Release: case T::Tap: return pressId(e.name);
        case T::KeyDown: case T::KeyUp: {
            auto b = bindings.find(e.name);
            return b == bindings.end() ? -1 : pressId(b->second);
        }
        default: return -1;
    }
}

// Keeps a finger from both beginning and ending in one frame, so readers that look once a frame
// see each phase. If down and up of finger 3 fall due together, the down applies now and the up
// waits for the next frame.
bool InputSystem::mustWait(const InputEvent& e) {
    using T = InputEvent::Type;
    int id = touchIdOf(e);
    if (id < 0) return false;
    bool begun = begunNow_.count(id) > 0, ended = endedNow_.count(id) > 0;
    switch (e.type) {
        case T::TouchDown: case T::Press: case T::Tap: return ended;
        case T::TouchUp: case T::Release: return begun;
        // A key waits only when it would really start or end the press: the first key down on the
        // element, or the last one up. The id test above has shown that a binding exists, so
        // bindings[] adds no entry here.
        case T::KeyDown: return !keys_.count(e.name) && keyHolds_[bindings[e.name]] == 0 && ended;
        case T::KeyUp: return keys_.count(e.name) && keyHolds_[bindings[e.name]] == 1 && begun;
        default: return false;
    }
}

// Runs once a frame, in a fixed order: age the touches, clear the per-frame sets, release last
// frame's taps, then apply the due events.
void InputSystem::beginFrame(double now) {
    // An ended touch stays listed for the rest of its frame so that it can be read, and goes at
    // the start of the next.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
    begunNow_.clear();
    endedNow_.clear();
    down_.clear();
    up_.clear();
    auto taps = std::move(tapReleases_);
    tapReleases_.clear();
    // Must follow the clearing of endedNow_: each release enters its id there, which makes a new
    // press of the same element wait one more frame.
    for (const std::string& name : taps) releaseElement(name);

    // Due events: those held back last frame first, then those now due, in time order. One
    // that must wait holds back the later events of its finger and key so their order is kept.
    std::vector<InputEvent> due = std::move(held_);
    held_.clear();
    while (!queue_.empty() && queue_.front().time <= now + kDueSlack) {
        due.push_back(std::move(queue_.front()));
        queue_.pop_front();
    }
    // An alias of the member just emptied; the loop reads due, so adding here does not disturb it.
    std::vector<InputEvent>& later = held_;
    std::set<int> heldIds;
    std::set<std::string> heldKeys;
    for (InputEvent& e : due) {
        int id = touchIdOf(e);
        bool keyEvent = e.type == InputEvent::Type::KeyDown || e.type == InputEvent::Type::KeyUp;
        // The held sets are needed besides mustWait. With down, up, down of one finger in a frame,
        // the up waits, but mustWait alone would let the second down through ahead of it.
        if ((id >= 0 && heldIds.count(id)) || (keyEvent && heldKeys.count(e.name)) || mustWait(e)) {
            if (id >= 0) heldIds.insert(id);
            if (keyEvent) heldKeys.insert(e.name);
            later.push_back(std::move(e));
            continue;
        }
        // Recorded only when applied and with the frame's time, so an event that was held back is
        // written at the frame in which it took effect.
        record(e, now);
        apply(e);
    }
    // Events pushed by handlers while applying (none today) went into the time-ordered queue.
}

void InputSystem::recordFrame(double time, double duration) {
    if (!recording) return;
    InputEvent f;
    f.type = InputEvent::Type::Frame;
    f.time = time;
    f.duration = duration;
    recorded_.push_back(f);
}

void InputSystem::recordSeed(uint64_t seed) {
    if (!recording) return;
    InputEvent s;
    s.type = InputEvent::Type::Seed;
    s.seed = seed;
    // Goes to the front, ahead of events already recorded, so a replay meets the seed first.
    recorded_.insert(recorded_.begin(), s);
}

void InputSystem::record(const InputEvent& e, double now) {
    if (!recording) return;
    InputEvent r = e;
    r.time = now;
    if (isTouchEvent(r.type) && r.screenPixels) {
        // Converted now, with the current screen size, so a later resize does not shift positions
        // already recorded.
        r.position = toReference(r.position);
        r.screenPixels = false;
    }
    recorded_.push_back(std::move(r));
}

void InputSystem::setAcceleration(Vec3 g) {
    // A NaN would pass through clamp unchanged, so non-finite values become 0 first; an infinity
    // also gives 0, not the limit.
    auto bound = [](float a) { return std::isfinite(a) ? std::clamp(a, -kMaxAcceleration, kMaxAcceleration) : 0.0f; };
    acceleration_ = {bound(g.x), bound(g.y), bound(g.z)};
}

void InputSystem::apply(const InputEvent& e) {
    using T = InputEvent::Type;
    switch (e.type) {
        case T::Press: pressElement(e.name); break;
        case T::Release: releaseElement(e.name); break;
        case T::Tap:
            // The release is queued only if this tap began the press. Tapping an element that is
            // already held leaves that hold alone.
            if (pressElement(e.name)) tapReleases_.push_back(e.name);
            break;
        case T::TouchDown:
        case T::TouchMove:
        case T::TouchUp: {
            Vec2 p = e.screenPixels ? e.position : toScreen(e.position);
            TouchPhase ph = e.type == T::TouchDown ? TouchPhase::Began : e.type == T::TouchMove ? TouchPhase::Moved : TouchPhase::Ended;
            touch(e.id, ph, p);
            break;
        }
        case T::Tilt: setAcceleration({e.value, 0, -1}); break;
        case T::KeyDown:
            if (!keys_.insert(e.name).second) break;  // held already (key repeat)
            down_.insert(e.name);
            // With Up and W on one element, the first key takes the count from 0 to 1 and presses;
            // the second takes it to 2 and does nothing more. The count rises even when no element
            // is found.
            if (auto b = bindings.find(e.name); b != bindings.end())
                // A key whose button the layout hides (steering in tilt mode) presses nothing.
                if (keyHolds_[b->second]++ == 0) pressElement(b->second, true);
            break;
        case T::KeyUp:
            if (!keys_.erase(e.name)) break;
            up_.insert(e.name);
            // The mirror of KeyDown: going from 2 to 1 keeps the press, from 1 to 0 releases it.
            // The n > 0 test keeps the count from going negative if the key was bound to something
            // else when it went down.
            if (auto b = bindings.find(e.name); b != bindings.end()) {
                int& n = keyHolds_[b->second];
                if (n > 0 && --n == 0) releaseElement(b->second);
            }
            break;
        case T::Frame:
        case T::Seed: break;  // consumed by the frame loop, not by input
        case T::Quit:
            // A set onQuit replaces the default, so quitRequested is then left to the handler.
            if (onQuit) onQuit();
            else if (Engine::exists()) Engine::current().quitRequested = true;
            break;
    }
}

// Returns true only if a new touch began; apply relies on this for taps. The touch starts at the
// element's centre as elementCenter gives it at this moment.
bool InputSystem::pressElement(const std::string& name, bool quiet) {
    int id = pressId(name);
    for (const Touch& t : touches_)
        if (t.fingerId == id && t.phase != TouchPhase::Ended) return false;  // held already
    std::optional<Vec2> c = elementCenter ? elementCenter(name) : std::nullopt;
    if (!c) {
        if (!quiet) logLine("input: no visible element '" + name + "' to press; ignored");
        return false;
    }
    touch(id, TouchPhase::Began, *c);
    return true;
}

// Ends the touch at its last position without asking for the element's centre, so the release
// works even if the element has since been hidden.
bool InputSystem::releaseElement(const std::string& name) {
    int id = pressId(name);
    for (const Touch& t : touches_)
        if (t.fingerId == id && t.phase != TouchPhase::Ended) {
            touch(id, TouchPhase::Ended, t.position);
            return true;
        }
    return false;
}

void InputSystem::touch(int id, TouchPhase phase, Vec2 p) {
    // Finds the first entry with this id. mustWait holds back a new down while an ended entry is
    // still listed, as two entries with one id would make this search meet the old one.
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == id; });
    bool live = it != touches_.end() && it->phase != TouchPhase::Ended;
    if (phase == TouchPhase::Began && !live) {
        touches_.push_back({id, TouchPhase::Began, p, {0, 0}});
        begunNow_.insert(id);
        return;
    }
    if (!live) return;  // a move or up of a finger that is not down
    // Adds up all moves of the frame: from x 100 to 110 and then 125 gives 10 + 15 = 25. A Began
    // for a finger already down also lands here and counts as a move.
    it->deltaPosition = it->deltaPosition + (p - it->position);
    it->position = p;
    if (phase == TouchPhase::Ended) {
        it->phase = TouchPhase::Ended;
        endedNow_.insert(id);
    } else if (it->phase != TouchPhase::Began && (it->deltaPosition.x != 0 || it->deltaPosition.y != 0)) {
        it->phase = TouchPhase::Moved;
    }
}

// Private (0600), written whole through a new file and a rename, like the report.
bool InputSystem::writeRecording(const std::string& path, std::string& error) const {
    std::ostringstream out;
    // Both header lines start with '#', so parseInputText skips them when the recording is read
    // back.
    out << "# Near Miss input: TIME EVENT ARGS a line, TIME in seconds of unscaled game time,\n"
           "# touch positions in the 1280x720 reference space.\n";
    for (const InputEvent& e : recorded_) out << formatInputEvent(e) << '\n';
    return replaceFile(path, out.str(), 0600, error);
}

// ---------------------------------------------------------------- facade

InputSystem& Input::system() { return attachInput(Engine::current()); }
namespace {
// Leaves out fingers numbered from kFirstPressFinger up. touchCount and getTouch both use this
// list, so an index below the count is valid until the touches change.
std::vector<Touch> screenTouches() {
    std::vector<Touch> out;
    for (const Touch& t : Input::system().touches())
        if (t.fingerId < kFirstPressFinger) out.push_back(t);
    return out;
}
}  // namespace

int Input::touchCount() { return static_cast<int>(screenTouches().size()); }
Touch Input::getTouch(int i) {
    const std::vector<Touch> t = screenTouches();
    // An index out of range gives a canceled touch with finger -1, an id that no event uses,
    // instead of failing.
    if (i < 0 || i >= static_cast<int>(t.size())) return {-1, TouchPhase::Canceled, {}, {}};
    return t[static_cast<size_t>(i)];
}
Vec3 Input::acceleration() { return system().acceleration(); }
bool Input::getKey(const std::string& name) { return system().key(name); }
bool Input::getKeyDown(const std::string& name) { return system().keyDown(name); }
bool Input::getKeyUp(const std::string& name) { return system().keyUp(name); }

}  // namespace engine
