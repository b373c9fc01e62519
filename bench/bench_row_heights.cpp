// Row heights of 200 rows, as a list measures them for its table: conversation rows (text,
// picture and time rows of DDChatCellModel, each text row's body measured once), answer-like
// rows (about 20 views, 67 constraints, multi-line Chinese text) and question detail's own answer
// rows (DDQBcell filled with answers mapped from the service's detail answer, their pictures
// cached) measured one after another on one template cell of the table, on a reload (texts shaped
// before) and for the first time, beside the answer-like rows added up by hand with Pango. Goals:
// under 10 ms for each 200; fresh answer-like texts within 1.1x of the rows by hand in the same run
// (rows_over_by_hand).
#include "AnswerRow.h"
#include "CachedPictures.h"
#include "SamplePages.h"

#include "app/Library/Category/UITableView+ZDAutoLayoutCell.h"
#include "app/questions/Detail/DDQBcell.h"
#include "app/questions/Model/DDChatCellModel.h"
#include "app/questions/Model/TLQBModel.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/Value.h"
#include "kit/graphics/PangoText.h"
#include "kit/graphics/TextSizeCache.h"
#include "kit/ui/Screen.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace kit;

constexpr int rowCount = 200;

std::vector<std::shared_ptr<DDChatCellModel>> conversationRows()
{
    std::vector<std::shared_ptr<DDChatCellModel>> rows;
    for (int i = 0; i < rowCount; ++i) {
        auto row = std::make_shared<DDChatCellModel>();
        row->isTimeType = i % 10 == 0;
        row->type = i % 10 == 5 ? DDChatCellModel::Picture : DDChatCellModel::Text;
        row->content = SamplePages::chatText(i);
        row->opposite = i % 2 == 1;
        rows.push_back(row);
    }
    return rows;
}

void conversationHeights(benchmark::State& state)
{
    auto rows = conversationRows();
    double total = 0;
    for (auto _ : state) {
        total = 0;
        for (auto& row : rows) {
            row->textHeight = 0; // measured afresh, as for rows just built
            total += row->rowHeight(375);
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["total height"] = total;
}
BENCHMARK(conversationHeights)->Unit(benchmark::kMillisecond);

// The answer row as a table cell; a row's model is its text and whether it has a picture.
class AnswerCell : public TableViewCell {
public:
    AnswerCell() : TableViewCell(TableViewCellStyle::Default, "Cell") {}
    std::unique_ptr<bench::AnswerRow> row;
};

struct AnswerModel {
    std::string text;
    bool picture;
    double cellHeight = 0;
};

// Every row's text its own, so that no row is measured by a neighbour's text.
std::vector<AnswerModel> answerModels()
{
    std::vector<AnswerModel> models;
    for (int i = 0; i < rowCount; ++i)
        models.push_back({std::to_string(i + 1) + "楼：" + SamplePages::chatText(i) + bench::sampleAnswer, i % 3 != 0});
    return models;
}

// A table of answer rows measured on its template cell, as a list does for its estimates.
struct AnswerList {
    std::shared_ptr<TableView> table = std::make_shared<TableView>(Rect{0, 0, 375, 667});
    std::vector<AnswerModel> models = answerModels();

    AnswerList()
    {
        table->registerClass(
            [] {
                auto cell = std::make_shared<AnswerCell>();
                cell->row = std::make_unique<bench::AnswerRow>(cell->contentView()->shared_from_this());
                return cell;
            },
            "Cell");
    }

    double measure()
    {
        double total = 0;
        for (auto& model : models) {
            model.cellHeight = UITableView::zd_cellHeightWithReuseIdentifier(*table, "Cell", [&](TableViewCell& cell) {
                auto& row = *static_cast<AnswerCell&>(cell).row;
                row.text->setText(model.text);
                row.imageTop->offset(model.picture ? 10 : 0);
            });
            total += model.cellHeight;
        }
        return total;
    }
};

// The rows measured again, as on a reload: their texts were shaped before.
void answerHeights(benchmark::State& state)
{
    TextSizeCache::shared().clear();
    AnswerList list;
    const double first = list.measure();
    // The template's answer for a row with a picture is the row's own height plus the hairline.
    bench::AnswerRow alone;
    alone.text->setText(list.models[1].text);
    if (std::abs(alone.height() + 1 / Screen::main().scale() - list.models[1].cellHeight) > 1e-6)
        state.SkipWithError("the template measured a row other than the row alone");
    for (auto _ : state)
        benchmark::DoNotOptimize(list.measure());
    state.counters["total height"] = first;
}
BENCHMARK(answerHeights)->Unit(benchmark::kMillisecond);

// The floor: the answer-like rows added up by hand, each text laid out once with Pango and the answer
// row's fixed parts added (avatar line, hairlines, picture, area line, tag line, button strip).
class RowsByHand {
public:
    RowsByHand() : layout_(pango_layout_new(pango::threadContext()))
    {
        pango_layout_set_wrap(layout_, PANGO_WRAP_WORD_CHAR);
    }
    ~RowsByHand() { g_object_unref(layout_); }
    RowsByHand(const RowsByHand&) = delete;
    RowsByHand& operator=(const RowsByHand&) = delete;

    double measure(const std::vector<AnswerModel>& models)
    {
        const double hairline = 1 / Screen::main().scale();
        double total = 0;
        for (const auto& model : models) {
            double height = 10 + 28 + 10 + 0.5 + 10 + textHeight(model.text, 15, 375 - 34);
            height += (model.picture ? 10 : 0) + 80;
            height += 10 + textHeight(area_, 14, 375 - 34 - 12 - 5);
            height += 10 + 16 + 10 + 0.5 + 40 + 8 + hairline;
            total += height;
        }
        return total;
    }

private:
    double textHeight(const std::string& text, double size, double width)
    {
        pango_layout_set_font_description(layout_, pango::fontDescription(Font::systemFont(size)).get());
        pango_layout_set_width(layout_, int(width * PANGO_SCALE));
        pango_layout_set_text(layout_, text.data(), int(text.size()));
        PangoRectangle logical;
        pango_layout_get_extents(layout_, nullptr, &logical);
        const double scale = Screen::main().scale();
        return std::ceil(double(logical.height) / PANGO_SCALE * scale - 1e-6) / scale;
    }

    PangoLayout* layout_;
    const std::string area_ = "山东省 潍坊市";
};

// The rows measured for the first time: no text shaped before. Each round also adds the same rows
// up by hand, so the ratio to that floor comes from one run on one machine.
void answerHeightsFreshTexts(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    AnswerList list;
    RowsByHand byHand;
    double total = 0, byHandTotal = 0;
    Clock::duration rows{}, floor{};
    for (auto _ : state) {
        state.PauseTiming();
        TextSizeCache::shared().clear();
        auto started = Clock::now();
        benchmark::DoNotOptimize(byHandTotal = byHand.measure(list.models));
        floor += Clock::now() - started;
        state.ResumeTiming();
        started = Clock::now();
        benchmark::DoNotOptimize(total = list.measure());
        rows += Clock::now() - started;
    }
    state.counters["total height"] = total;
    state.counters["by hand height"] = byHandTotal;
    state.counters["by_hand_ms"] =
        std::chrono::duration<double, std::milli>(floor).count() / double(state.iterations());
    state.counters["rows_over_by_hand"] = double(rows.count()) / double(floor.count());
}
BENCHMARK(answerHeightsFreshTexts)->Unit(benchmark::kMillisecond);

// Question detail's answers, measured as the screen measures a row: its template cell under "Cell"
// filled with the answer, the height kept in the answer.
struct DetailAnswerList {
    std::shared_ptr<TableView> table = std::make_shared<TableView>(Rect{0, 0, 375, 667});
    std::shared_ptr<TLQBModel> detail;

    DetailAnswerList()
    {
        // A day after the last answer, so that every answer's time reads the same on every run.
        RunLoop::main().useManualClock(double(SamplePages::detailAskedAt + 2 * 86400));
        detail = TLModel::modelOfClass<TLQBModel>(Value::parse(SamplePages::questionDetail(rowCount)));
        bench::cachePicturesOf(*detail);
        table->registerClass([] { return std::make_shared<DDQBcell>(TableViewCellStyle::Default, "Cell"); }, "Cell");
    }

    double measure()
    {
        double total = 0;
        for (const auto& reply : detail->replies) {
            reply->cellHeight = UITableView::zd_cellHeightWithReuseIdentifier(
                *table, "Cell", [&](TableViewCell& cell) { static_cast<DDQBcell&>(cell).setModel(reply); });
            total += reply->cellHeight;
        }
        return total;
    }
};

// The rows measured again, as on a reload: their texts were shaped before.
void detailAnswerHeights(benchmark::State& state)
{
    TextSizeCache::shared().clear();
    DetailAnswerList list;
    if (list.detail->replies.size() != rowCount)
        state.SkipWithError("the detail answer did not map into its answers");
    const double first = list.measure();
    for (auto _ : state) {
        // The rows' pictures come from the cache in a later turn of the loop: let them land, untimed.
        state.PauseTiming();
        RunLoop::main().runUntilIdle();
        state.ResumeTiming();
        benchmark::DoNotOptimize(list.measure());
    }
    state.counters["total height"] = first;
}
BENCHMARK(detailAnswerHeights)->Unit(benchmark::kMillisecond);

// The rows measured for the first time: no text shaped before.
void detailAnswerHeightsFreshTexts(benchmark::State& state)
{
    DetailAnswerList list;
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        RunLoop::main().runUntilIdle();
        TextSizeCache::shared().clear();
        state.ResumeTiming();
        benchmark::DoNotOptimize(total = list.measure());
    }
    state.counters["total height"] = total;
}
BENCHMARK(detailAnswerHeightsFreshTexts)->Unit(benchmark::kMillisecond);

// The floor alone.
void answerHeightsByHand(benchmark::State& state)
{
    const auto models = answerModels();
    RowsByHand byHand;
    double total = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(total = byHand.measure(models));
    state.counters["total height"] = total;
}
BENCHMARK(answerHeightsByHand)->Unit(benchmark::kMillisecond);

} // namespace
