// The fitting height of a row built like the answer row (about 20 views, 67 constraints, a
// multi-line Chinese answer) at 375 points: cold (a new row's first measure, its text measured and
// its solver built) and warm (the same row measured again after one kept gap changed).
#include "AnswerRow.h"

#include "kit/graphics/TextSizeCache.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

namespace {

using namespace kit;

void coldFit(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto row = std::make_unique<bench::AnswerRow>();
        TextSizeCache::shared().clear(); // its text not measured before
        state.ResumeTiming();
        benchmark::DoNotOptimize(row->height());
        state.PauseTiming();
        row.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(coldFit)->Unit(benchmark::kMicrosecond);

void warmFit(benchmark::State& state)
{
    bench::AnswerRow row;
    const double withPicture = row.height();
    row.imageTop->offset(0);
    const double withoutGap = row.height();
    if (std::abs(withoutGap - (withPicture - 10)) > 1e-6)
        state.SkipWithError(
            ("the gap did not reach the height: " + std::to_string(withPicture) + " then " + std::to_string(withoutGap))
                .c_str());
    bool gap = false;
    for (auto _ : state) {
        row.imageTop->offset(gap ? 10 : 0);
        gap = !gap;
        benchmark::DoNotOptimize(row.height());
    }
    state.counters["height"] = withPicture;
}
BENCHMARK(warmFit)->Unit(benchmark::kMicrosecond);

} // namespace
