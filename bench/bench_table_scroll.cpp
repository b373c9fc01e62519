// A table of 200 answer-like rows (about 20 views and 67 constraints each, a multi-line Chinese
// answer, heights measured once on a template row and kept in the records) scrolled by one screen
// height in ten steps, each step laid out and drawn as the screen's picture. Goal: every step
// under 8 ms. Counters: the mean and the slowest step (wall clock, and this thread's processor time,
// which leaves out what other programs took), the slowest layout alone, the slowest step of
// the first pass (which makes the cells), and the cells the table holds; the picture of an empty
// window of the same size is measured beside it, as the floor of every step. Each iteration is a
// pass down one screen and, untimed by the counters, back to the top.
#include "AnswerRow.h"
#include "Clocks.h"

#include "kit/foundation/RunLoop.h"
#include "kit/ui/Rendering.h"
#include "kit/ui/Screen.h"
#include "kit/ui/lists/TableView.h"
#include "kit/ui/Window.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace kit;
using bench::Clock;
using bench::millisecondsSince;
using bench::threadMilliseconds;

class AnswerCell : public TableViewCell {
public:
    AnswerCell() : row(contentView()->shared_from_this()) { setSelectionStyle(TableViewCellSelectionStyle::None); }
    bench::AnswerRow row;
};

struct Record {
    std::string name;
    std::string answer;
    double cellHeight = 0;
};

// The list as the app's list screens run it: the estimate measures a template row, the height reads the record.
std::string leadingCharacters(const std::string& text, int count);

struct AnswerList : TableViewDataSource, TableViewDelegate {
    std::vector<Record> records;
    std::shared_ptr<AnswerCell> templateCell = std::make_shared<AnswerCell>();

    AnswerList()
    {
        for (int i = 0; i < 200; ++i)
            records.push_back({"种植户" + std::to_string(i), leadingCharacters(bench::sampleAnswer, 20 + i % 5 * 20)});
    }
    static void fill(AnswerCell& cell, const Record& record)
    {
        cell.row.name->setText(record.name);
        cell.row.text->setText(record.answer);
    }
    int numberOfRowsInSection(TableView&, int) override { return int(records.size()); }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, const IndexPath& path) override
    {
        auto cell = std::static_pointer_cast<AnswerCell>(table.dequeueReusableCellWithIdentifier("Cell", path));
        fill(*cell, records[std::size_t(path.row)]);
        return cell;
    }
    double estimatedHeightForRowAtIndexPath(TableView&, const IndexPath& path) override
    {
        Record& record = records[std::size_t(path.row)];
        fill(*templateCell, record);
        record.cellHeight = templateCell->row.height();
        return record.cellHeight;
    }
    double heightForRowAtIndexPath(TableView&, const IndexPath& path) override
    {
        return records[std::size_t(path.row)].cellHeight;
    }
};

// Answers of different lengths: the first `count` characters (not bytes) of the sample.
std::string leadingCharacters(const std::string& text, int count)
{
    std::size_t end = 0;
    for (int taken = 0; end < text.size(); ++end) {
        const bool startsCharacter = (static_cast<unsigned char>(text[end]) & 0xC0) != 0x80;
        if (startsCharacter && taken++ == count)
            break;
    }
    return text.substr(0, end);
}

void BM_scrollOneScreenInTenSteps(benchmark::State& state)
{
    RunLoop::main().useManualClock(1'000'000);
    const Rect screen = Screen::main().bounds();
    auto window = std::make_shared<Window>(screen);
    window->makeKeyAndVisible();
    auto table = std::make_shared<TableView>(screen);
    table->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    auto list = std::make_shared<AnswerList>();
    table->registerClass([] { return std::make_shared<AnswerCell>(); }, "Cell");
    table->setDataSource(list);
    table->setDelegate(list);
    window->addSubview(table);
    table->reloadData();
    window->layoutIfNeeded();
    benchmark::DoNotOptimize(snapshot(*window));

    // One pass down and back makes the cells that a screen and a step need; it is timed on its own.
    const double step = screen.height() / 10;
    double slowestProcessor = 0;
    auto scroll = [&](double& slowest, double& slowestLayout, double& total) {
        for (int i = 1; i <= 10; ++i) {
            const auto start = Clock::now();
            const double processorStart = threadMilliseconds();
            table->setContentOffset({0, step * i});
            window->layoutIfNeeded();
            slowestLayout = std::max(slowestLayout, millisecondsSince(start));
            benchmark::DoNotOptimize(snapshot(*window));
            const double took = millisecondsSince(start);
            slowestProcessor = std::max(slowestProcessor, threadMilliseconds() - processorStart);
            slowest = std::max(slowest, took);
            total += took;
        }
        table->setContentOffset({0, 0});
        window->layoutIfNeeded();
    };
    double coldSlowest = 0, coldLayout = 0, coldTotal = 0;
    scroll(coldSlowest, coldLayout, coldTotal);

    double slowest = 0, slowestLayout = 0, total = 0;
    slowestProcessor = 0;
    int passes = 0;
    for (auto _ : state) {
        scroll(slowest, slowestLayout, total);
        ++passes;
    }
    state.counters["mean_step_ms"] = total / (10.0 * passes);
    state.counters["slowest_step_ms"] = slowest;
    state.counters["slowest_step_cpu_ms"] = slowestProcessor;
    state.counters["slowest_layout_ms"] = slowestLayout;
    state.counters["first_pass_slowest_step_ms"] = coldSlowest;
    state.counters["cells"] = double(table->subviews().size());
}
BENCHMARK(BM_scrollOneScreenInTenSteps)->Unit(benchmark::kMillisecond);

// The floor under every step: the picture of an empty window of the same size.
void BM_emptyScreenPicture(benchmark::State& state)
{
    auto window = std::make_shared<Window>(Screen::main().bounds());
    for (auto _ : state)
        benchmark::DoNotOptimize(snapshot(*window));
}
BENCHMARK(BM_emptyScreenPicture)->Unit(benchmark::kMillisecond);

} // namespace
