// Rows are measured in bulk while a list loads; every picked photo is fitted and encoded before upload.
#include "app/Library/Category/NSString+Highlight.h"
#include "app/Library/Category/NSString+Measure.h"
#include "app/Library/Category/UIFont+customFontOfSize.h"
#include "kit/graphics/Image.h"

#include <benchmark/benchmark.h>

namespace {

const char* answer = "玉米叶子发黄可能是缺氮，也可能是根部受损。建议先看看新叶还是老叶发黄，"
                     "老叶先黄多半缺氮，可以追施尿素每亩10公斤左右，浇水后注意排涝。";

void BM_heightOfAnAnswer(benchmark::State& state)
{
    const kit::Font font = UIFont::customFontOfSize(15);
    for (auto _ : state)
        benchmark::DoNotOptimize(NSString::heightWithMaxWidth(answer, 345, font));
}
BENCHMARK(BM_heightOfAnAnswer);

void BM_highlightASearchResult(benchmark::State& state)
{
    const kit::Font font = UIFont::customFontOfSize(15);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            NSString::dd_parsedTagStrWithFont("<qem>玉米</qem>叶子发黄怎么办？<qem>玉米</qem>大斑病", font));
}
BENCHMARK(BM_highlightASearchResult);

kit::Image photo(int w, int h)
{
    kit::Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, {std::uint8_t(x), std::uint8_t(y), std::uint8_t(x ^ y), 255});
    return image;
}

void BM_fitCameraPhotoTo960(benchmark::State& state)
{
    const kit::Image image = photo(3264, 2448);
    for (auto _ : state)
        benchmark::DoNotOptimize(image.resized({960, 720}));
}
BENCHMARK(BM_fitCameraPhotoTo960)->Unit(benchmark::kMillisecond);

void BM_encodeJPEGForUpload(benchmark::State& state)
{
    const kit::Image image = photo(960, 720);
    for (auto _ : state)
        benchmark::DoNotOptimize(image.encodeJPEG(1.0));
}
BENCHMARK(BM_encodeJPEGForUpload)->Unit(benchmark::kMillisecond);

} // namespace
