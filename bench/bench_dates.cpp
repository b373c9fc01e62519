// Date texts are made for every answer row and conversation separator while scrolling.
#include "app/Library/Category/NSDate+DD.h"
#include "kit/foundation/DateTime.h"
#include "kit/foundation/RunLoop.h"

#include <benchmark/benchmark.h>

namespace {

constexpr std::int64_t now = 1797040800; // 2026-12-12 10:00 in Shanghai

void BM_formatDate(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(kit::formatDate(now - 3 * 86400, "MM-dd HH:mm"));
}
BENCHMARK(BM_formatDate);

void BM_timeAgoWithinAnHour(benchmark::State& state)
{
    // The main loop's clock is set by hand to now, so every time-ago text is measured against the
    // same moment on each run.
    kit::RunLoop::main().useManualClock(now);
    // 300 s is five minutes before now, inside the hour this case is named for.
    for (auto _ : state)
        benchmark::DoNotOptimize(NSDate::dd_timeAgoWithTimeStamp(now - 300));
}
BENCHMARK(BM_timeAgoWithinAnHour);

void BM_timeAgoCalendarDays(benchmark::State& state)
{
    kit::RunLoop::main().useManualClock(now);
    // 40 × 86400 s puts the stamp forty days back, far past the hour.
    for (auto _ : state)
        benchmark::DoNotOptimize(NSDate::dd_timeAgoWithTimeStamp(now - 40 * 86400));
}
BENCHMARK(BM_timeAgoCalendarDays);

void BM_timeChatStr(benchmark::State& state)
{
    kit::RunLoop::main().useManualClock(now);
    // 86400 s before now is exactly one day earlier.
    for (auto _ : state)
        benchmark::DoNotOptimize(NSDate::dd_timeChatStrWithTimeStamp(now - 86400));
}
BENCHMARK(BM_timeChatStr);

} // namespace
