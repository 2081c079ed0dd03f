// Platform services beyond the engine: advertising, purchasing, the games service, sharing,
// notifications, links, the device clock and localisation. Each is an interface with a desktop
// sandbox and a test fake; the game reaches them only through these headers.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

// The device clock: local date and time, advanced with game time in sandboxes and fakes.
struct LocalTime {
    int year = 2026, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalTime now() const = 0;
};

}  // namespace platform
