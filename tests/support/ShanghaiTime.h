#pragma once
// Unix time of a wall-clock time in Asia/Shanghai (UTC+8, no daylight saving), the zone ctest pins.
#include <ctime>

inline double shanghaiTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    return static_cast<double>(timegm(&fields) - 8 * 3600);
}
