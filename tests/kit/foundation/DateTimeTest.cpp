/*
 * Checks the date helpers against times built with shanghaiTime, so the expected strings assume a
 * device zone eight hours ahead of UTC; the epoch case formatting as 08:00 confirms this.
 * formatDate fills patterns that mix Chinese text with date fields. isSameDay and startOfDay split
 * time at local midnight. dateDifference counts either plain elapsed units or calendar units
 * between the starts of the days.
 */
#include "kit/foundation/DateTime.h"

#include "tests/support/ShanghaiTime.h"

#include <gtest/gtest.h>

TEST(DateTime, FormatsInTheDeviceZoneWithChinesePatterns)
{
    struct Case {
        double time;
        const char* pattern;
        const char* expected;
    };
    const Case cases[] = {
        {shanghaiTime(2016, 3, 5, 0, 0, 0), "yyyy年MM月dd日", "2016年03月05日"},
        {shanghaiTime(2016, 3, 4, 23, 55), "昨天 HH:mm", "昨天 23:55"},
        {shanghaiTime(2026, 12, 12, 0, 5), "HH:mm", "00:05"},
        {shanghaiTime(2026, 1, 2, 15, 7), "MM-dd HH:mm", "01-02 15:07"},
        {shanghaiTime(2024, 2, 29, 12, 0, 9), "yyyy-MM-dd HH:mm:ss", "2024-02-29 12:00:09"},
        {0, "yyyy-MM-dd HH:mm", "1970-01-01 08:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kit::formatDate(c.time, c.pattern), c.expected) << c.pattern;
}

TEST(DateTime, DaysFollowTheLocalMidnightNotUtc)
{
    double midnight = shanghaiTime(2016, 3, 5);
    EXPECT_TRUE(kit::isSameDay(midnight, midnight + 86399));
    EXPECT_FALSE(kit::isSameDay(midnight - 1, midnight));
    // 07:59 and 08:01 in Shanghai straddle UTC midnight but share a local day.
    EXPECT_TRUE(kit::isSameDay(midnight + 7 * 3600 + 59 * 60, midnight + 8 * 3600 + 60));
    EXPECT_FALSE(kit::isSameDay(midnight, shanghaiTime(2017, 3, 5))) << "same day of another year";

    EXPECT_EQ(kit::startOfDay(midnight), midnight);
    EXPECT_EQ(kit::startOfDay(midnight + 86399.5), midnight);
    // Half a second before midnight belongs to the previous day, whose start is 86400 seconds
    // earlier.
    EXPECT_EQ(kit::startOfDay(midnight - 0.5), midnight - 86400);
}

TEST(DateTime, PlainDifferenceCountsWholeHoursMinutesAndSeconds)
{
    double from = shanghaiTime(2016, 3, 5, 10);
    struct Case {
        double seconds;
        kit::DateDifference expected;
    };
    // Parts are truncated, not rounded: 59.9 gives 59 seconds. Hours are not carried into days, so
    // 49 hours stays 49. A negative span makes every nonzero part negative.
    const Case cases[] = {
        {0, {}},
        {59.9, {.seconds = 59}},
        {90, {.minutes = 1, .seconds = 30}},
        {23 * 3600 + 59 * 60, {.hours = 23, .minutes = 59}},
        {49 * 3600 + 1, {.hours = 49, .seconds = 1}},
        {-90, {.minutes = -1, .seconds = -30}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kit::dateDifference(from, from + c.seconds, false), c.expected) << c.seconds;
}

TEST(DateTime, CalendarDifferenceIsBetweenTheStartsOfTheDays)
{
    struct Case {
        double from;
        double to;
        kit::DateDifference expected;
    };
    // Times of day are ignored: 23:50 to 00:10 the next day counts as one day, and 1 March to 14
    // March is 13 days, that is 1 week and 6 days. In the last case, 2014-03-05 plus 2 years is
    // 2016-03-05, plus 1 month is 2016-04-05, and the 15 days left make 2 weeks and 1 day.
    const Case cases[] = {
        {shanghaiTime(2016, 3, 5, 23, 50), shanghaiTime(2016, 3, 6, 0, 10), {.days = 1}},
        {shanghaiTime(2016, 3, 1, 9), shanghaiTime(2016, 3, 14, 8), {.weeks = 1, .days = 6}},
        {shanghaiTime(2016, 1, 31), shanghaiTime(2016, 3, 1), {.months = 1, .days = 1}},
        {shanghaiTime(2015, 12, 31, 23), shanghaiTime(2016, 1, 1, 1), {.days = 1}},
        {shanghaiTime(2014, 3, 5), shanghaiTime(2016, 4, 20), {.years = 2, .months = 1, .weeks = 2, .days = 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kit::dateDifference(c.from, c.to, true), c.expected)
            << kit::formatDate(c.from, "yyyy-MM-dd HH:mm") << " to " << kit::formatDate(c.to, "yyyy-MM-dd HH:mm");
}
