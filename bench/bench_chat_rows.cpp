// A conversation of 200 messages as the conversation screen gets it: the answer of "/question/chatn"
// mapped into a DDChatModel (the rows are built during the mapping: time rows, sides, one row per
// text and per picture), then every row's height, as the table asks for them. Each text row's body
// is measured once and kept in the row. Goal: under 10 ms for the 200 messages.
#include "SamplePages.h"

#include "app/Library/Model/TLModel.h"
#include "app/questions/Model/DDChatCellModel.h"
#include "app/questions/Model/DDChatModel.h"
#include "kit/foundation/Value.h"

#include <benchmark/benchmark.h>

#include <iterator>
#include <string>

namespace {

constexpr int messageCount = 200;

// Asker and answerer take turns; every seventh message carries a picture, and every tenth comes
// more than ten minutes after the one before, so a time row stands before it.
kit::Value conversationAnswer()
{
    kit::Value list = kit::Value::array();
    long sendtime = 1'700'000'000;
    for (int i = 0; i < messageCount; ++i) {
        std::string text = SamplePages::chatText(i);
        sendtime += i % 10 == 0 ? 900 : 30;
        kit::Value message{{"id", i}, {"isreply", i % 2}, {"uid", i % 2 ? 2 : 1}, {"content", text},
            {"sendtime", std::to_string(sendtime)}};
        if (i % 7 == 3) {
            message["picThumbs"] = kit::Value::array({"http://img.example/t" + std::to_string(i) + ".jpg"});
            message["picUrls"] = kit::Value::array({"http://img.example/f" + std::to_string(i) + ".jpg"});
        }
        list.push_back(std::move(message));
    }
    return kit::Value{{"asker", {{"id", 1}, {"name", "问者"}, {"portraitThumb", "http://img.example/a1.jpg"}}},
        {"replier", {{"id", 2}, {"name", "专家"}, {"portraitThumb", "http://img.example/a2.jpg"}}}, {"list", list}};
}

void conversationMappedBuiltAndMeasured(benchmark::State& state)
{
    const kit::Value answer = conversationAnswer();
    std::size_t rows = 0;
    for (auto _ : state) {
        auto model = TLModel::modelOfClass<DDChatModel>(answer);
        double total = 0;
        for (const auto& row : model->tableData)
            total += row->rowHeight(375);
        rows = model->tableData.size();
        benchmark::DoNotOptimize(total);
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(conversationMappedBuiltAndMeasured)->Unit(benchmark::kMillisecond);

} // namespace
