// The search tab's combined answer of 20 questions and 20 users, each text carrying "<qem>" marks:
// parsed, mapped (every question text and user name highlighted as it is set) and every question
// row measured on the table's template cell, as the tab does before it shows the answer. Text
// shapes are measured afresh each time. Goal: under 10 ms.
#include "app/discovery/Search/TLSearchQuestionCell.h"
#include "app/discovery/Search/TLSearchResultModel.h"
#include "app/Library/Category/UITableView+ZDAutoLayoutCell.h"
#include "kit/foundation/Value.h"
#include "kit/graphics/TextSizeCache.h"
#include "kit/ui/lists/TableView.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kEach = 20;

// Builds the answer body once. It has a "q" and a "u" object, each with hasMore and a data array.
// It is returned as text so that every iteration parses it afresh.
std::string combinedAnswer()
{
    kit::Value questions = kit::Value::array(), users = kit::Value::array();
    for (int i = 0; i < kEach; ++i) {
        // Every third question (i = 0, 3, 6 …) gets an empty extra, so that both the empty and the
        // filled extra are mapped in the same run.
        questions.push_back({{"id", std::to_string(30000 + i)},
            {"content", "第" + std::to_string(i) + "块地的<qem>玉米</qem>叶片上有一条一条的黄白色条纹，是什么病？"},
            {"extra",
                i % 3 == 0 ? std::string()
                           : "今年雨水多，<qem>玉米</qem>下部叶子先黄，上面还是绿的，浇水以后也不见好转，是不是缺肥"}});
        users.push_back({{"id", 1000 + i}, {"name", "种<qem>玉米</qem>的农户" + std::to_string(i)},
            {"portraitThumb", "http://127.0.0.1/img/u" + std::to_string(i) + "_t.jpg"}});
    }
    return kit::Value{{"q", {{"hasMore", true}, {"data", questions}}}, {"u", {{"hasMore", true}, {"data", users}}}}
        .dump();
}

std::shared_ptr<TLSearchResultModel> mapped(const std::string& body, benchmark::State& state)
{
    // Parses and maps in one step. A null result, or a list whose length differs from kEach, is
    // reported through the benchmark state as an error.
    auto result = TLModel::modelOfClass<TLSearchResultModel>(kit::Value::parse(body));
    if (!result || result->q->data.size() != kEach || result->u->data.size() != kEach)
        state.SkipWithError("the sample answer did not map");
    // Asking each user for attributeName inside the timed code keeps that work in the measurement;
    // DoNotOptimize stops the result from being dropped.
    for (const auto& user : result->u->data)
        benchmark::DoNotOptimize(user->attributeName());
    return result;
}

void BM_mapAndHighlightSearchAnswer(benchmark::State& state)
{
    const std::string body = combinedAnswer();
    for (auto _ : state)
        benchmark::DoNotOptimize(mapped(body, state));
}
BENCHMARK(BM_mapAndHighlightSearchAnswer)->Unit(benchmark::kMillisecond);

void BM_mapHighlightAndMeasureSearchAnswer(benchmark::State& state)
{
    const std::string body = combinedAnswer();
    // The table is built once, outside the loop, with a 375×667 frame. Only its template cell is
    // used for measuring.
    auto table = std::make_shared<kit::TableView>(kit::Rect{0, 0, 375, 667});
    table->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    // The factory and zd_cellHeightWithReuseIdentifier find the cell by the same identifier,
    // "qCell", so the two strings must match.
    table->registerClass(
        [] { return std::make_shared<TLSearchQuestionCell>(kit::TableViewCellStyle::Default, "qCell"); }, "qCell");
    for (auto _ : state) {
        // Clearing the shared size cache makes every iteration shape its text anew, instead of
        // reading sizes kept from the iteration before.
        kit::TextSizeCache::shared().clear();
        auto result = mapped(body, state);
        double total = 0;
        for (const auto& item : result->q->data) {
            // The height comes from filling the template cell with the item through the lambda. It
            // is stored on the item and summed, so the work cannot be optimized away.
            item->cellHeight = UITableView::zd_cellHeightWithReuseIdentifier(*table, "qCell",
                [&](kit::TableViewCell& cell) { static_cast<TLSearchQuestionCell&>(cell).setItemModel(*item); });
            total += item->cellHeight;
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_mapHighlightAndMeasureSearchAnswer)->Unit(benchmark::kMillisecond);

} // namespace
