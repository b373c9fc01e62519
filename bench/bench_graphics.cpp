// Rows are measured in bulk while a list loads; every picked photo is fitted and encoded before upload.
#include "app/Library/Category/NSString+Highlight.h"
#include "app/Library/Category/NSString+Measure.h"
#include "app/Library/Category/UIImage+Compression.h"
#include "app/Library/Category/UIFont+customFontOfSize.h"
#include "kit/graphics/Canvas.h"
#include "kit/graphics/Image.h"

#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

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

kit::Image photo(int w, int h, double scale = 1, kit::ImageOrientation orientation = kit::ImageOrientation::Up)
{
    kit::Image image(w, h, scale, orientation);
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

// Smooth light and shade with some grain, so the JPEG weighs what a camera's does.
kit::Image cameraScene(int w, int h)
{
    kit::Image image(w, h);
    std::uint8_t* p = image.data();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x, p += 4) {
            const double shade = 0.5 + 0.5 * std::sin(x * 0.004) * std::cos(y * 0.006);
            const int grain = int((x * 7919 + y * 104729) % 23) - 11;
            p[0] = std::uint8_t(std::clamp(int(200 * shade) + grain, 0, 255));
            p[1] = std::uint8_t(std::clamp(int(160 * shade + 40 * (y % 256) / 255.0) + grain, 0, 255));
            p[2] = std::uint8_t(std::clamp(int(90 + 80 * shade) - grain, 0, 255));
            p[3] = 255;
        }
    return image;
}

// As a phone camera writes it: 4000 x 3000, colour at half resolution (4:2:0), quality 92.
std::vector<std::uint8_t> compressedScene(int sampling, int flags)
{
    const kit::Image scene = cameraScene(4000, 3000);
    tjhandle handle = tjInitCompress();
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    tjCompress2(handle, scene.rgba().data(), 4000, 0, 3000, TJPF_RGBA, &bytes, &size, sampling, 92, flags);
    std::vector<std::uint8_t> out(bytes, bytes + size);
    tjFree(bytes);
    tjDestroy(handle);
    return out;
}

const std::vector<std::uint8_t>& twelveMegapixelJPEG()
{
    static const std::vector<std::uint8_t> jpeg = compressedScene(TJSAMP_420, 0);
    return jpeg;
}

// TurboJPEG's own scaled decode of the photo to the nearest size at or above 960 x 720: the floor of a fit.
void scaledDecode(tjhandle handle, std::vector<std::uint8_t>& rgba)
{
    const auto& jpeg = twelveMegapixelJPEG();
    int count = 0;
    const tjscalingfactor* factors = tjGetScalingFactors(&count);
    tjscalingfactor best{1, 1};
    for (int i = 0; i < count; ++i) {
        const tjscalingfactor f = factors[i];
        if (TJSCALED(4000, f) >= 960 && TJSCALED(3000, f) >= 720 && TJSCALED(4000, f) < TJSCALED(4000, best))
            best = f;
    }
    const int w = TJSCALED(4000, best), h = TJSCALED(3000, best);
    rgba.resize(std::size_t(w) * std::size_t(h) * 4);
    tjDecompress2(handle, jpeg.data(), jpeg.size(), rgba.data(), w, 0, h, TJPF_RGBA, 0);
}

// A camera photo as the picker reads it (decoded when used), fitted for the form and the upload,
// beside TurboJPEG's scaled decode of the same file in the same rounds (fit_over_scaled_decode).
void BM_fitTwelveMegapixelJPEGTo960(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    twelveMegapixelJPEG(); // made once, before the timing
    tjhandle handle = tjInitDecompress();
    std::vector<std::uint8_t> rgba;
    Clock::duration fits{}, decodes{};
    for (auto _ : state) {
        state.PauseTiming();
        auto started = Clock::now();
        scaledDecode(handle, rgba);
        benchmark::DoNotOptimize(rgba.data());
        decodes += Clock::now() - started;
        state.ResumeTiming();
        started = Clock::now();
        auto picture = kit::Image::decodeWhenUsed(twelveMegapixelJPEG());
        benchmark::DoNotOptimize(UIImage::dd_defaultCompressedImage(*picture));
        fits += Clock::now() - started;
    }
    tjDestroy(handle);
    state.counters["scaled_decode_ms"] =
        std::chrono::duration<double, std::milli>(decodes).count() / double(state.iterations());
    state.counters["fit_over_scaled_decode"] = double(fits.count()) / double(decodes.count());
}
BENCHMARK(BM_fitTwelveMegapixelJPEGTo960)->Unit(benchmark::kMillisecond);

// The floor alone.
void BM_scaledDecodeTwelveMegapixelJPEG(benchmark::State& state)
{
    twelveMegapixelJPEG();
    tjhandle handle = tjInitDecompress();
    std::vector<std::uint8_t> rgba;
    for (auto _ : state) {
        scaledDecode(handle, rgba);
        benchmark::DoNotOptimize(rgba.data());
    }
    tjDestroy(handle);
}
BENCHMARK(BM_scaledDecodeTwelveMegapixelJPEG)->Unit(benchmark::kMillisecond);

// The photo as image editors save it at high quality (progressive, colour not subsampled), decoded
// for a viewer's page: at least a megapixel, so at three eighths and averaged down.
void BM_decodeProgressiveTwelveMegapixelJPEGForTheViewer(benchmark::State& state)
{
    static const std::vector<std::uint8_t> jpeg = compressedScene(TJSAMP_444, TJFLAG_PROGRESSIVE);
    for (auto _ : state)
        benchmark::DoNotOptimize(kit::Image::decode(jpeg, 1 << 20));
}
BENCHMARK(BM_decodeProgressiveTwelveMegapixelJPEGForTheViewer)->Unit(benchmark::kMillisecond);

// The same as phones save it (colour at a quarter): the colour's blocks are read at six eighths.
void BM_decodeProgressiveSubsampledTwelveMegapixelJPEGForTheViewer(benchmark::State& state)
{
    static const std::vector<std::uint8_t> jpeg = compressedScene(TJSAMP_420, TJFLAG_PROGRESSIVE);
    for (auto _ : state)
        benchmark::DoNotOptimize(kit::Image::decode(jpeg, 1 << 20));
}
BENCHMARK(BM_decodeProgressiveSubsampledTwelveMegapixelJPEGForTheViewer)->Unit(benchmark::kMillisecond);

// The same photo decoded in full first: the road of pictures that no longer have their bytes.
void BM_fitTwelveMegapixelDecodedTo960(benchmark::State& state)
{
    twelveMegapixelJPEG();
    for (auto _ : state) {
        auto picture = kit::Image::decode(twelveMegapixelJPEG());
        benchmark::DoNotOptimize(UIImage::dd_defaultCompressedImage(*picture));
    }
}
BENCHMARK(BM_fitTwelveMegapixelDecodedTo960)->Unit(benchmark::kMillisecond);

// A viewer's page on the iPhone 6 Plus, drawn on its screen as each frame is: a phone photo whose
// pixels are stored turned (argument 1) is as common as an upright one.
void BM_drawScreenSizedPicture(benchmark::State& state)
{
    const bool turned = state.range(0) == 1;
    const kit::Image page = photo(turned ? 2208 : 1242, turned ? 1242 : 2208, 3,
        turned ? kit::ImageOrientation::Right : kit::ImageOrientation::Up);
    kit::Canvas screen({414, 736}, 3);
    for (auto _ : state)
        screen.drawImage(page, {0, 0, 414, 736});
}
BENCHMARK(BM_drawScreenSizedPicture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_encodeJPEGForUpload(benchmark::State& state)
{
    const kit::Image image = photo(960, 720);
    for (auto _ : state)
        benchmark::DoNotOptimize(image.encodeJPEG(1.0));
}
BENCHMARK(BM_encodeJPEGForUpload)->Unit(benchmark::kMillisecond);

} // namespace
