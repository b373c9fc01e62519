/*
 * Tests NSDate+DD's texts for time stamps with the main run loop's clock pinned to a Shanghai
 * wall-clock time. Relative text counts seconds, minutes and hours within a day, then calendar
 * days, weeks, months and years, reading future times as past, and stays non-empty for extreme
 * stamps. Conversation time shows the clock for today, a yesterday prefix, or month and day
 * otherwise. Date text falls back to the Chinese date when the format is missing or empty.
 */
#include "app/Library/Category/NSDate+DD.h"

#include "kit/foundation/RunLoop.h"
#include "tests/support/ShanghaiTime.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr std::int64_t minute = 60, hour = 3600, day = 86400;

// Turns a Shanghai wall-clock time into epoch seconds, so calendar cases don't depend on the
// host's time zone.
std::int64_t at(int year, int month, int dayOfMonth, int h = 0, int m = 0, int s = 0)
{
    return static_cast<std::int64_t>(shanghaiTime(year, month, dayOfMonth, h, m, s));
}

} // namespace

class NSDateDD : public ::testing::Test {
protected:
    // A manual clock fixes "now" for the code under test.
    void pinNow(std::int64_t time) { kit::RunLoop::main().useManualClock(double(time)); }
};

TEST_F(NSDateDD, RelativeTimeWithinADay)
{
    const std::int64_t now = at(2026, 12, 12, 10, 0, 0);
    pinNow(now);
    struct Case {
        std::int64_t ago;
        const char* expected;
    };
    // Values are seconds before now, placed on each boundary: 1 and 2 seconds, 59 and 90 seconds,
    // an hour less one and an hour; 90 seconds truncates to one minute.
    const Case cases[] = {
        {0, "刚刚"}, {1, "刚刚"}, {2, "2秒前"}, {59, "59秒前"}, {90, "1分钟前"}, {2 * minute, "2分钟前"},
        {hour - 1, "59分钟前"}, {hour, "1小时前"}, {2 * hour - 1, "1小时前"}, {2 * hour, "2小时前"},
        {23 * hour + 59 * minute, "23小时前"}, // crosses midnight, still hours
        {-90, "1分钟前"}, // the future reads as the past
    };
    for (const auto& c : cases)
        EXPECT_EQ(NSDate::dd_timeAgoWithTimeStamp(now - c.ago), c.expected) << c.ago;
}

TEST_F(NSDateDD, RelativeTimeBeyondADayCountsCalendarDays)
{
    const std::int64_t now = at(2026, 12, 12, 10, 0, 0);
    pinNow(now);
    struct Case {
        std::int64_t then;
        const char* expected;
    };
    // Both 24 and 25 hours back land on the previous calendar day, at 10:00 and at 09:00; six
    // calendar days back is still counted in days, and one more day switches to weeks.
    const Case cases[] = {
        {now - 25 * hour, "昨天"},
        {now - 24 * hour, "昨天"},
        {at(2026, 12, 10, 23, 59), "2天前"}, // 34 hours, but two midnights
        {at(2026, 12, 6, 11), "6天前"},
        {at(2026, 12, 5, 23), "上周"},
        {at(2026, 11, 29), "上周"},
        {at(2026, 11, 28), "2周前"},
        {at(2026, 11, 12), "上个月"},
        {at(2026, 9, 1), "3个月前"},
        {at(2025, 12, 12), "去年"},
        {at(2023, 6, 1), "3年前"},
        {now + 3 * day, "3天前"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NSDate::dd_timeAgoWithTimeStamp(c.then), c.expected) << c.then;
}

TEST_F(NSDateDD, RelativeTimeSurvivesAbsurdTimes)
{
    pinNow(at(2026, 12, 12, 10));
    // The smallest, zero and largest 64-bit stamps must each give some text.
    for (auto t : {std::numeric_limits<std::int64_t>::min(), std::int64_t(0), std::numeric_limits<std::int64_t>::max()})
        EXPECT_FALSE(NSDate::dd_timeAgoWithTimeStamp(t).empty()) << t;
}

TEST_F(NSDateDD, ConversationTime)
{
    pinNow(at(2026, 12, 12, 10, 0));
    struct Case {
        std::int64_t time;
        const char* expected;
    };
    // Today's times show only the clock, whether earlier or later than now.
    const Case cases[] = {
        {at(2026, 12, 12, 0, 5), "00:05"}, {at(2026, 12, 12, 21, 30), "21:30"}, // later today
        {at(2026, 12, 11, 23, 55), "昨天 23:55"}, {at(2026, 12, 11, 0, 0), "昨天 00:00"},
        {at(2026, 12, 10, 23, 59), "12-10 23:59"},
        {at(2025, 12, 12, 10, 0), "12-12 10:00"}, // same day last year: no year shown
        {at(2026, 12, 13, 8, 0), "12-13 08:00"}, // tomorrow
    };
    for (const auto& c : cases)
        EXPECT_EQ(NSDate::dd_timeChatStrWithTimeStamp(c.time), c.expected) << c.expected;
}

TEST_F(NSDateDD, ConversationTimeJustAfterMidnight)
{
    // Thirty seconds into a new year, the previous year's last minute still reads as yesterday,
    // and the day before that as month and day.
    pinNow(at(2026, 1, 1, 0, 0, 30));
    EXPECT_EQ(NSDate::dd_timeChatStrWithTimeStamp(at(2026, 1, 1, 0, 0)), "00:00");
    EXPECT_EQ(NSDate::dd_timeChatStrWithTimeStamp(at(2025, 12, 31, 23, 59)), "昨天 23:59");
    EXPECT_EQ(NSDate::dd_timeChatStrWithTimeStamp(at(2025, 12, 30, 23, 59)), "12-30 23:59");
}

TEST(NSDateDDDate, DateTextUsesTheGivenFormatOrTheChineseDate)
{
    // The format argument is optional, and an empty format falls back to the Chinese date as well.
    const std::int64_t created = at(2016, 3, 5, 21, 7);
    EXPECT_EQ(NSDate::dd_timeStrWithTimeStamp(created), "2016年03月05日");
    EXPECT_EQ(NSDate::dd_timeStrWithTimeStamp(created, ""), "2016年03月05日");
    EXPECT_EQ(NSDate::dd_timeStrWithTimeStamp(created, "yyyy-MM-dd HH:mm"), "2016-03-05 21:07");
    // One second past a day's last second rolls over to the next date, so the day turns at
    // Shanghai midnight.
    EXPECT_EQ(NSDate::dd_timeStrWithTimeStamp(at(2016, 3, 5, 23, 59, 59) + 1), "2016年03月06日");
}
