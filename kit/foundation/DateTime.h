#pragma once
// Dates as the device shows them: ICU, locale zh_CN, the device time zone (which follows TZ).
// Times are Unix seconds.
#include <string>
#include <string_view>

namespace kit {

// ICU date pattern, e.g. "yyyy年MM月dd日" or "昨天 HH:mm".
std::string formatDate(double unixTime, std::string_view pattern);
// Same era, year, month and day in the device's calendar.
bool isSameDay(double a, double b);
// Midnight that begins t's calendar day.
double startOfDay(double t);

struct DateDifference {
    int years = 0;
    int months = 0;
    int weeks = 0;
    int days = 0;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;

    bool operator==(const DateDifference&) const = default;
};

// calendarDays false: the plain difference in whole hours (not capped at a day), minutes and seconds.
// calendarDays true: years, months, weeks and days between the starts of the two calendar days.
// Negative when `to` is before `from`.
DateDifference dateDifference(double from, double to, bool calendarDays);

} // namespace kit
