// The device clock: the calendar, the sandbox started at a given time and running with game
// time, and the fake the tests move by hand.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/platform.h"
#include "support/scene_harness.h"

using namespace platform;

namespace {

TEST(Clock, ParsesOnlyDatesOfTheCalendar) {
    // 2024 and 2000 are leap years and 2100 is not: a century has to divide by 400. Hour 24 and a
    // space in place of the T are refused as well.
    struct Case { const char* text; bool ok; } cases[] = {
        {"2026-12-23T10:05:09", true}, {"2024-02-29T00:00:00", true}, {"2026-02-29T00:00:00", false},
        {"2100-02-29T00:00:00", false}, {"2000-02-29T23:59:59", true}, {"2026-04-31T00:00:00", false},
        {"2026-13-01T00:00:00", false}, {"2026-12-23T24:00:00", false}, {"2026-12-23 10:05:09", false},
    };
    for (const Case& c : cases) EXPECT_EQ(parseLocalTime(c.text).has_value(), c.ok) << c.text;
    LocalTime t = *parseLocalTime("2026-12-23T10:05:09");
    EXPECT_EQ(t, (LocalTime{2026, 12, 23, 10, 5, 9}));
}

TEST(Clock, EpochSecondsRoundTripAcrossMonthYearAndLeapDay) {
    EXPECT_EQ(toEpochSeconds({1970, 1, 1, 0, 0, 0}), 0);
    // 28 February to 1 March is two days in 2000 because the 29th lies between.
    EXPECT_EQ(toEpochSeconds({2000, 3, 1, 0, 0, 0}) - toEpochSeconds({2000, 2, 28, 0, 0, 0}), 2 * 86400);
    // The last one lies before the epoch, at -3600 seconds, so the way back has to cope with
    // negative numbers.
    for (LocalTime t : {LocalTime{2026, 12, 31, 23, 59, 59}, LocalTime{2024, 2, 29, 12, 0, 0}, LocalTime{1969, 12, 31, 23, 0, 0}})
        EXPECT_EQ(fromEpochSeconds(toEpochSeconds(t)), t);
    EXPECT_EQ(fromEpochSeconds(toEpochSeconds({2026, 12, 31, 23, 59, 59}) + 1), (LocalTime{2027, 1, 1, 0, 0, 0}));
}

// A stored time the game never writes reads as the nearest date of years 0 to 9999, in its
// usual form, instead of overflowing the calendar arithmetic.
TEST(Clock, TimesPastTheCalendarAreHeldToItsEnds) {
    const LocalTime first{0, 1, 1, 0, 0, 0}, last{9999, 12, 31, 23, 59, 59};
    for (int64_t s : {INT64_MIN, INT64_MIN + 1, toEpochSeconds(first) - 1}) EXPECT_EQ(fromEpochSeconds(s), first) << s;
    for (int64_t s : {INT64_MAX, toEpochSeconds(last) + 1}) EXPECT_EQ(fromEpochSeconds(s), last) << s;
    EXPECT_EQ(formatLocalTime(fromEpochSeconds(INT64_MIN)), "0000-01-01T00:00:00");
}

TEST(Clock, SandboxStartedAtAGivenTimeRunsOnWithGameTime) {
    SceneHarness h;
    h.load(0);
    SandboxClock clock(&h.engine(), LocalTime{2026, 12, 23, 23, 59, 58});
    EXPECT_EQ(clock.now(), (LocalTime{2026, 12, 23, 23, 59, 58}));
    h.seconds(2.5);
    // 23:59:58 and 2.5 seconds is half a second past midnight: the day carries over and the
    // fraction is cut off.
    EXPECT_EQ(clock.now(), (LocalTime{2026, 12, 24, 0, 0, 0}));
    engine::Time::setTimeScale(0);  // a paused game: the device clock keeps going
    h.seconds(1);
    // The scale is set through a static call, not on this harness, so it is put back here.
    engine::Time::setTimeScale(1);
    EXPECT_EQ(clock.now(), (LocalTime{2026, 12, 24, 0, 0, 1}));
}

TEST(Clock, TheHarnessClockMovesOnlyWhenTheTestMovesIt) {
    SceneHarness h;
    auto* service = h.engine().findService<ClockService>();
    ASSERT_TRUE(service && service->clock);
    LocalTime before = service->clock->now();
    h.load(0);
    h.seconds(3);
    EXPECT_EQ(service->clock->now(), before);
    h.clock().advance(6 * 3600);
    // 18:00 less the six hours moved puts the harness clock's start at 12:00.
    EXPECT_EQ(service->clock->now(), (LocalTime{2026, 12, 23, 18, 0, 0}));
}

}  // namespace
