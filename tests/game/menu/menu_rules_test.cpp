// The menu's rules on their own: the wheel countdown from the saved clock strings, the sectors
// and their boundaries, the wager stake, language stepping and the saved settings taken at start.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "game/menu/settings_rules.h"
#include "game/menu/wager_stake.h"
#include "game/menu/wheel_countdown.h"
#include "game/menu/wheel_sectors.h"
#include "game/menu/wheel_spin.h"
#include "game/garage/menu_fixture.h"

using namespace mainmenu;

namespace {

// Stands for a key that is missing from the saves, as opposed to one that holds an unreadable
// text.
std::optional<std::string> none;

// The wait is 6 h, or 21600 s, less the time passed since the saved clock. From 10:00 to 13:30
// that is 21600 - 12600 = 9000; from 23:00 to 01:00 across midnight it is 21600 - 7200 = 14400. It
// stops at 0 once the 6 h are over. A missing, malformed or future pair gives the full wait with
// restart set.
TEST(WheelCountdown, TimeLeftAtMenuStartFromTheSavedPair) {
    struct Case {
        const char* what;
        std::optional<std::string> time, date;
        platform::LocalTime now;
        int left;
        bool restart;
    } cases[] = {
        {"first start ever", none, none, {2026, 12, 23, 10, 0, 0}, 21600, true},
        {"same day 10:00 -> 13:30", "10:00:00", "12/23/2026", {2026, 12, 23, 13, 30, 0}, 9000, false},
        {"restarted 03:30, now 10:00", "03:30:00", "12/23/2026", {2026, 12, 23, 10, 0, 0}, 0, false},
        {"restarted 05:00, now 10:00", "05:00:00", "12/23/2026", {2026, 12, 23, 10, 0, 0}, 3600, false},
        {"yesterday 23:00 -> 01:00", "23:00:00", "12/22/2026", {2026, 12, 23, 1, 0, 0}, 14400, false},
        {"across the new year", "23:00:00", "12/31/2025", {2026, 1, 1, 1, 0, 0}, 14400, false},
        {"three days ago, earlier time", "10:00:00", "12/20/2026", {2026, 12, 23, 9, 0, 0}, 0, false},
        {"another date, saved time 19 h later in the day", "20:00:00", "12/20/2026", {2026, 12, 23, 1, 0, 0}, 3600, false},
        {"two months later", "23:59:59", "10/23/2026", {2026, 12, 23, 0, 0, 1}, 0, false},
        // Values the game never writes.
        {"a date in the future", "10:00:00", "12/25/2026", {2026, 12, 23, 10, 0, 0}, 21600, true},
        {"a year in the future", "10:00:00", "12/23/2027", {2026, 12, 23, 10, 0, 0}, 21600, true},
        // A clock set back within the saved date: 6 h plus the difference, the saved pair kept.
        {"clock set back 2 h on the same date", "10:00:00", "12/23/2026", {2026, 12, 23, 8, 0, 0}, 28800, false},
        {"clock set back to the date's first second", "23:59:59", "12/23/2026", {2026, 12, 23, 0, 0, 0}, 21600 + 86399, false},
        {"time out of range", "25:00:00", "12/23/2026", {2026, 12, 23, 10, 0, 0}, 21600, true},
        {"time of another form", "10:00", "12/23/2026", {2026, 12, 23, 10, 0, 0}, 21600, true},
        {"letters", "ab:cd:ef", "12/23/2026", {2026, 12, 23, 10, 0, 0}, 21600, true},
        {"month 13", "10:00:00", "13/01/2026", {2026, 12, 23, 10, 0, 0}, 21600, true},
        {"date missing", "10:00:00", none, {2026, 12, 23, 10, 0, 0}, 21600, true},
    };
    for (const Case& c : cases) {
        CountdownStart s = countdownAtStart(c.time, c.date, c.now);
        EXPECT_EQ(s.gerisayim(), c.left) << c.what;
        // Checked apart from the seconds because it tells whether the saved pair is given up: a
        // clock set back on the same date lengthens the wait but keeps the pair.
        EXPECT_EQ(s.restart, c.restart) << c.what;
        EXPECT_GE(s.gerisayim(), 0) << c.what;
        // The longest wait comes from a clock set back to the first second of the saved date:
        // 21600 + 86399, just inside this bound.
        EXPECT_LE(s.gerisayim(), kSpinWaitSeconds + kDaySeconds) << c.what;
    }
}

TEST(WheelCountdown, SavedPairAndLabelFormats) {
    // Every field but the year has a single digit, so a missing leading zero or a swapped day and
    // month would show.
    platform::LocalTime t{2027, 1, 5, 7, 3, 9};
    EXPECT_EQ(clockTimeOf(t), "07:03:09");
    EXPECT_EQ(clockDateOf(t), "01/05/2027");
    // What the two formatters write must be readable by countdownAtStart; read back at the same
    // moment, it leaves the full wait.
    EXPECT_EQ(countdownAtStart(clockTimeOf(t), clockDateOf(t), t).gerisayim(), kSpinWaitSeconds);
    // 8999 is 2 x 3600 + 29 x 60 + 59. A negative rest is shown as zero, not with a minus sign.
    struct Case { int seconds; const char* text; } cases[] = {
        {21599, "05:59:59"}, {8999, "02:29:59"}, {3600, "01:00:00"}, {59, "00:00:59"}, {0, "00:00:00"}, {-5, "00:00:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(countdownText(c.seconds), c.text) << c.seconds;
}

// The reminder names the game's own car 18 in every language, with the count up to the tenth spin.
TEST(WheelCountdown, ReminderCountsTowardsTheTenthSpinInEveryLanguage) {
    // reminderText takes no table of its own; it answers in the language set in the harness, so
    // the harness must outlive the calls.
    SceneHarness h;
    garagetest::useGameTexts(h);
    // The text counts the coming spin, not those done: 0 spins read 1/10 and 9 read 10/10. From 10
    // on the text changes to the ready message and stays there.
    struct Case { int spins; const char* english; } cases[] = {
        {0, "1/10 for car 18"}, {1, "2/10 for car 18"}, {9, "10/10 for car 18"},
        {10, "Car 18 is ready."}, {57, "Car 18 is ready."}};
    for (const Case& c : cases) EXPECT_EQ(reminderText(c.spins), c.english) << c.spins;
    // Asserted first, since the loop below would pass without checking anything if no tables were
    // loaded.
    ASSERT_EQ(h.localisation().tables.size(), 8u);
    for (const auto& [code, table] : h.localisation().tables) {
        h.localisation().setLanguage(code);
        const std::string counting = reminderText(3), ready = reminderText(10);
        EXPECT_NE(counting.find("4/10"), std::string::npos) << code << ": " << counting;
        for (const std::string& t : {counting, ready}) {
            EXPECT_NE(t.find("18"), std::string::npos) << code << ": " << t;
            // A placeholder left in the text means that the number was not filled in for that
            // language.
            EXPECT_EQ(t.find("{n}"), std::string::npos) << code << ": " << t;
        }
        // Guards against a language in which the ready message is just the counting template
        // again.
        EXPECT_NE(ready, table.at("reminder_spins")) << code;
    }
}

// Each sector is 22.5 degrees wide and the first begins at 11.6, so sector 2 begins at 34.1 and
// sector 16 at 349.1, running through 0 back to 11.6. Angles outside one turn are wrapped first:
// 742 is 22, in sector 1, and -10 is 350, in sector 16. NaN gets a valid sector too.
TEST(WheelSectors, BoundariesAndWrapping) {
    struct Case { float angle; int sector; } cases[] = {
        {11.6f, 1},   // the float nearest 11.6 lies above it
        {11.59f, 16}, {0.0f, 16}, {360.0f, 16}, {349.1f, 16},  // the float nearest 349.1 lies above it
        {349.09f, 15}, {34.1f, 1}, {34.11f, 2}, {180.0f, 8}, {290.0f, 13}, {304.11f, 14},
        {-10.0f, 16}, {-340.0f, 1}, {370.0f, 16}, {725.0f, 16}, {742.0f, 1}, {758.0f, 2},
        {std::numeric_limits<float>::quiet_NaN(), 16},
    };
    for (const Case& c : cases) EXPECT_EQ(wheelSector(c.angle), c.sector) << c.angle;
    // The centre of each sector must lead back to that sector, which ties the two functions
    // together and would catch a shift in either of them.
    for (int k = 1; k <= kWheelSectorCount; ++k) EXPECT_EQ(wheelSector(float(wheelSectorCentre(k))), k) << k;
}

// The spin follows the time spun: at frames of 1/60 s it turns frame for frame as the per-frame
// slowdown (speed - 1/300 before each step) did, and it rests 1348.5 degrees on.
TEST(WheelSpin, TurnsFrameForFrameAsAtSixtyFramesASecondAndRestsAfterFifteenSeconds) {
    // The reference adds up frame by frame. 900 steps of 1/300 use up the starting speed of 3,
    // which is 15 s at 60 frames, and the turns add up to 2700 - 1351.5 = 1348.5.
    double speed = 3, turned = 0;
    for (int n = 1; n <= 900; ++n) {
        speed -= 1.0 / 300;
        turned += speed;
        // spinTurn is asked for each moment directly and must match the running sum, so the turn
        // depends on the time spun and not on how many frames it was cut into.
        ASSERT_NEAR(spinTurn(n / 60.0), turned, 1e-9) << n;
        ASSERT_NEAR(spinSpeed(n / 60.0), speed, 1e-5) << n;
    }
    EXPECT_DOUBLE_EQ(spinTurn(kSpinSeconds), 1348.5);
    EXPECT_DOUBLE_EQ(spinTurn(100), 1348.5);  // at rest for ever after
    EXPECT_EQ(spinTurn(-1), 0);
    EXPECT_EQ(spinSpeed(0), 3);
    // Past the end the speed stays at 0; if the slowdown went on it would turn negative and the
    // wheel would run backwards.
    EXPECT_EQ(spinSpeed(20), 0);
    // The rest is the start plus 1348.5, brought into one turn. As 1348.5 - 3 x 360 = 268.5, a
    // start of 91.5 comes to exactly 360, which must read 0, and 359 comes to 627.5 - 360 = 267.5.
    struct Case { float start, rest; } cases[] = {{0, 268.5f}, {91.5f, 0}, {-268.5f, 0}, {359, 267.5f}, {720, 268.5f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(spinRestAngle(c.start), c.rest) << c.start;
}

TEST(WagerStake, WholeThousandsTheMoneyCovers) {
    // One unit of stake is 1000 of money, and an exact match is enough: 5000 covers 5 and 4999
    // does not. Stakes below 1 are refused even when there is plenty.
    struct Case { int money, stake; bool ok; } cases[] = {
        {5000, 5, true}, {4999, 5, false}, {1000, 1, true}, {999, 1, false}, {100000, 0, false},
        {100000, -1, false}, {INT_MAX, 3000000, false},  // 3e9 is no int, and no overflow
        {-500, 1, false},
    };
    for (const Case& c : cases) EXPECT_EQ(stakeAffordable(c.money, c.stake), c.ok) << c.money << " " << c.stake;
    EXPECT_EQ(stakeMoney(3000000), 3000000000LL);
}

TEST(SettingsRules, LanguageSteppingWrapsBothWays) {
    // Languages count from 0, so with three of them next goes from 2 to 0 and previous from 0 to
    // 2. An index outside the list, such as 7 or -1, steps to the first or the last language and
    // thus back into range.
    struct Case { int index, n, next, previous; } cases[] = {
        {0, 3, 1, 2}, {1, 3, 2, 0}, {2, 3, 0, 1}, {0, 1, 0, 0}, {7, 3, 0, 2}, {-1, 3, 0, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nextLanguage(c.index, c.n), c.next) << c.index << "/" << c.n;
        EXPECT_EQ(previousLanguage(c.index, c.n), c.previous) << c.index << "/" << c.n;
    }
    // A saved index is accepted from 0 to n - 1. Anything else gives no value instead of a clamped
    // one, leaving the choice to the caller.
    EXPECT_EQ(savedLanguage(2, 3), 2);
    EXPECT_EQ(savedLanguage(3, 3), std::nullopt);
    EXPECT_EQ(savedLanguage(-1, 3), std::nullopt);
}

// Finite values and infinity are clamped to 0..1. NaN has no place in that order and cannot be
// clamped, so it counts as nothing saved.
TEST(SettingsRules, SavedVolumesAreBroughtIntoRange) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(savedVolume(0.25f), 0.25f);
    EXPECT_EQ(savedVolume(1.5f), 1.0f);
    EXPECT_EQ(savedVolume(-0.2f), 0.0f);
    EXPECT_EQ(savedVolume(inf), 1.0f);
    EXPECT_EQ(savedVolume(nan), std::nullopt);
}

}  // namespace
