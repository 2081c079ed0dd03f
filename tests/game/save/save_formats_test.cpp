// The composite save values: reading, completion, tolerance of values the game never writes,
// and rebuilding.
#include <gtest/gtest.h>

#include "engine/prefs/prefs.h"
#include "game/save/save_formats.h"
#include "game/save/save_keys.h"

using namespace save;

namespace {

// Checks that each packed save string reads as a full, usable value even when it is short, too
// long or holds stray characters, and that the builders give back strings of the fixed length.
// Literals go through the parse and complete functions first; the load functions then run on an
// in-memory store, where some tests read the raw key back to see that loading left it alone.
// Expected ownership strings are built with the same ownedCarsString() that is under test, so the
// literal 18-character string in the first-launch test anchors the format. Each test opens its own
// store, so the tests can run in any order.
std::string withOwned(std::initializer_list<int> carNumbers) {
    OwnedCars c{};
    // Car numbers count from 1 and positions from 0, so {1, 3, 18} sets positions 0, 2 and 17. The
    // numbers must lie between 1 and 18.
    for (int n : carNumbers) c[size_t(n - 1)] = 1;
    return ownedCarsString(c);
}

// The two key families are offset by one: the last car has its colours under aracrenkleri18 but
// its upgrades under kacincikademe17. Passing the wrong kind of number would reach a neighbouring
// car's data.
TEST(SaveKeys, PerCarKeysUseCarNumberForColoursAndCarIndexForUpgrades) {
    EXPECT_EQ(keys::aracrenkleri(1), "aracrenkleri1");
    EXPECT_EQ(keys::aracrenkleri(18), "aracrenkleri18");
    EXPECT_EQ(keys::kacincikademe(0), "kacincikademe0");
    EXPECT_EQ(keys::kacincikademe(17), "kacincikademe17");
}

// A new installation: nothing stored, and loading writes nothing.
TEST(SaveFormats, FirstLaunchDefaultsWriteNothing) {
    auto store = engine::openPrefsMemory();
    OwnedCars cars = loadOwnedCars(*store);
    EXPECT_EQ(ownedCarsString(cars), "100000000000000000");
    CarColours colours = loadCarColours(*store, 1);
    EXPECT_EQ(colours.working, "00000000");
    EXPECT_EQ(colours.flags, ColourFlags{});
    EXPECT_EQ(loadUpgradeLevels(*store, 0), (UpgradeLevels{0, 0, 0}));
    EXPECT_EQ(loadStatistics(*store), kBuiltInStatistics);
    // Checked last, once all four loaders have run, so a default written by one of them would show
    // up here.
    EXPECT_TRUE(store->list().empty());
}

TEST(SaveFormats, OwnedCarsReadByPositionCompletedAndTolerant) {
    struct Case {
        const char* stored;
        std::string expected;  // as the next write would store it
    } cases[] = {
        {"111111111111111", withOwned({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15})},  // 15 chars
        {"1", withOwned({1})},
        {"101000000000000001", withOwned({1, 3, 18})},
        {"1000000000000000011111", withOwned({1, 18})},  // past 18 ignored
        {"1x1?", withOwned({1, 3})},                    // non-digits read as locked
        {"0100", withOwned({1, 2})},                    // car 1 is always owned
        {"", withOwned({1})},
    };
    for (const auto& c : cases) {
        OwnedCars cars = parseOwnedCars(c.stored);
        // Comparing the rebuilt string covers completion as well: "1" has to come back as a 1
        // followed by seventeen zeros.
        EXPECT_EQ(ownedCarsString(cars), c.expected) << c.stored;
        EXPECT_EQ(ownedCarsString(cars).size(), 18u);
    }
    EXPECT_EQ(parseOwnedCars(kAllCarsOwned), (OwnedCars{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
    // An entry may therefore hold a value other than 0 or 1.
    EXPECT_EQ(parseOwnedCars("1300")[1], 3);  // a digit reads as its value
}

TEST(SaveFormats, OwnedCarsLoadTheStoredStringWithoutWritingBack) {
    auto store = engine::openPrefsMemory();
    store->setString(keys::hangiarabalaracik, "110000000000001");
    OwnedCars cars = loadOwnedCars(*store);
    EXPECT_EQ(cars[1], 1);
    EXPECT_EQ(cars[14], 1);
    // The stored string has 15 characters, so cars 16 to 18 have none of their own and read as
    // locked.
    EXPECT_EQ(cars[15] + cars[16] + cars[17], 0);
    EXPECT_EQ(store->getString(keys::hangiarabalaracik), "110000000000001");
}

TEST(SaveFormats, ColourStringsReadAsExactlyEightFlags) {
    struct Case {
        const char* stored;
        const char* working;
    } cases[] = {
        {"01000001", "01000001"},
        {"0100", "01000000"},           // short: completed with not-bought
        {"000100001111", "00010000"},   // long: past eight ignored
        {"0a0-0100", "00000100"},       // non-digits: not bought
        {"", "00000000"},
    };
    for (const auto& c : cases) EXPECT_EQ(colourWorkingString(c.stored), c.working) << c.stored;
    // The character at position i becomes flag i, here the ones at 1 and 7.
    EXPECT_EQ(colourFlags("01000001"), (ColourFlags{0, 1, 0, 0, 0, 0, 0, 1}));

    auto store = engine::openPrefsMemory();
    store->setString(keys::aracrenkleri(3), "0001");
    CarColours car3 = loadCarColours(*store, 3);
    EXPECT_EQ(car3.working, "00010000");
    // Red is position 3, the last character actually stored; the flags agree with the completed
    // working string.
    EXPECT_EQ(car3.flags[Red], 1);
    EXPECT_EQ(loadCarColours(*store, 4).working, "00000000");  // another car's key is not read
}

TEST(SaveFormats, BuyingAColourSetsOnlyItsPosition) {
    EXPECT_EQ(withColourBought("00000000", Black), "10000000");
    EXPECT_EQ(withColourBought("10000000", Yellow), "10000001");
    // A short string is completed to eight characters before the flag is set, so the result is
    // full length even for a partial save.
    EXPECT_EQ(withColourBought("0000", Red), "00010000");
    EXPECT_EQ(withColourBought("00010000", Red), "00010000");
    EXPECT_EQ(withColourBought("00000000", 8), "00000000");  // no such position: unchanged
    EXPECT_EQ(withColourBought("00000000", -1), "00000000");
}

TEST(SaveFormats, UpgradeStringsReadAsThreeLevelsFromZeroToSix) {
    struct Case {
        const char* stored;
        UpgradeLevels levels;
    } cases[] = {
        {"000", {0, 0, 0}}, {"123", {1, 2, 3}}, {"666", {6, 6, 6}},
        {"6", {6, 0, 0}},           // short: missing levels are 0
        {"9x5", {6, 0, 5}},         // above six reads six, non-digit reads 0
        {"0123456", {0, 1, 2}},     // past three ignored
    };
    for (const auto& c : cases) EXPECT_EQ(parseUpgradeLevels(c.stored), c.levels) << c.stored;

    EXPECT_EQ(withUpgradeLevel("", Handling, 2), "020");  // created as "000" on the first upgrade
    // Brake is the third digit; the power and handling levels must come through unchanged.
    EXPECT_EQ(withUpgradeLevel("123", Brake, 4), "124");
    EXPECT_EQ(withUpgradeLevel("666", Power, 7), "666");  // a level never passes six

    auto store = engine::openPrefsMemory();
    store->setString(keys::kacincikademe(17), "345");
    // Upgrades are keyed by car index, so 17 is car 18.
    EXPECT_EQ(loadUpgradeLevels(*store, 17), (UpgradeLevels{3, 4, 5}));
    EXPECT_EQ(loadUpgradeLevels(*store, 0), (UpgradeLevels{0, 0, 0}));
}

TEST(SaveFormats, BuiltInStatisticsDecodePerCar) {
    struct Case {
        int carNumber, power, handling, brake;
    } cases[] = {
        {1, 12, 12, 12}, {3, 18, 15, 18}, {6, 24, 30, 27}, {12, 36, 42, 36},
        {14, 30, 30, 30}, {15, 18, 18, 18}, {18, 42, 42, 42},
    };
    for (const auto& c : cases) {
        // The table is addressed by car index, six digits to a car: two each for power, handling
        // and brake, in that order.
        int k = c.carNumber - 1;
        EXPECT_EQ(statisticValue(kBuiltInStatistics, k, Power), c.power) << c.carNumber;
        EXPECT_EQ(statisticValue(kBuiltInStatistics, k, Handling), c.handling) << c.carNumber;
        EXPECT_EQ(statisticValue(kBuiltInStatistics, k, Brake), c.brake) << c.carNumber;
    }
    // Index 5 is car 6, whose 24, 30 and 27 from the cases above sit side by side as one block.
    EXPECT_EQ(statisticsBlock(kBuiltInStatistics, 5), "243027");
}

TEST(SaveFormats, StoredStatisticsAreCompletedFromTheBuiltInTable) {
    const std::string builtIn(kBuiltInStatistics);
    struct Case {
        std::string stored, expected;
    } cases[] = {
        {"151515", "151515" + builtIn.substr(6)},                    // car 1 upgraded, rest built in
        {builtIn.substr(0, 100) + "45", builtIn.substr(0, 100) + "45" + builtIn.substr(102)},
        {"3", "32" + builtIn.substr(2)},                             // odd length: tail from there
        {builtIn + "999999", builtIn},                               // past 108 ignored
        {"xx1599" + builtIn.substr(6), "121512" + builtIn.substr(6)},  // non-digits, out of range
        {"0012" + builtIn.substr(4), builtIn},                       // below 12
        {"", builtIn},
    };
    for (const auto& c : cases) {
        // A missing character comes from the same position of the built-in table: a lone "3" takes
        // the 2 of car 1's built-in 12 and reads 32. Bad pairs are replaced one at a time: in
        // "xx1599" both xx and 99 become 12, while the 15 between them stays.
        std::string got = completeStatistics(c.stored);
        EXPECT_EQ(got.size(), kStatisticsLength) << c.stored;
        EXPECT_EQ(got, c.expected) << c.stored;
    }
    auto store = engine::openPrefsMemory();
    store->setString(keys::kayitlidegerler, "2412");
    EXPECT_EQ(loadStatistics(*store), "241212" + builtIn.substr(6));
    EXPECT_EQ(store->getString(keys::kayitlidegerler), "2412");  // not written back
}

TEST(SaveFormats, ChangingAStatisticRewritesTwoDigitsOfTheWholeTable) {
    std::string t = withStatisticValue(kBuiltInStatistics, 0, Power, 15);
    EXPECT_EQ(t.size(), kStatisticsLength);
    EXPECT_EQ(t.substr(0, 6), "151212");
    EXPECT_EQ(t.substr(6), std::string(kBuiltInStatistics.substr(6)));
    // Works on the table already changed above. Car index 17 starts at 17 * 6 = 102 and brake is 4
    // further on, so this rewrites the last two of the 108 digits.
    t = withStatisticValue(t, 17, Brake, 45);
    EXPECT_EQ(statisticValue(t, 17, Brake), 45);
    EXPECT_EQ(statisticValue(withStatisticValue(t, 17, Brake, 63), 17, Brake), kStatMax);
    // The table is completed before the change: car 2's handling pair starts at 6 + 2 = 8, far
    // past the two characters given.
    EXPECT_EQ(withStatisticValue("15", 1, Handling, 18).substr(0, 12), "151212151815");  // short table
}

TEST(SaveFormats, ClockStringsFormatAndReadByFixedPositions) {
    EXPECT_EQ(formatClockTime(9, 5, 7), "09:05:07");
    EXPECT_EQ(formatClockTime(23, 59, 59), "23:59:59");
    EXPECT_EQ(formatClockDate(3, 4, 2026), "03/04/2026");
    // The year is padded to four digits, which keeps the date at ten characters.
    EXPECT_EQ(formatClockDate(12, 31, 999), "12/31/0999");

    EXPECT_EQ(clockSecondOfDay("00:00:00"), 0);
    EXPECT_EQ(clockSecondOfDay("09:05:07"), 9 * 3600 + 5 * 60 + 7);
    EXPECT_EQ(clockSecondOfDay("23:59:59"), 86399);
    EXPECT_EQ(clockMonth("01/15/2025"), 1);
    EXPECT_EQ(clockMonth("12/31/2025"), 12);
    // What the formatter writes, the reader must accept, since it goes by fixed positions.
    EXPECT_EQ(clockSecondOfDay(formatClockTime(17, 30, 1)), 17 * 3600 + 30 * 60 + 1);
    EXPECT_EQ(clockMonth(formatClockDate(7, 1, 2030)), 7);
}

// What the game never writes has no fields; the reader treats the pair as missing.
TEST(SaveFormats, MalformedClockStringsHaveNoFields) {
    // Length, separators, digits and ranges each have a failing example. "12:0:000" has the right
    // eight characters but its second colon is in the wrong place.
    for (const char* t : {"", "9:05:07", "24:00:00", "12:60:00", "12:00:60", "12-00-00", "12:00:00 ",
                          "ab:cd:ef", "12:0:000"})
        EXPECT_EQ(clockSecondOfDay(t), std::nullopt) << '"' << t << '"';
    // The day and year are checked although just the month is returned: "01/32/2025" gives no
    // month at all.
    for (const char* d : {"", "1/2/2025", "13/01/2025", "00/10/2025", "01/32/2025", "01/00/2025",
                          "01/15/25", "01-15-2025", "01/15/20x5", "ab/cd/efgh"})
        EXPECT_EQ(clockMonth(d), std::nullopt) << '"' << d << '"';
}

}  // namespace
