// The home feed of 200 rows (questions with pictures, flags and two-line details, an activity every
// tenth row), heights measured once on template rows and kept in the items, scrolled in steps of a
// tenth of the screen through three screens; each step is laid out and drawn as the screen's
// picture. Goal: every step under 8 ms. Counters: the mean and the slowest step, the slowest step of
// the first pass (which makes the cells) and the rows' measuring when the feed is set. Every row has
// thumbnails of its own, in the image cache's memory as for a feed read before; each step turns the
// run loop first, as a frame does, so the pictures asked for by reused rows land and are drawn.
#include "app/Library/DDNavigationController.h"
#include "app/questions/Home/TLHomeController.h"
#include "app/questions/Model/DDHomeModel.h"
#include "CachedPictures.h"
#include "Clocks.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Rendering.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Window.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using bench::Clock;
using bench::millisecondsSince;

// The row's n-th thumbnail.
std::string thumbOf(int row, int n)
{
    return "http://127.0.0.1:9/t" + std::to_string(row) + "_" + std::to_string(n) + ".jpg";
}

// Thumbnails as the service sends them (200 pixels a side) for every row, kept in memory beforehand.
void cacheThumbsOf(int rows)
{
    std::vector<std::string> addresses;
    for (int i = 0; i < rows; ++i)
        addresses.push_back(thumbOf(i, 1));
    bench::cachePictures(addresses, 200);
}

std::shared_ptr<DDHomeModel> feedOf(int rows)
{
    kit::Value list = kit::Value::array();
    for (int i = 0; i < rows; ++i) {
        if (i % 10 == 9) {
            list.push_back({{"item_type", 2}, {"id", std::to_string(7000 + i)}, {"title", "春耕备耕专家直播"},
                {"description", "十位农技专家在线答疑，教你科学备耕"}, {"picThumbs", {thumbOf(i, 1)}}});
            continue;
        }
        list.push_back({{"item_type", 1}, {"id", std::to_string(30000 + i)},
            {"content", "早稻叶片上出现褐色梭形病斑，中间灰白色，这是什么病" + std::to_string(i)},
            {"extra", std::string("田里一半的稻子都这样，前几天下过大雨").substr(0, std::size_t(24 + i % 3 * 12))},
            {"district", i % 4 ? "湖南省 长沙市" : ""}, {"createtime", std::to_string(1700000000 - i * 600)},
            {"replycount", std::to_string(i % 7)}, {"good", i % 3 == 0}, {"hascn", i % 2 == 0}, {"hastj", i % 5 == 0},
            {"picThumbs", {thumbOf(i, 1), thumbOf(i, 2)}}});
    }
    return TLModel::modelOfClass<DDHomeModel>({{"list", list}});
}

void BM_homeFeedScroll(benchmark::State& state)
{
    // Nothing listens there: the feed's own refresh fails at once and leaves the rows as set.
    setenv("TILLORA_BASE_URL", "http://127.0.0.1:9", 1);
    kit::RunLoop::main().useManualClock(1'000'000);
    cacheThumbsOf(200);
    const kit::Rect screen = kit::Screen::main().bounds();
    auto window = std::make_shared<kit::Window>(screen);
    auto home = std::make_shared<TLHomeController>();
    window->setRootViewController(DDNavigationController::initWithRootViewController(home));
    window->makeKeyAndVisible();
    kit::RunLoop::main().runUntil([] { return false; }, 0.5); // the refresh's failure
    kit::RunLoop::main().runUntilIdle();

    const auto measureStart = Clock::now();
    home->setModel(feedOf(200));
    window->layoutIfNeeded();
    const double setUp = millisecondsSince(measureStart);
    benchmark::DoNotOptimize(kit::snapshot(*window));

    auto& table = *home->tableView();
    const double step = screen.height() / 10;
    auto scroll = [&](double& slowest, double& total) {
        for (int i = 1; i <= 30; ++i) {
            const auto start = Clock::now();
            table.setContentOffset({0, step * i});
            kit::RunLoop::main().runUntilIdle();
            window->layoutIfNeeded();
            benchmark::DoNotOptimize(kit::snapshot(*window));
            const double took = millisecondsSince(start);
            slowest = std::max(slowest, took);
            total += took;
        }
        table.setContentOffset({0, 0});
        window->layoutIfNeeded();
    };
    double coldSlowest = 0, coldTotal = 0;
    scroll(coldSlowest, coldTotal);

    double slowest = 0, total = 0;
    int passes = 0;
    for (auto _ : state) {
        scroll(slowest, total);
        ++passes;
    }
    state.counters["mean_step_ms"] = total / (30.0 * passes);
    state.counters["slowest_step_ms"] = slowest;
    state.counters["first_pass_slowest_step_ms"] = coldSlowest;
    state.counters["set_feed_ms"] = setUp;
}
BENCHMARK(BM_homeFeedScroll)->Unit(benchmark::kMillisecond);

} // namespace
