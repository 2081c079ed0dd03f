// The composite values of the save: owned cars, bought colours, upgrade levels, the garage
// statistics and the two clock strings; how each is read, completed and rebuilt.
//
// The game only ever writes these values in the formats below. Values it never writes (a hand
// edit, a damaged copy) are read without failing, by one rule for all of them:
//   - a value shorter than its format is completed in memory, never written back: owned cars and
//     colours with '0', upgrade levels with '0', the statistics with the built-in table's tail
//     from the stored length on;
//   - characters past the format's length are ignored;
//   - a character that is not a decimal digit reads as the missing-key default of its place:
//     0 (locked, not bought, level 0) for cars, colours and levels; for the statistics, a
//     two-digit value that is not two digits from 12 to 60 reads as the built-in table's value
//     at that place;
//   - an upgrade level digit above 6 reads as 6 (the highest level there is);
//   - car 1 is always owned, whatever its character says;
//   - a clock string that is not exactly "HH:mm:ss" / "MM/dd/yyyy" with fields in range has no
//     fields (std::nullopt); its reader treats the pair as missing.
// So every loader below returns a value of the exact format, and the next write stores a whole,
// well-formed string.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/prefs/prefs.h"

namespace save {

inline constexpr int kCarCount = 18;     // cars in the garage (kacarabavar)
inline constexpr int kColourCount = 8;   // bought-colour positions (white is always free)
inline constexpr int kStatCount = 3;     // power, handling, brake
inline constexpr int kMaxUpgradeLevel = 6;
inline constexpr int kStatMin = 12;
inline constexpr int kStatMax = 60;
inline constexpr size_t kStatisticsLength = kCarCount * kStatCount * 2;  // 108 digits

// The grant of all cars.
inline constexpr std::string_view kAllCarsOwned = "111111111111111111";
// Garage statistics without a stored value: per car index six digits, power/handling/brake.
inline constexpr std::string_view kBuiltInStatistics =
    "121212151515181518211818242424243027273030273330303333333633333636364236424242303030181818424242424242424242";
static_assert(kBuiltInStatistics.size() == kStatisticsLength);

// Colour positions in the colour string; the paint value of "arabarengi" is position + 2
// (1 is white, which has no position).
enum ColourPosition { Black, Orange, Pink, Red, Blue, Turquoise, Green, Yellow };
// Stat positions in the upgrade string and in a statistics block.
enum Stat { Power, Handling, Brake };

using OwnedCars = std::array<int, kCarCount>;   // entry car index: 1 owned, 0 locked
using ColourFlags = std::array<int, kColourCount>;
using UpgradeLevels = std::array<int, kStatCount>;

// ---------------------------------------------------------------- owned cars
// The owned-car array of a stored string (completed to 18 with '0').
OwnedCars parseOwnedCars(std::string_view stored);
// Missing key: car 1 owned, all others locked.
OwnedCars loadOwnedCars(engine::PrefsStore& store);
// The 18-character string written for an array: '1' for a non-zero entry, '0' otherwise.
std::string ownedCarsString(const OwnedCars& cars);

// ---------------------------------------------------------------- colours
// The working string of a car: exactly eight characters '0'..'9', "00000000" when missing.
std::string colourWorkingString(std::string_view stored);
// Flag p = the integer value of character p of a working string.
ColourFlags colourFlags(std::string_view working);
struct CarColours {
    std::string working;  // always eight characters
    ColourFlags flags{};
};
// Colours of a car by car number ("aracrenkleri" + number).
CarColours loadCarColours(engine::PrefsStore& store, int carNumber);
// The working string with position p (0..7) set to '1'; other positions untouched.
std::string withColourBought(std::string_view working, int position);

// ---------------------------------------------------------------- upgrades
// Exactly three digits, each 0..6; "000" when missing.
std::string upgradeWorkingString(std::string_view stored);
UpgradeLevels parseUpgradeLevels(std::string_view stored);
// Levels of a car by car index ("kacincikademe" + index); 0, 0, 0 when missing.
UpgradeLevels loadUpgradeLevels(engine::PrefsStore& store, int carIndex);
// The working string (created as "000" when empty) with digit `stat` set to level (clamped 0..6).
std::string withUpgradeLevel(std::string_view working, int stat, int level);

// ---------------------------------------------------------------- garage statistics
// Exactly 108 digits, every two-digit value 12..60 (see the rules above).
std::string completeStatistics(std::string_view stored);
// The stored table completed, or the built-in table when missing.
std::string loadStatistics(engine::PrefsStore& store);
// Block of six digits for car index k (0..17) of a table (completed first). A car index or stat
// outside its range here and below reads the nearest one, never past the table.
std::string statisticsBlock(std::string_view table, int carIndex);
// One value (power, handling or brake) of a car index in a complete table.
int statisticValue(std::string_view table, int carIndex, int stat);
// The table with one value replaced (two digits, value clamped to 12..60).
std::string withStatisticValue(std::string_view table, int carIndex, int stat, int value);

// ---------------------------------------------------------------- clock strings
// "HH:mm:ss", 24-hour, each field two digits.
std::string formatClockTime(int hour, int minute, int second);
// "MM/dd/yyyy".
std::string formatClockDate(int month, int day, int year);
// 3600 h + 60 m + s of a well-formed time string (characters 0-1, 3-4, 6-7).
std::optional<int> clockSecondOfDay(std::string_view time);
// The month (characters 0-1) of a well-formed date string.
std::optional<int> clockMonth(std::string_view date);
bool isClockTime(std::string_view time);
bool isClockDate(std::string_view date);

}  // namespace save
