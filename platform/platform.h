// Platform services beyond the engine: advertising, purchasing, the games service, sharing,
// notifications, links, the device clock and localisation. Each is an interface with a desktop
// sandbox and a test fake; the game reaches them only through these headers.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/ads.h"
#include "platform/config/config.h"
#include "platform/localisation/localisation.h"

namespace engine {
class Engine;
}

namespace platform {

// A local date and time of day, as the device shows it.
struct LocalTime {
    int year = 2026, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    bool operator==(const LocalTime&) const = default;
};

// Parses "YYYY-MM-DDTHH:MM:SS" with every field in range (the calendar's month lengths and leap
// years included); none otherwise.
std::optional<LocalTime> parseLocalTime(const std::string& text);
// The same form back: "YYYY-MM-DDTHH:MM:SS".
std::string formatLocalTime(const LocalTime& t);
// Seconds since 1970-01-01 00:00:00 of the same calendar (no time zone), and back.
int64_t toEpochSeconds(const LocalTime& t);
LocalTime fromEpochSeconds(int64_t s);

// The device clock. Game code asks it for the time instead of reading a wall clock itself.
class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalTime now() const = 0;
};

// The desktop sandbox: the system's local time, or, given a start, that time running on with
// the engine's unscaled game time (so a scripted run sees the same clock every time).
class SandboxClock : public Clock {
public:
    explicit SandboxClock(const engine::Engine* engine, std::optional<LocalTime> start = std::nullopt)
        : engine_(engine), start_(start) {}
    LocalTime now() const override;

private:
    const engine::Engine* engine_;
    std::optional<LocalTime> start_;
};

// The test fake: shows exactly the time the test sets.
class FakeClock : public Clock {
public:
    explicit FakeClock(LocalTime t = {}) : time(t) {}
    LocalTime now() const override { return time; }
    void advance(int64_t seconds) { time = fromEpochSeconds(toEpochSeconds(time) + seconds); }
    LocalTime time;
};

// Engine service holding the clock in use (Engine::service<ClockService>()).
struct ClockService {
    std::shared_ptr<Clock> clock;
};

// What the device offers the player (Engine::service<DeviceService>()). A desktop has a mouse
// beside the touch screen, if any, and its window may be closed from inside the game; a phone
// has touch only, and its apps are closed by the system, never by a button of their own. No
// service: a phone.
struct DeviceService {
    bool pointer = false;          // a mouse: the prompts say "click" as well as "touch"
    std::function<void()> quit;    // closes the game; empty where a game does not close itself
};

// The device this build runs on: a desktop window (a mouse; quit ends the engine's loop) or a
// web page (a mouse, but a page is closed by its browser, never by the game: no quit).
DeviceService thisDevice(engine::Engine& engine);

// ---------------------------------------------------------------- sandbox options
// How the desktop sandboxes behave, from the command line (--clock, --ads, --store, --signin).
// A window's defaults ask the person at the keyboard; headless ones are Ready, Approve and No.

enum class StoreMode { Person, Approve, Decline };
enum class SigninMode { Person, Yes, No };

struct SandboxOptions {
    std::optional<LocalTime> clock;  // the device clock's start; none = the system clock
    AdsMode ads = AdsMode::Ready;
    StoreMode store = StoreMode::Approve;
    SigninMode signin = SigninMode::No;
};

// From the command line's words, already checked by its parser: "" is the face's default; a
// clock the calendar lacks falls back to the system clock with one log line.
SandboxOptions sandboxOptions(bool headless, const std::string& clock, const std::string& ads,
                              const std::string& store, const std::string& signin);

}  // namespace platform
