/*
 * Tests the tick arithmetic, which counts from the first day of year 1, the conversion to and from
 * calendar dates, the hash of a tick count, and the exchange of the current clock. The manual
 * clock keeps two values: the date, which can be set, and the elapsed seconds, which grow only
 * through Advance.
 */
#include "platform/system/Clock.h"

#include <gtest/gtest.h>

namespace Platform {
namespace {

TEST(ClockTest, TicksCountFromYearOne) {
    EXPECT_EQ(Clock::TicksFromDate(1, 1, 1), 0);
    // From year 1 to 1970 there are 719162 days, or 62135596800 seconds, at ten million ticks
    // each.
    EXPECT_EQ(Clock::TicksFromDate(1970, 1, 1), 621355968000000000LL);
    EXPECT_EQ(Clock::TicksFromDate(1, 1, 2) - Clock::TicksFromDate(1, 1, 1), 86400 * Clock::kTicksPerSecond);
}

TEST(ClockTest, DatesRoundTrip) {
    struct Case {
        int year, month, day, hour, minute, second, weekday, yearDay;
    };
    // The weekday counts from Sunday as 0 and the day of the year from 0. The first of March is
    // day 60 in 2000, a leap year because 400 divides it, but day 59 in 1900, which is not one.
    const Case cases[] = {
        {2024, 1, 1, 0, 0, 0, 1, 0},       {2024, 2, 29, 12, 30, 15, 4, 59}, {2000, 3, 1, 0, 0, 0, 3, 60},
        {1999, 12, 31, 23, 59, 59, 5, 364}, {1, 1, 1, 0, 0, 0, 1, 0},         {1900, 3, 1, 6, 0, 0, 4, 59},
    };
    for (const auto& c : cases) {
        std::tm t = Clock::DateFromTicks(Clock::TicksFromDate(c.year, c.month, c.day, c.hour, c.minute, c.second));
        EXPECT_EQ(t.tm_year + 1900, c.year);
        EXPECT_EQ(t.tm_mon + 1, c.month);
        EXPECT_EQ(t.tm_mday, c.day);
        EXPECT_EQ(t.tm_hour, c.hour);
        EXPECT_EQ(t.tm_min, c.minute);
        EXPECT_EQ(t.tm_sec, c.second);
        EXPECT_EQ(t.tm_wday, c.weekday) << c.year << "-" << c.month << "-" << c.day;
        EXPECT_EQ(t.tm_yday, c.yearDay) << c.year << "-" << c.month << "-" << c.day;
    }
}

TEST(ClockTest, TicksHashXorsTheUpperAndLowerWordsAsASignedInt) {
    struct Case {
        int64_t ticks;
        int32_t hash;
    };
    // Example: 0x00000001 xor 0x00000002 gives 3. A result with its top bit set turns negative:
    // the 2024 date gives 0x91DCCA5C, which is -1847801252 as a signed int.
    const Case cases[] = {
        {0, 0},
        {0x0000000100000002LL, 3},
        {0x00000000FFFFFFFFLL, -1},
        {0x7FFFFFFF00000000LL, 2147483647},
        {0x12345678'12345678LL, 0},
        {static_cast<int64_t>(0x80000000'00000001ULL), -2147483647},
        {0x08DC0A5C'9900C000LL, -1847801252},  // 2024-01-01 00:00
    };
    for (const auto& c : cases) EXPECT_EQ(Clock::TicksHash(c.ticks), c.hash) << std::hex << c.ticks;
    EXPECT_EQ(Clock::TicksFromDate(2024, 1, 1), 0x08DC0A5C'9900C000LL);
}

TEST(ClockTest, ManualClockMovesOnlyWhenTold) {
    ManualClock clock;
    EXPECT_EQ(clock.RealSeconds(), 0.0);
    EXPECT_EQ(clock.LocalNow().tm_year + 1900, 2024);
    clock.Advance(90.5);
    EXPECT_EQ(clock.RealSeconds(), 90.5);
    // 90.5 seconds after midnight is 00:01:30 and a half; a date takes whole seconds only, so the
    // half is added in ticks.
    EXPECT_EQ(clock.NowTicks(), Clock::TicksFromDate(2024, 1, 1, 0, 1, 30) + Clock::kTicksPerSecond / 2);
    clock.SetNow(Clock::TicksFromDate(2030, 6, 15));
    EXPECT_EQ(clock.LocalNow().tm_mon, 5);
    // Setting the date leaves the elapsed seconds alone, so a jump in the calendar does not
    // disturb measured time.
    EXPECT_EQ(clock.RealSeconds(), 90.5);
}

TEST(ClockTest, CurrentCanBeReplacedAndRestored) {
    auto manual = std::make_shared<ManualClock>();
    Clock::SetCurrent(manual);
    EXPECT_EQ(Clock::Current().get(), manual.get());
    Clock::SetCurrent(nullptr);
    // The type is checked because null does not leave the clock empty: it selects a system clock.
    EXPECT_NE(dynamic_cast<SystemClock*>(Clock::Current().get()), nullptr);
}

TEST(ClockTest, SystemClockIsAfterTheBuildDate) {
    SystemClock clock;
    EXPECT_GT(clock.NowTicks(), Clock::TicksFromDate(2024, 1, 1));
    EXPECT_GE(clock.RealSeconds(), 0.0);
}

} // namespace
} // namespace Platform
