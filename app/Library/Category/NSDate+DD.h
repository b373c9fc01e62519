#pragma once
// The three time texts of the app, from Unix times in seconds, in the device's calendar and zone.
// "Now" is the main run loop's clock.
#include <cstdint>
#include <string>
#include <string_view>

namespace NSDate {

// Relative time: "刚刚", "5分钟前", "昨天", "上周", "3个月前"… The future reads as the same distance past.
std::string dd_timeAgoWithTimeStamp(std::int64_t timeStamp);
// Conversation time: "HH:mm" today, "昨天 HH:mm" yesterday, else "MM-dd HH:mm".
std::string dd_timeChatStrWithTimeStamp(std::int64_t timeStamp);
// The date in `dateFormat`, or "yyyy年MM月dd日" when it is empty.
std::string dd_timeStrWithTimeStamp(std::int64_t timeStamp, std::string_view dateFormat = {});

} // namespace NSDate
