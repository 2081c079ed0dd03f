#include "game/menu/wheel_countdown.h"

#include <algorithm>
#include <cstdio>

#include "game/menu/menu_texts.h"
#include "game/save/save_formats.h"

namespace mainmenu {

namespace {

// The saved pair as a moment of the calendar, when both strings are well formed.
std::optional<platform::LocalTime> savedMoment(const std::optional<std::string>& time,
                                               const std::optional<std::string>& date) {
    // The form is checked before any number is cut out, since std::stoi throws on text that does
    // not start with one.
    if (!time || !date || !save::isClockTime(*time) || !save::isClockDate(*date)) return std::nullopt;
    const std::string& d = *date;
    const std::string& t = *time;
    auto num = [](const std::string& s, size_t at, size_t n) { return std::stoi(s.substr(at, n)); };
    return platform::LocalTime{num(d, 6, 4), num(d, 0, 2), num(d, 3, 2), num(t, 0, 2), num(t, 3, 2), num(t, 6, 2)};
}

}  // namespace

CountdownStart countdownAtStart(const std::optional<std::string>& savedTime,
                                const std::optional<std::string>& savedDate, const platform::LocalTime& now) {
    std::optional<platform::LocalTime> saved = savedMoment(savedTime, savedDate);
    if (!saved) return {0, true};
    const int nowSecond = 3600 * now.hour + 60 * now.minute + now.second;
    const int savedSecond = *save::clockSecondOfDay(*savedTime);
    // A clock set back within the same date: the wait grows by the difference and the saved
    // pair stays, so the spin is due when the device clock reaches the saved time plus 6 h.
    if (clockDateOf(now) == *savedDate && savedSecond > nowSecond) return {nowSecond - savedSecond, false};
    if (platform::toEpochSeconds(*saved) > platform::toEpochSeconds(now)) return {0, true};
    int passed;
    if (now.month - *save::clockMonth(*savedDate) >= 2) passed = kSpinWaitSeconds;
    else if (clockDateOf(now) != *savedDate) passed = kDaySeconds + nowSecond - savedSecond;
    else passed = nowSecond - savedSecond;
    return {std::clamp(passed, 0, kSpinWaitSeconds), false};
}

std::string clockTimeOf(const platform::LocalTime& t) { return save::formatClockTime(t.hour, t.minute, t.second); }
std::string clockDateOf(const platform::LocalTime& t) { return save::formatClockDate(t.month, t.day, t.year); }

std::string countdownText(int seconds) {
    seconds = std::max(seconds, 0);
    char buf[32];
    // For example, 3661 seconds become 01:01:01.
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", seconds / 3600, seconds % 3600 / 60, seconds % 60);
    return buf;
}

std::string reminderText(int spins) {
    if (spins > 9) return text("reminder_ready");
    return withNumber(text("reminder_spins"), std::to_string(spins + 1));
}

}  // namespace mainmenu
