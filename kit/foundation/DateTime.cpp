/*
 * Formats and compares Unix-second times through ICU in the zh_CN locale, with one calendar and a
 * cache of formatters kept per thread. Each call first turns seconds into ICU's milliseconds.
 * isSameDay, startOfDay and the calendar-day branch of dateDifference all move that one thread
 * calendar with setTime, so each reads what it needs before calling another that uses it.
 */
#include "kit/foundation/DateTime.h"

#include "kit/foundation/Log.h"

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace kit {
namespace {

const icu::Locale& chinese()
{
    static const icu::Locale locale("zh_CN");
    return locale;
}

UDate toUDate(double unixTime)
{
    // UDate counts milliseconds, so 1.5 seconds becomes 1500.
    return unixTime * 1000.0;
}

// ICU calendars and formatters are costly to make and not thread-safe: one set per thread.
icu::Calendar& calendar()
{
    // Built once per thread on first use; a failure is logged with ICU's error name.
    thread_local std::unique_ptr<icu::Calendar> instance = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Calendar> made(icu::Calendar::createInstance(chinese(), status));
        if (U_FAILURE(status))
            log::error(std::string("ICU calendar unavailable: ") + u_errorName(status));
        return made;
    }();
    return *instance;
}

icu::SimpleDateFormat* formatter(std::string_view pattern)
{
    // std::less<> lets a string_view find a std::string key without building a string first.
    thread_local std::map<std::string, std::unique_ptr<icu::SimpleDateFormat>, std::less<>> cache;
    if (auto found = cache.find(pattern); found != cache.end())
        return found->second.get();
    UErrorCode status = U_ZERO_ERROR;
    auto made = std::make_unique<icu::SimpleDateFormat>(
        icu::UnicodeString::fromUTF8(icu::StringPiece(pattern.data(), static_cast<int32_t>(pattern.size()))), chinese(),
        status);
    if (U_FAILURE(status)) {
        log::warn(std::string("bad date pattern: ") + u_errorName(status));
        // A rejected pattern is not cached, so each later call with it tries again and logs again.
        return nullptr;
    }
    return cache.emplace(std::string(pattern), std::move(made)).first->second.get();
}

} // namespace

std::string formatDate(double unixTime, std::string_view pattern)
{
    icu::SimpleDateFormat* format = formatter(pattern);
    // A pattern ICU rejects gives an empty string.
    if (!format)
        return {};
    icu::UnicodeString text;
    format->format(toUDate(unixTime), text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

bool isSameDay(double a, double b)
{
    icu::Calendar& cal = calendar();
    UErrorCode status = U_ZERO_ERROR;
    cal.setTime(toUDate(a), status);
    int eraA = cal.get(UCAL_ERA, status), yearA = cal.get(UCAL_YEAR, status);
    int monthA = cal.get(UCAL_MONTH, status), dayA = cal.get(UCAL_DATE, status);
    cal.setTime(toUDate(b), status);
    // Status carries through every get, so a failure anywhere makes the answer false.
    return U_SUCCESS(status) && eraA == cal.get(UCAL_ERA, status) && yearA == cal.get(UCAL_YEAR, status) &&
        monthA == cal.get(UCAL_MONTH, status) && dayA == cal.get(UCAL_DATE, status);
}

double startOfDay(double t)
{
    icu::Calendar& cal = calendar();
    UErrorCode status = U_ZERO_ERROR;
    cal.setTime(toUDate(t), status);
    // Zeroing hour through millisecond keeps the date and lands on its local midnight in the
    // calendar's zone.
    cal.set(UCAL_HOUR_OF_DAY, 0);
    cal.set(UCAL_MINUTE, 0);
    cal.set(UCAL_SECOND, 0);
    cal.set(UCAL_MILLISECOND, 0);
    UDate start = cal.getTime(status);
    // On failure t comes back unchanged.
    return U_SUCCESS(status) ? start / 1000.0 : t;
}

DateDifference dateDifference(double from, double to, bool calendarDays)
{
    DateDifference difference;
    if (!calendarDays) {
        // Far-off or garbage times must not overflow the hour count.
        constexpr double longest = 2147483647.0 * 3600.0;
        auto total = static_cast<long long>(std::trunc(std::clamp(to - from, -longest, longest)));
        difference.hours = static_cast<int>(total / 3600);
        difference.minutes = static_cast<int>(total % 3600 / 60);
        difference.seconds = static_cast<int>(total % 60);
        return difference;
    }
    // fieldDifference moves the calendar forward field by field, so each count is what remains
    // after the larger ones, as a calendar's components between two dates are.
    UDate start = toUDate(startOfDay(from));
    UDate target = toUDate(startOfDay(to)); // before setTime: startOfDay uses the same calendar
    icu::Calendar& cal = calendar();
    UErrorCode status = U_ZERO_ERROR;
    cal.setTime(start, status);
    difference.years = cal.fieldDifference(target, UCAL_YEAR, status);
    difference.months = cal.fieldDifference(target, UCAL_MONTH, status);
    difference.weeks = cal.fieldDifference(target, UCAL_WEEK_OF_YEAR, status);
    difference.days = cal.fieldDifference(target, UCAL_DATE, status);
    // Any failure drops every count and answers all zeros.
    if (U_FAILURE(status))
        return {};
    return difference;
}

} // namespace kit
