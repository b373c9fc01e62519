/*
 * Turns Unix timestamps in seconds into the app's relative, conversation and plain date texts, all
 * measured against the main run loop's clock. The relative text chooses its unit from the largest
 * nonzero part of the difference.
 */
#include "app/Library/Category/NSDate+DD.h"

#include "kit/foundation/DateTime.h"
#include "kit/foundation/Format.h"
#include "kit/foundation/RunLoop.h"

#include <algorithm>

namespace NSDate {
namespace {

// "One" and "many" wording of one unit; a count below 2 takes the first.
std::string phrase(int count, const char* one, const char* many)
{
    // For example, 5 with "%d分钟前" gives "5分钟前", while both 1 and 0 give the singular text.
    return count < 2 ? one : kit::format(many, {std::int64_t(count)});
}

} // namespace

std::string dd_timeAgoWithTimeStamp(std::int64_t timeStamp)
{
    double now = kit::RunLoop::main().now();
    // Ordering the two times keeps the difference non-negative, so a future stamp reads like a
    // past one.
    double earlier = std::min(double(timeStamp), now);
    double later = std::max(double(timeStamp), now);
    auto plain = kit::dateDifference(earlier, later, false);
    // Under a day, the text counts hours, then minutes, then seconds; 90 minutes has hours 1 and
    // gives "1小时前".
    if (plain.hours <= 23) {
        if (plain.hours >= 1)
            return phrase(plain.hours, "1小时前", "%d小时前");
        if (plain.minutes >= 1)
            return phrase(plain.minutes, "1分钟前", "%d分钟前");
        // Below a minute, 0 or 1 second gives "刚刚" and 40 seconds gives "40秒前".
        return phrase(plain.seconds, "刚刚", "%d秒前");
    }
    // Larger gaps use the second difference, read in years, months, weeks and days, largest first;
    // one day gives "昨天".
    auto days = kit::dateDifference(earlier, later, true);
    if (days.years >= 1)
        return phrase(days.years, "去年", "%d年前");
    if (days.months >= 1)
        return phrase(days.months, "上个月", "%d个月前");
    if (days.weeks >= 1)
        return phrase(days.weeks, "上周", "%d周前");
    return phrase(days.days, "昨天", "%d天前");
}

std::string dd_timeChatStrWithTimeStamp(std::int64_t timeStamp)
{
    double time = double(timeStamp);
    double now = kit::RunLoop::main().now();
    if (kit::isSameDay(time, now))
        return kit::formatDate(time, "HH:mm");
    // The last second before today's midnight lies in yesterday, whatever its length.
    if (kit::isSameDay(time, kit::startOfDay(now) - 1))
        return kit::formatDate(time, "昨天 HH:mm");
    return kit::formatDate(time, "MM-dd HH:mm");
}

std::string dd_timeStrWithTimeStamp(std::int64_t timeStamp, std::string_view dateFormat)
{
    // An empty format falls back to the default date pattern.
    return kit::formatDate(double(timeStamp), dateFormat.empty() ? "yyyy年MM月dd日" : dateFormat);
}

} // namespace NSDate
