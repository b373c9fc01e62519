// Question detail with 10 answers, pictures cached: from the detail answer's arrival (its body
// text) to the first drawn frame: the body parsed and mapped, handed to the screen (which fits its
// header and measures its rows), the cached pictures landed, the window laid out and drawn into a
// picture. Goal: under 16 ms. The screen is
// shown in a window under a navigation controller before the clock starts, its own first load failed
// (the service address points at a closed port), and no text is shaped before. Counters: each
// phase's mean wall time, and this thread's processor time for the whole, which leaves out what
// other programs took.
#include "CachedPictures.h"
#include "Clocks.h"
#include "SamplePages.h"

#include "app/Library/DDNavigationController.h"
#include "app/questions/Detail/DDQbController.h"
#include "app/questions/Model/TLQBModel.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/Value.h"
#include "kit/graphics/TextSizeCache.h"
#include "kit/ui/Rendering.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Window.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace kit;
using bench::Clock;
using bench::millisecondsBetween;
using bench::threadMilliseconds;

void detailFirstFrame(benchmark::State& state)
{
    // Port 9 takes no connection: the screen's own first load fails at once.
    setenv("TILLORA_BASE_URL", "http://127.0.0.1:9", 1);
    auto& loop = RunLoop::main();
    // A day after the last answer, so that every answer's time reads the same on every run.
    loop.useManualClock(double(SamplePages::detailAskedAt + 2 * 86400));
    const std::string body = SamplePages::questionDetail(10);
    bench::cachePicturesOf(*TLModel::modelOfClass<TLQBModel>(Value::parse(body)));

    std::shared_ptr<Window> window;
    std::shared_ptr<DDQbController> screen;
    double map = 0, handOver = 0, settle = 0, draw = 0, processor = 0;
    std::size_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The last pass's screen goes here, untimed.
        screen.reset();
        window.reset();
        loop.runUntilIdle();
        TextSizeCache::shared().clear();
        window = std::make_shared<Window>(Screen::main().bounds());
        window->makeKeyAndVisible();
        screen = DDQbController::initWithQid("500000");
        window->setRootViewController(DDNavigationController::initWithRootViewController(screen));
        loop.runUntilIdle();
        if (!loop.runUntil([&] { return !screen->showLoading(); }, 5))
            state.SkipWithError("the screen's first load never ended");
        loop.runUntilIdle();
        state.ResumeTiming();

        const double processorStart = threadMilliseconds();
        const auto start = Clock::now();
        auto detail = TLModel::modelOfClass<TLQBModel>(Value::parse(body));
        const auto mapped = Clock::now();
        screen->setModel(std::move(detail));
        const auto handed = Clock::now();
        // The cached pictures land in this turn of the loop, which also runs the pending layout.
        loop.runUntilIdle();
        window->layoutIfNeeded();
        const auto laidOut = Clock::now();
        benchmark::DoNotOptimize(snapshot(*window));
        const auto drawn = Clock::now();
        processor += threadMilliseconds() - processorStart;

        map += millisecondsBetween(start, mapped);
        handOver += millisecondsBetween(mapped, handed);
        settle += millisecondsBetween(handed, laidOut);
        draw += millisecondsBetween(laidOut, drawn);
        rows = screen->tableView()->indexPathsForVisibleRows().size();
    }
    const auto mean = [&](double total) { return benchmark::Counter(total, benchmark::Counter::kAvgIterations); };
    state.counters["map ms"] = mean(map);
    state.counters["setModel ms"] = mean(handOver);
    state.counters["pictures and layout ms"] = mean(settle);
    state.counters["draw ms"] = mean(draw);
    state.counters["processor ms"] = mean(processor);
    state.counters["rows shown"] = double(rows);
}
BENCHMARK(detailFirstFrame)->Unit(benchmark::kMillisecond);

} // namespace
