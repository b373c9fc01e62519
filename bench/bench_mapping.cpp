// The home feed's page: how much mapping adds to parsing the same bytes.
#include "SamplePages.h"
#include "app/questions/Model/DDHomeModel.h"
#include "kit/foundation/Value.h"

#include <benchmark/benchmark.h>

namespace {

// Parsing alone, the baseline for the mapping benchmarks; bytes processed let the report show
// throughput.
void BM_parseLatestPage(benchmark::State& state)
{
    const std::string body = SamplePages::latestQuestionPage(20);
    for (auto _ : state)
        benchmark::DoNotOptimize(kit::Value::parse(body));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_parseLatestPage);

void BM_parseAndMapLatestPage(benchmark::State& state)
{
    const std::string body = SamplePages::latestQuestionPage(20);
    for (auto _ : state) {
        auto home = TLModel::modelOfClass<DDHomeModel>(kit::Value::parse(body));
        // The sample built with 20 questions must map into 22 list entries; any other count marks
        // the run skipped.
        if (!home || home->list.size() != 22)
            state.SkipWithError("the sample page did not map");
        benchmark::DoNotOptimize(home);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_parseAndMapLatestPage);

// Mapping alone, with the parse done once before the loop.
void BM_mapParsedLatestPage(benchmark::State& state)
{
    const kit::Value parsed = kit::Value::parse(SamplePages::latestQuestionPage(20));
    for (auto _ : state)
        benchmark::DoNotOptimize(TLModel::modelOfClass<DDHomeModel>(parsed));
}
BENCHMARK(BM_mapParsedLatestPage);

// A full round trip: archive the model, dump it to text, parse that text and unarchive it.
void BM_archiveAndRestoreLatestPage(benchmark::State& state)
{
    auto home = TLModel::modelOfClass<DDHomeModel>(kit::Value::parse(SamplePages::latestQuestionPage(20)));
    for (auto _ : state)
        benchmark::DoNotOptimize(TLModel::unarchive<DDHomeModel>(kit::Value::parse(home->archive().dump())));
}
BENCHMARK(BM_archiveAndRestoreLatestPage);

} // namespace
