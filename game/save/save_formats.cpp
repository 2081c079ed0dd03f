/*
 * Turns the save's fixed-width digit strings into arrays and back, and formats and checks the two
 * clock strings. The load functions look up a key in the store passed in and hand the text to a
 * function that works on strings alone, which brings it to full length and valid digits. The
 * functions that change one entry normalise their input the same way first, so a damaged string
 * comes out whole. Nothing here writes to the store or keeps state between calls; storing a
 * returned string is up to the caller.
 */
#include "game/save/save_formats.h"

#include <algorithm>
#include <cstdio>

#include "game/save/save_keys.h"

namespace save {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Digit value of character i, or 0 when it is past the end or not a digit.
int digitAt(std::string_view s, size_t i) { return i < s.size() && isDigit(s[i]) ? s[i] - '0' : 0; }

// Two digits at i, or -1 when either is missing or not a digit.
int twoDigitsAt(std::string_view s, size_t i) {
    // The length is tested before either character is read, so a lone last digit gives -1 instead
    // of a read past the end.
    if (i + 1 >= s.size() || !isDigit(s[i]) || !isDigit(s[i + 1])) return -1;
    return (s[i] - '0') * 10 + (s[i + 1] - '0');
}

std::string twoDigits(int v) {
    // The clamp keeps both characters decimal digits; 100 would otherwise give ':' as its first
    // character.
    v = std::clamp(v, 0, 99);
    return {static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
}

// Six digits per car, two per stat: car index 2, stat 1 starts at 2 * 6 + 2 = 14. The largest
// result is 106, so two digits always fit in the 108.
size_t statOffset(int carIndex, int stat) {
    carIndex = std::clamp(carIndex, 0, kCarCount - 1);
    stat = std::clamp(stat, 0, kStatCount - 1);
    return static_cast<size_t>(carIndex * kStatCount * 2 + stat * 2);
}

}  // namespace

// ---------------------------------------------------------------- owned cars

OwnedCars parseOwnedCars(std::string_view stored) {
    OwnedCars cars{};
    // A digit above 1 is kept as it is, so test entries for non-zero; ownedCarsString writes such
    // an entry back as '1'.
    for (size_t k = 0; k < cars.size(); ++k) cars[k] = digitAt(stored, k);
    cars[0] = 1;
    return cars;
}

OwnedCars loadOwnedCars(engine::PrefsStore& store) {
    if (!store.hasKey(keys::hangiarabalaracik)) {
        OwnedCars cars{};
        cars[0] = 1;
        return cars;
    }
    return parseOwnedCars(store.getString(keys::hangiarabalaracik));
}

std::string ownedCarsString(const OwnedCars& cars) {
    std::string s;
    s.reserve(cars.size());
    for (int v : cars) s += v != 0 ? '1' : '0';
    return s;
}

// ---------------------------------------------------------------- colours

std::string colourWorkingString(std::string_view stored) {
    // Parentheses matter here: braces would build a two-character string from the values 8 and
    // '0'.
    std::string s(kColourCount, '0');
    for (size_t p = 0; p < s.size(); ++p)
        if (p < stored.size() && isDigit(stored[p])) s[p] = stored[p];
    return s;
}

ColourFlags colourFlags(std::string_view working) {
    ColourFlags f{};
    for (size_t p = 0; p < f.size(); ++p) f[p] = digitAt(working, p);
    return f;
}

CarColours loadCarColours(engine::PrefsStore& store, int carNumber) {
    CarColours c;
    const std::string key = keys::aracrenkleri(carNumber);
    c.working = colourWorkingString(store.hasKey(key) ? store.getString(key) : std::string());
    c.flags = colourFlags(c.working);
    return c;
}

std::string withColourBought(std::string_view working, int position) {
    std::string s = colourWorkingString(working);
    // A position outside the range changes nothing, but the returned string is still normalised.
    if (position >= 0 && position < kColourCount) s[static_cast<size_t>(position)] = '1';
    return s;
}

// ---------------------------------------------------------------- upgrades

std::string upgradeWorkingString(std::string_view stored) {
    std::string s(kStatCount, '0');
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<char>('0' + std::min(digitAt(stored, i), kMaxUpgradeLevel));
    return s;
}

UpgradeLevels parseUpgradeLevels(std::string_view stored) {
    UpgradeLevels l{};
    const std::string s = upgradeWorkingString(stored);
    // The subtraction needs no check because the working string holds exactly one digit from 0 to
    // 6 for each entry.
    for (size_t i = 0; i < l.size(); ++i) l[i] = s[i] - '0';
    return l;
}

UpgradeLevels loadUpgradeLevels(engine::PrefsStore& store, int carIndex) {
    const std::string key = keys::kacincikademe(carIndex);
    return store.hasKey(key) ? parseUpgradeLevels(store.getString(key)) : UpgradeLevels{};
}

std::string withUpgradeLevel(std::string_view working, int stat, int level) {
    std::string s = upgradeWorkingString(working);
    if (stat >= 0 && stat < kStatCount)
        s[static_cast<size_t>(stat)] = static_cast<char>('0' + std::clamp(level, 0, kMaxUpgradeLevel));
    return s;
}

// ---------------------------------------------------------------- garage statistics

std::string completeStatistics(std::string_view stored) {
    std::string s(stored.substr(0, std::min(stored.size(), kStatisticsLength)));
    // The stored part was cut to 108 first, so this offset is never past the table's end. An odd
    // length joins a stored digit to a built-in one: "1212122" makes the fourth value 25, which is
    // in range and stays.
    s += kBuiltInStatistics.substr(s.size());
    for (size_t i = 0; i < kStatisticsLength; i += 2) {
        int v = twoDigitsAt(s, i);
        // A pair that is not two digits comes back as -1, below the minimum, so this one test also
        // catches bad characters.
        if (v < kStatMin || v > kStatMax) s.replace(i, 2, kBuiltInStatistics.substr(i, 2));
    }
    return s;
}

std::string loadStatistics(engine::PrefsStore& store) {
    if (!store.hasKey(keys::kayitlidegerler)) return std::string(kBuiltInStatistics);
    return completeStatistics(store.getString(keys::kayitlidegerler));
}

std::string statisticsBlock(std::string_view table, int carIndex) {
    const std::string full = completeStatistics(table);
    return full.substr(statOffset(carIndex, 0), kStatCount * 2);
}

// Works on the table as given, without completing it, which is why it needs a complete one: for
// "1212122", car index 1, stat 0 gives the built-in 15, not 25.
int statisticValue(std::string_view table, int carIndex, int stat) {
    size_t at = statOffset(carIndex, stat);
    int v = twoDigitsAt(table, at);
    return v >= kStatMin && v <= kStatMax ? v : twoDigitsAt(kBuiltInStatistics, at);
}

std::string withStatisticValue(std::string_view table, int carIndex, int stat, int value) {
    std::string s = completeStatistics(table);
    // Clamping to 12..60 ensures the new value survives the next completeStatistics instead of
    // being replaced by the built-in one.
    s.replace(statOffset(carIndex, stat), 2, twoDigits(std::clamp(value, kStatMin, kStatMax)));
    return s;
}

// ---------------------------------------------------------------- clock strings

std::string formatClockTime(int hour, int minute, int second) {
    // Fields are limited to 0..99, not to clock ranges: hour 25 is written as "25", and
    // isClockTime then rejects the string.
    return twoDigits(hour) + ":" + twoDigits(minute) + ":" + twoDigits(second);
}

std::string formatClockDate(int month, int day, int year) {
    char y[8];
    std::snprintf(y, sizeof y, "%04d", std::clamp(year, 0, 9999));
    return twoDigits(month) + "/" + twoDigits(day) + "/" + y;
}

bool isClockTime(std::string_view t) {
    // The length test comes first and makes the fixed indexes below valid.
    if (t.size() != 8 || t[2] != ':' || t[5] != ':') return false;
    int h = twoDigitsAt(t, 0), m = twoDigitsAt(t, 3), s = twoDigitsAt(t, 6);
    return h >= 0 && h < 24 && m >= 0 && m < 60 && s >= 0 && s < 60;
}

bool isClockDate(std::string_view d) {
    if (d.size() != 10 || d[2] != '/' || d[5] != '/') return false;
    for (size_t i = 6; i < 10; ++i)
        if (!isDigit(d[i])) return false;
    int month = twoDigitsAt(d, 0), day = twoDigitsAt(d, 3);
    // The day is checked against 31 whatever the month, and the year only for being four digits.
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

std::optional<int> clockSecondOfDay(std::string_view t) {
    if (!isClockTime(t)) return std::nullopt;
    // "01:02:03" gives 3600 + 120 + 3 = 3723. The check above rules out a -1 entering the sum.
    return 3600 * twoDigitsAt(t, 0) + 60 * twoDigitsAt(t, 3) + twoDigitsAt(t, 6);
}

std::optional<int> clockMonth(std::string_view d) {
    if (!isClockDate(d)) return std::nullopt;
    return twoDigitsAt(d, 0);
}

}  // namespace save
