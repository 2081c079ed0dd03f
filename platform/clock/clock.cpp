// The device clock: calendar arithmetic, the desktop sandbox and the parser of --clock.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <regex>

#include "engine/core/core.h"
#include "platform/platform.h"

namespace platform {

namespace {
bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
// The month must be 1 to 12, since it indexes the table.
int monthDays(int y, int m) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leap(y) ? 29 : days[m - 1];
}
// Days from 1970-01-01 to y-m-d in the proleptic Gregorian calendar.
int64_t daysFromCivil(int64_t y, int m, int d) {
    // Years start in March here, so January and February belong to the year before and a leap day
    // falls at the very end.
    y -= m <= 2;
    // Rounds down for negative years too: -1 gives era -1, not 0.
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    int64_t yoe = y - era * 400;
    // With March as month 0, (153 * month + 2) / 5 is the number of days before the month: April
    // gives 155 / 5 = 31.
    int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days; 719468 moves day 0 from 0000-03-01 to 1970-01-01.
    return era * 146097 + doe - 719468;
}
}  // namespace

std::optional<LocalTime> parseLocalTime(const std::string& text) {
    static const std::regex re(R"((\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2}))");
    std::smatch m;
    if (!std::regex_match(text, m, re)) return std::nullopt;
    LocalTime t{std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5]), std::stoi(m[6])};
    // The month is tested before monthDays() uses it as an index.
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > monthDays(t.year, t.month) || t.hour > 23 ||
        t.minute > 59 || t.second > 59)
        return std::nullopt;
    return t;
}

std::string formatLocalTime(const LocalTime& t) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return buf;
}

// Counts the fields as they stand, with no time zone or daylight saving applied.
int64_t toEpochSeconds(const LocalTime& t) {
    return daysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

LocalTime fromEpochSeconds(int64_t s) {
    // A stored time the game never writes (a hand edit, a damaged row) is held to years 0 to
    // 9999, so the arithmetic below cannot overflow and the date prints in its usual form.
    static const int64_t kFirst = toEpochSeconds({0, 1, 1, 0, 0, 0});
    static const int64_t kLast = toEpochSeconds({9999, 12, 31, 23, 59, 59});
    s = std::clamp(s, kFirst, kLast);
    int64_t days = s >= 0 ? s / 86400 : -((-s + 86399) / 86400);
    int64_t rem = s - days * 86400;
    // Inverse of daysFromCivil.
    int64_t z = days + 719468;
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int64_t doe = z - era * 146097;
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    int d = int(doy - (153 * mp + 2) / 5 + 1);
    int m = int(mp < 10 ? mp + 3 : mp - 9);
    int y = int(yoe + era * 400 + (m <= 2));
    return {y, m, d, int(rem / 3600), int(rem / 60 % 60), int(rem % 60)};
}

LocalTime SandboxClock::now() const {
    if (start_) {
        // Without an engine the clock stands still at the start time.
        double run = engine_ ? engine_->time().unscaledTime : 0;
        return fromEpochSeconds(toEpochSeconds(*start_) + int64_t(std::floor(run)));
    }
    std::time_t t = std::time(nullptr);  // the device's clock: this service's whole purpose
    std::tm local{};
    localtime_r(&t, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

}  // namespace platform
