// The lucky wheel's six-hour countdown: how much of the wait has passed when the menu opens,
// from the two saved clock strings and the device clock, and how the spin button shows it.
//
// Rules for saved values the game never writes (a hand edit, a damaged copy, a changed clock):
//   - a pair with a missing or malformed string counts as never written: the wait restarts now;
//   - a clock set back to an earlier time of the saved date waits 6 h plus the difference, the
//     saved pair kept: the spin is due when the device clock reaches the saved time plus 6 h,
//     so moving the clock back and forth again gains nothing;
//   - a saved date later than today restarts the wait now, so a wrong future date does not
//     block the wheel for longer than one wait;
//   - otherwise the time left stays between 0 and 6 h.
#pragma once
#include <optional>
#include <string>

#include "platform/platform.h"

namespace mainmenu {

inline constexpr int kSpinWaitSeconds = 21600;  // 6 h between spins
inline constexpr int kDaySeconds = 86400;

struct CountdownStart {
    int gerisayimsaniye = 0;  // seconds counted as passed, up to kSpinWaitSeconds; below 0 for a clock set back
    bool restart = false;     // write now into the saved pair and schedule the reminder
    int gerisayim() const { return kSpinWaitSeconds - gerisayimsaniye; }
};

// savedTime "HH:mm:ss" and savedDate "MM/dd/yyyy" as stored (nullopt when the key is missing).
// For a sound pair: months apart by 2 or more, the wait is over; another date, one day plus the
// difference of the times of day; the same date, the difference of the times (negative when the
// clock was set back).
CountdownStart countdownAtStart(const std::optional<std::string>& savedTime,
                                const std::optional<std::string>& savedDate, const platform::LocalTime& now);

// The saved pair of a moment: "HH:mm:ss" and "MM/dd/yyyy".
std::string clockTimeOf(const platform::LocalTime& t);
std::string clockDateOf(const platform::LocalTime& t);

// "HH:MM:SS" of a number of seconds (each field at least two digits; hours may grow past 99).
std::string countdownText(int seconds);

// The reminder after a spin, by spins taken so far (the new count), in the current language:
// the count towards car 18 ("4/10 for car 18"), or that car 18 is ready from the tenth spin on.
std::string reminderText(int spins);

}  // namespace mainmenu
