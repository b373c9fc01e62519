#include "kit/graphics/Image.h"
#include "tests/support/ExifJpeg.h"
#include "tests/support/HostileJpegs.h"
#include "tests/support/HostilePictures.h"

#include <gtest/gtest.h>
#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>

using tillora::test::findSegment;
using tillora::test::withExifOrientation;

namespace {

const kit::Pixel red{255, 0, 0, 255}, blue{0, 0, 255, 255}, white{255, 255, 255, 255}, black{0, 0, 0, 255};

kit::Image paint(int w, int h, const std::function<kit::Pixel(int, int)>& at)
{
    kit::Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, at(x, y));
    return image;
}

// Within JPEG's loss: each channel no further off than tolerance.
::testing::AssertionResult near(kit::Pixel got, kit::Pixel want, int tolerance = 8)
{
    for (auto [a, b] :
        {std::pair{got.red, want.red}, {got.green, want.green}, {got.blue, want.blue}, {got.alpha, want.alpha}})
        if (std::abs(int(a) - int(b)) > tolerance)
            return ::testing::AssertionFailure() << "got (" << int(got.red) << "," << int(got.green) << ","
                                                 << int(got.blue) << "," << int(got.alpha) << ")";
    return ::testing::AssertionSuccess();
}

// Stored 3 x 2 with A at the top left, B at the top right, everything else black.
const kit::Pixel A{10, 20, 30, 255}, B{200, 100, 50, 255};
kit::Image marked(kit::ImageOrientation orientation)
{
    kit::Image image(3, 2, 2, orientation);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            image.setPixel(x, y, black);
    image.setPixel(0, 0, A);
    image.setPixel(2, 0, B);
    return image;
}

} // namespace

TEST(Image, RedrawsEachExifOrientationUpright)
{
    struct Case {
        int exif;
        kit::ImageOrientation orientation;
        int width, height; // upright, in pixels
        int ax, ay, bx, by;
    };
    using O = kit::ImageOrientation;
    const Case cases[] = {
        {1, O::Up, 3, 2, 0, 0, 2, 0},
        {2, O::UpMirrored, 3, 2, 2, 0, 0, 0},
        {3, O::Down, 3, 2, 2, 1, 0, 1},
        {4, O::DownMirrored, 3, 2, 0, 1, 2, 1},
        {5, O::LeftMirrored, 2, 3, 0, 0, 0, 2},
        {6, O::Right, 2, 3, 1, 0, 1, 2},
        {7, O::RightMirrored, 2, 3, 1, 2, 1, 0},
        {8, O::Left, 2, 3, 0, 2, 0, 0},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(kit::orientationFromExif(c.exif), c.orientation) << c.exif;
        kit::Image stored = marked(c.orientation);
        EXPECT_EQ(stored.size(), (kit::Size{c.width / 2.0, c.height / 2.0})) << c.exif << ": points at scale 2";
        kit::Image upright = stored.redrawnUpright();
        EXPECT_EQ(upright.orientation(), O::Up);
        EXPECT_EQ(upright.scale(), 2);
        ASSERT_EQ(upright.pixelWidth(), c.width) << c.exif;
        ASSERT_EQ(upright.pixelHeight(), c.height) << c.exif;
        EXPECT_EQ(upright.size(), stored.size()) << c.exif;
        EXPECT_EQ(upright.pixel(c.ax, c.ay), A) << c.exif;
        EXPECT_EQ(upright.pixel(c.bx, c.by), B) << c.exif;
    }
    EXPECT_EQ(kit::orientationFromExif(0), O::Up);
    EXPECT_EQ(kit::orientationFromExif(9), O::Up);
}

TEST(Image, PNGKeepsEveryPixelAndAlpha)
{
    kit::Image image = paint(5, 3, [](int x, int y) {
        return kit::Pixel{std::uint8_t(x * 50), std::uint8_t(y * 100), 77, std::uint8_t(x == 0 ? 0 : 60 * x + y)};
    });
    for (const auto effort : {kit::Image::PNGEffort::Smallest, kit::Image::PNGEffort::Fastest}) {
        const auto decoded = kit::Image::decode(image.encodePNG(effort));
        ASSERT_TRUE(decoded) << int(effort);
        EXPECT_EQ(decoded->pixelWidth(), 5) << int(effort);
        EXPECT_EQ(decoded->pixelHeight(), 3) << int(effort);
        EXPECT_EQ(decoded->rgba(), image.rgba()) << int(effort);
    }
}

TEST(Image, JPEGRoundTripKeepsColoursAtFullQuality)
{
    const kit::Pixel colours[] = {red, blue, white, {149, 207, 88, 255}};
    kit::Image image = paint(32, 16, [&](int x, int y) { return colours[(x / 8 + y / 8) % 4]; });
    auto bytes = image.encodeJPEG(1.0);
    auto decoded = kit::Image::decode(bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->orientation(), kit::ImageOrientation::Up);
    ASSERT_EQ(decoded->pixelWidth(), 32);
    ASSERT_EQ(decoded->pixelHeight(), 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_TRUE(near(decoded->pixel(x, y), image.pixel(x, y))) << x << "," << y;

    // Quality 1.0 is JPEG quality 100, whose quantization tables are all ones.
    std::size_t dqt = findSegment(bytes, 0xDB);
    ASSERT_NE(dqt, 0u);
    std::size_t end = dqt + 2 + ((std::size_t(bytes[dqt + 2]) << 8) | bytes[dqt + 3]);
    for (std::size_t i = dqt + 4; i < end; i += 65) {
        ASSERT_EQ(bytes[i] >> 4, 0) << "8-bit table";
        for (std::size_t k = 1; k <= 64; ++k)
            ASSERT_EQ(bytes[i + k], 1) << k;
    }
    EXPECT_LT(image.encodeJPEG(0.3).size(), bytes.size());
}

TEST(Image, ExifOrientationTurnsThePicture)
{
    // Stored landscape 32 x 16 with a red square at the top left; the camera says "rotate right".
    kit::Image stored = paint(32, 16, [](int x, int y) { return x < 8 && y < 8 ? red : white; });
    auto decoded = kit::Image::decode(withExifOrientation(stored.encodeJPEG(1.0), 6));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->orientation(), kit::ImageOrientation::Right);
    EXPECT_EQ(decoded->pixelWidth(), 32);
    EXPECT_EQ(decoded->size(), (kit::Size{16, 32}));

    kit::Image upright = decoded->redrawnUpright();
    ASSERT_EQ(upright.pixelWidth(), 16);
    ASSERT_EQ(upright.pixelHeight(), 32);
    EXPECT_TRUE(near(upright.pixel(12, 4), red)) << "the square moved to the top right";
    EXPECT_TRUE(near(upright.pixel(4, 4), white));

    // Encoding writes the picture as shown, so a reader that ignores EXIF sees it upright too.
    auto again = kit::Image::decode(decoded->encodeJPEG(1.0));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->orientation(), kit::ImageOrientation::Up);
    EXPECT_EQ(again->pixelWidth(), 16);
    EXPECT_TRUE(near(again->pixel(12, 4), red));
}

TEST(Image, RefusesDamagedOrHostileData)
{
    kit::Image small = paint(16, 16, [](int, int) { return blue; });
    auto cutPNG = small.encodePNG();
    cutPNG.resize(cutPNG.size() / 2);
    // A JPEG whose header claims 60000 x 60000 pixels is refused before anything is allocated.
    auto hugeJPEG = tillora::test::withDeclaredSize(small.encodeJPEG(1.0), 60000, 60000);
    const std::pair<const char*, std::vector<std::uint8_t>> refused[] = {
        {"nothing", {}},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"a cut-off PNG", cutPNG},
        {"a huge JPEG", hugeJPEG},
    };
    for (const auto& [what, bytes] : refused) {
        EXPECT_FALSE(kit::Image::decode(bytes)) << what;
        EXPECT_FALSE(kit::Image::decodeWhenUsed(bytes)) << what << ", decoded when used";
        EXPECT_FALSE(kit::Image::decode(bytes, 1 << 20)) << what << ", within a budget";
    }

    EXPECT_TRUE(kit::Image().encodeJPEG(1).empty());
    EXPECT_TRUE(kit::Image().encodePNG().empty());
}

TEST(Image, DecodedWhenUsedShowsWhatDecodingAtOnceShows)
{
    const kit::Image stored = paint(40, 24, [](int x, int y) {
        return kit::Pixel{std::uint8_t(x * 6), std::uint8_t(y * 10), 90, 255};
    });
    const std::pair<const char*, std::vector<std::uint8_t>> files[] = {
        {"jpeg", withExifOrientation(stored.encodeJPEG(0.9), 8)},
        {"png", stored.encodePNG()},
    };
    for (const auto& [what, bytes] : files) {
        auto now = kit::Image::decode(bytes);
        auto later = kit::Image::decodeWhenUsed(bytes);
        ASSERT_TRUE(now && later) << what;
        EXPECT_EQ(later->size(), now->size()) << what;
        EXPECT_EQ(later->orientation(), now->orientation()) << what;
        EXPECT_EQ(later->pixel(39, 23), now->pixel(39, 23)) << what;
        EXPECT_EQ(later->rgba(), now->rgba()) << what;
        EXPECT_EQ(later->redrawnUpright().rgba(), now->redrawnUpright().rgba()) << what;
        EXPECT_EQ(later->encodePNG(), now->encodePNG()) << what;
    }
}

TEST(Image, ChangingACopyOfAPictureDecodedWhenUsedLeavesTheOthersAlone)
{
    const kit::Image stored = paint(32, 16, [](int, int) { return blue; });
    const auto original = kit::Image::decodeWhenUsed(stored.encodeJPEG(1.0));
    ASSERT_TRUE(original);
    kit::Image changed = *original;
    changed.setPixel(0, 0, red);
    EXPECT_TRUE(near(changed.pixel(0, 0), red));
    EXPECT_TRUE(near(changed.pixel(1, 0), blue));
    EXPECT_TRUE(near(original->pixel(0, 0), blue));
    // Its bytes no longer show the changed picture, so no reduced decoding comes from them.
    EXPECT_FALSE(changed.decodedAtLeast({8, 4}));
    EXPECT_TRUE(original->decodedAtLeast({8, 4}));
}

TEST(Image, DecodedAtLeastPicksTheSmallestScaleThatStillCovers)
{
    struct Case {
        int exif;
        kit::Size need; // upright pixels
        int width, height; // stored pixels of the answer, 0: none
    };
    const Case cases[] = {
        {1, {80, 60}, 80, 60}, // a quarter exactly
        {1, {81, 60}, 120, 90}, // one more pixel: three eighths
        {1, {10, 10}, 40, 30}, // an eighth at the least
        {1, {300, 200}, 0, 0}, // nothing below full size covers it
        {1, {320, 240}, 0, 0},
        {6, {60, 80}, 80, 60}, // shown on its side: the need turns with it
        {6, {80, 60}, 120, 90},
    };
    const kit::Image stored = paint(320, 240, [](int x, int y) {
        return kit::Pixel{std::uint8_t(x), std::uint8_t(y), 40, 255};
    });
    for (const auto& c : cases) {
        auto picture = kit::Image::decodeWhenUsed(withExifOrientation(stored.encodeJPEG(0.9), c.exif));
        ASSERT_TRUE(picture);
        auto smaller = picture->decodedAtLeast(c.need);
        const std::string label =
            std::to_string(c.exif) + ": " + std::to_string(c.need.width) + "x" + std::to_string(c.need.height);
        if (c.width == 0) {
            EXPECT_FALSE(smaller) << label;
            continue;
        }
        ASSERT_TRUE(smaller) << label;
        EXPECT_EQ(smaller->pixelWidth(), c.width) << label;
        EXPECT_EQ(smaller->pixelHeight(), c.height) << label;
        EXPECT_EQ(smaller->orientation(), picture->orientation()) << label;
        EXPECT_EQ(smaller->size(), picture->size()) << label;
        // The middle of the reduced picture shows the middle of the original.
        EXPECT_TRUE(near(smaller->pixel(c.width / 2, c.height / 2), stored.pixel(160, 120), 6)) << label;
    }
    // Pictures decoded at once have no bytes left to decode again.
    EXPECT_FALSE(kit::Image::decode(stored.encodeJPEG(0.9))->decodedAtLeast({80, 60}));
    EXPECT_FALSE(kit::Image(320, 240).decodedAtLeast({80, 60}));
}

TEST(Image, DecodesWithinAPixelBudgetWithoutHoldingThePictureWhole)
{
    using tillora::test::quartersPNG;
    const std::array<kit::Pixel, 4> quarters{red, blue, white, black};
    const kit::Image ordinary = paint(960, 720, [](int x, int y) {
        return kit::Pixel{std::uint8_t(x), std::uint8_t(y), std::uint8_t(x + y), 255};
    });
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::int64_t budget;
        kit::Size declared;
        int width, height; // pixels of the answer
        bool quartered; // shows the four quarters
    };
    // An iPhone 6 Plus screen's pixels.
    constexpr std::int64_t plusScreen = 1242 * 2208;
    const auto interlaced = quartersPNG(8000, 8000, quarters, true);
    const auto extreme = quartersPNG(1000000, 64, quarters);
    const Case cases[] = {
        // Each a few hundred kilobytes that claims 256 MB decoded.
        {"a 5000 x 5000 PNG", quartersPNG(5000, 5000, quarters), 1000 * 1000, {5000, 5000}, 1000, 1000, true},
        {"an 8000 x 8000 JPEG header", tillora::test::withDeclaredSize(ordinary.encodeJPEG(0.9), 8000, 8000),
            1000 * 1000, {8000, 8000}, 1000, 1000, false},
        // Only the passes that hold enough of it are read.
        {"an interlaced 8000 x 8000 PNG", interlaced, 1000 * 1000, {8000, 8000}, 1000, 1000, true},
        {"an interlaced 8000 x 8000 PNG on a large screen", interlaced, plusScreen, {8000, 8000}, 1656, 1656, true},
        // The shape stays, down to a single row.
        {"a wide PNG", quartersPNG(6000, 500, quarters), 30000, {6000, 500}, 600, 50, true},
        {"a PNG one row high", quartersPNG(6000, 2, quarters), 3000, {6000, 2}, 3000, 1, false},
        {"a long screenshot", quartersPNG(1080, 20000, quarters), 1350000, {1080, 20000}, 270, 5000, true},
        {"a panorama", quartersPNG(12000, 2000, quarters), 1 << 20, {12000, 2000}, 2508, 418, true},
        // Within the budget a picture is the one decode gives.
        {"an ordinary PNG", ordinary.encodePNG(), 1000 * 1000, {960, 720}, 960, 720, false},
        {"an ordinary JPEG", ordinary.encodeJPEG(0.9), 1000 * 1000, {960, 720}, 960, 720, false},
        {"an interlaced PNG within", quartersPNG(80, 60, quarters, true), 80 * 60, {80, 60}, 80, 60, true},
        {"an interlaced PNG just beyond", quartersPNG(80, 60, quarters, true), 80 * 60 - 1, {80, 60}, 79, 59, true},
        // Beyond the hard limit nothing is read, interlaced or not.
        {"an interlaced PNG past the limit",
            tillora::test::withDeclaredPNGSize(quartersPNG(80, 60, quarters, true), 8193, 8192), 1 << 20, {}, 0, 0,
            false},
        {"a PNG header past PNG's own bound, 2^32 - 1 a side",
            tillora::test::withDeclaredPNGSize(quartersPNG(80, 60, quarters), 0xFFFFFFFF, 0xFFFFFFFF), 1 << 20, {}, 0,
            0, false},
        // Shapes no view shows: longer than a drawing surface, or thinner than a pixel, within the budget.
        {"a 1,000,000 x 64 PNG", extreme, 1 << 20, {}, 0, 0, false},
        {"a 1,000,000 x 64 PNG on a large screen", extreme, plusScreen, {}, 0, 0, false},
        {"a 60,000 x 3 JPEG header", tillora::test::withDeclaredSize(ordinary.encodeJPEG(0.9), 60000, 3), 1 << 20, {},
            0, 0, false},
        {"a 40,000 x 100 PNG whole", quartersPNG(40000, 100, quarters), kit::Image::maxPixels, {}, 0, 0, false},
        {"a PNG brought below a row", quartersPNG(60000, 2, quarters), 100, {}, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<kit::Image> image = kit::Image::decode(c.bytes, c.budget);
        if (c.width == 0) {
            EXPECT_FALSE(image);
            continue;
        }
        EXPECT_TRUE(image);
        if (!image)
            continue;
        EXPECT_EQ(image->pixelWidth(), c.width);
        EXPECT_EQ(image->pixelHeight(), c.height);
        if (c.width == c.declared.width) {
            EXPECT_EQ(image->rgba(), kit::Image::decode(c.bytes)->rgba());
        }
        // Its size in points is the original's, so it lays out as the original would.
        EXPECT_NEAR(image->size().width, c.declared.width, 1 / image->scale());
        EXPECT_NEAR(image->size().height, c.declared.height, 1 / image->scale());
        if (!c.quartered)
            continue;
        const int w = c.width, h = c.height;
        EXPECT_EQ(image->pixel(0, 0), red);
        EXPECT_EQ(image->pixel(w / 2 - 1, h / 2 - 1), red);
        EXPECT_EQ(image->pixel(w / 2, 0), blue);
        EXPECT_EQ(image->pixel(0, h - 1), white);
        EXPECT_EQ(image->pixel(w - 1, h - 1), black);
    }
}

// Brought down by a whole factor, each pixel is the mean of the block it covers, rounded to the
// nearest as whole numbers would round it (colour weighted by alpha), however the sums fall.
TEST(Image, APictureBroughtDownByAWholeFactorShowsEachBlocksRoundedMean)
{
    std::uint32_t seed = 7;
    const auto next = [&seed] { return std::uint8_t((seed = seed * 1664525 + 1013904223) >> 24); };
    const auto noise = [&](int w, int h) {
        return paint(w, h, [&](int, int) { return kit::Pixel{next(), next(), next(), 255}; });
    };
    const kit::Image opaque = noise(300, 210), photo = noise(320, 224);
    // Some blocks wholly transparent, some nearly, the rest anything.
    const auto alphaAt = [&](int x) { return x < 20 ? std::uint8_t(0) : x < 60 ? std::uint8_t(next() & 1) : next(); };
    const kit::Image seeThrough = paint(200, 140, [&](int x, int) {
        return kit::Pixel{next(), next(), next(), alphaAt(x)};
    });
    const std::vector<std::uint8_t> jpeg = photo.encodeJPEG(0.9);
    // A JPEG is decoded at its codec's eighth (40 x 28) and averaged two to one.
    const auto jpegAtAnEighth = kit::Image::decodeWhenUsed(jpeg)->decodedAtLeast({20, 14});
    ASSERT_TRUE(jpegAtAnEighth);
    ASSERT_EQ(jpegAtAnEighth->pixelWidth(), 40);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const kit::Image& source; // the pixels that are averaged
        int factor;
    };
    const Case cases[] = {
        {"an opaque PNG, by three", opaque.encodePNG(), opaque, 3},
        {"a PNG with alpha, by two", seeThrough.encodePNG(), seeThrough, 2},
        {"a JPEG, by two after its codec's eighth", jpeg, *jpegAtAnEighth, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int width = c.source.pixelWidth() / c.factor, height = c.source.pixelHeight() / c.factor;
        const auto shown = kit::Image::decode(c.bytes, std::int64_t(width) * height);
        ASSERT_TRUE(shown);
        ASSERT_EQ(shown->pixelWidth(), width);
        ASSERT_EQ(shown->pixelHeight(), height);
        const unsigned n = unsigned(c.factor * c.factor);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                unsigned alpha = 0, weighted[3] = {0, 0, 0};
                for (int dy = 0; dy < c.factor; ++dy) {
                    for (int dx = 0; dx < c.factor; ++dx) {
                        const kit::Pixel p = c.source.pixel(x * c.factor + dx, y * c.factor + dy);
                        alpha += p.alpha;
                        weighted[0] += unsigned(p.red) * p.alpha;
                        weighted[1] += unsigned(p.green) * p.alpha;
                        weighted[2] += unsigned(p.blue) * p.alpha;
                    }
                }
                const auto mean = [alpha](unsigned sum) { return std::uint8_t(alpha ? (sum + alpha / 2) / alpha : 0); };
                const kit::Pixel want{
                    mean(weighted[0]), mean(weighted[1]), mean(weighted[2]), std::uint8_t((alpha + n / 2) / n)};
                ASSERT_EQ(shown->pixel(x, y), want) << "at " << x << "," << y;
            }
        }
    }
}

// A JPEG beyond its budget is decoded at a codec scale a little larger and its pixels averaged down:
// each pixel shows the colour of the place it stands for, opaque, a flat colour as it is.
TEST(Image, AJPEGBroughtDownToItsBudgetShowsTheAverageOfWhatEachPixelCovers)
{
    constexpr int width = 960, height = 720;
    const kit::Pixel flat{200, 120, 40, 255};
    const kit::Image stored = paint(width, height, [&](int x, int y) {
        return x < width / 2 ? kit::Pixel{std::uint8_t(x / 2), std::uint8_t(y / 3), 90, 255} : flat;
    });
    const std::vector<std::uint8_t> bytes = stored.encodeJPEG(1.0);
    const auto whole = kit::Image::decode(bytes);
    ASSERT_TRUE(whole);
    struct Case {
        const char* what;
        int shownWidth, shownHeight;
    };
    const Case cases[] = {
        {"from full size", 900, 675},
        {"from six eighths", 700, 525},
        {"from five eighths", 500, 375},
        {"from three eighths", 300, 225},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto shown = kit::Image::decode(bytes, std::int64_t(c.shownWidth) * c.shownHeight);
        ASSERT_TRUE(shown);
        ASSERT_EQ(shown->pixelWidth(), c.shownWidth);
        ASSERT_EQ(shown->pixelHeight(), c.shownHeight);
        for (int y = 0; y < c.shownHeight; y += 7) {
            for (int x = 0; x < c.shownWidth; x += 7) {
                const int wholeX = (2 * x + 1) * width / (2 * c.shownWidth);
                const int wholeY = (2 * y + 1) * height / (2 * c.shownHeight);
                // The flat half clear of its edge, whatever a pixel covers, comes out exactly; the
                // gradient within the few steps that the colour's subsampling moves a pixel.
                const bool inFlat = wholeX > width / 2 + 8;
                const kit::Pixel want = inFlat ? whole->pixel(width - 1, 0) : whole->pixel(wholeX, wholeY);
                ASSERT_TRUE(near(shown->pixel(x, y), want, inFlat ? 0 : 6))
                    << "at " << x << "," << y << ", the whole picture's " << wholeX << "," << wholeY;
            }
        }
    }
}

TEST(Image, ACutOffJPEGShowsItsLostRowsGreyNotWhatTheMemoryHeldBefore)
{
    // A megabyte's picture: its memory is kept when it goes and handed to the next of its size.
    constexpr int side = 1024;
    const kit::Image stored = paint(side, side, [](int, int) { return blue; });
    std::vector<std::uint8_t> cut = stored.encodeJPEG(0.9);
    cut.resize(cut.size() / 3);
    const kit::Pixel grey{128, 128, 128, 255};
    struct Case {
        const char* what;
        std::int64_t budget;
    };
    for (const Case& c : {Case{"at the stored size", side * side}, Case{"brought down after decoding", 600 * 600}}) {
        SCOPED_TRACE(c.what);
        const int shown = c.budget == side * side ? side : 600;
        paint(shown, shown, [](int, int) { return red; }); // gone at once, its memory kept
        const auto decoded = kit::Image::decode(cut, c.budget);
        ASSERT_TRUE(decoded);
        ASSERT_EQ(decoded->pixelWidth(), shown);
        EXPECT_TRUE(near(decoded->pixel(0, 0), blue));
        EXPECT_TRUE(near(decoded->pixel(shown - 1, shown - 1), grey));
    }
}

// At an eighth a block's pixel is its average, so a progressive photo's detail scans are stepped over
// where nothing reads them, and at other eighths only the coefficients read are kept between scans:
// what shows is what the same coefficients saved baseline show, to the pixel, in libjpeg's usual
// progression and in one whose detail comes first in two bands. Subsampled colour at an eighth still
// reads some of its detail; a cut-off file still shows. A picture one row of blocks high has every
// scan pass over the same row.
TEST(Image, AProgressiveJPEGDecodedSmallShowsWhatItsBaselineTwinShows)
{
    using tillora::test::Sampling;
    using tillora::test::Scans;
    using tillora::test::stripedJPEG;
    struct Size {
        int width, height;
        bool cutToo; // the small one's header takes more than an eighth of it
    };
    for (const auto& [width, height, cutToo] : {Size{256, 192, true}, Size{256, 8, false}}) {
        for (Sampling sampling : {Sampling::s420, Sampling::s444}) {
            const std::vector<std::uint8_t> baseline = stripedJPEG(width, height, Scans::Baseline, sampling);
            for (Scans scans : {Scans::Progressive, Scans::SplitDetail}) {
                SCOPED_TRACE(testing::Message()
                    << width << " x " << height << (sampling == Sampling::s420 ? " 4:2:0" : " 4:4:4")
                    << (scans == Scans::Progressive ? "" : ", detail split"));
                const std::vector<std::uint8_t> progressive = stripedJPEG(width, height, scans, sampling);
                for (int eighths = 1; eighths <= 8; ++eighths) {
                    SCOPED_TRACE(testing::Message() << eighths << " eighths");
                    const std::int64_t budget = std::int64_t(width * eighths / 8) * (height * eighths / 8);
                    const std::optional<kit::Image> fromScans = kit::Image::decode(progressive, budget);
                    const std::optional<kit::Image> fromBaseline = kit::Image::decode(baseline, budget);
                    ASSERT_TRUE(fromScans && fromBaseline);
                    ASSERT_EQ(fromScans->pixelWidth(), width * eighths / 8);
                    ASSERT_EQ(fromScans->pixelHeight(), fromBaseline->pixelHeight());
                    EXPECT_EQ(fromScans->rgba(), fromBaseline->rgba());
                }
                if (!cutToo)
                    continue;
                for (std::size_t cutAt : {progressive.size() / 8, progressive.size() / 2, progressive.size() - 2})
                    EXPECT_TRUE(kit::Image::decode(
                        std::vector<std::uint8_t>(progressive.begin(), progressive.begin() + std::ptrdiff_t(cutAt)),
                        width * height / 64))
                        << "cut at " << cutAt;
            }
        }
    }
}

// At an eighth the brightness comes from its blocks' averages alone, so its detail scans are stepped
// over unread: one of them broken (a band reaching past a block's 64 coefficients, which libjpeg
// refuses as it begins the scan) changes nothing there, while three eighths, which read it, refuse it.
TEST(Image, AProgressiveJPEGAtAnEighthStepsOverItsBrightnessDetail)
{
    using tillora::test::Sampling;
    using tillora::test::Scans;
    for (Sampling sampling : {Sampling::s420, Sampling::s444}) {
        SCOPED_TRACE(sampling == Sampling::s420 ? "4:2:0" : "4:4:4");
        const std::vector<std::uint8_t> whole = tillora::test::stripedJPEG(256, 192, Scans::Progressive, sampling);
        std::vector<std::uint8_t> broken = whole;
        // FF DA, the length, one component (the brightness, id 1) and its tables, the band's first
        // coefficient past the DC, then its last.
        const std::array<std::uint8_t, 2> startOfScan{0xFF, 0xDA};
        auto scan = broken.begin();
        while ((scan = std::search(scan, broken.end(), startOfScan.begin(), startOfScan.end())) != broken.end() &&
            broken.end() - scan > 8 && !(scan[4] == 1 && scan[5] == 1 && scan[7] > 0))
            ++scan;
        ASSERT_GT(broken.end() - scan, 8);
        scan[8] = 64;
        const std::optional<kit::Image> fromWhole = kit::Image::decode(whole, 32 * 24);
        const std::optional<kit::Image> fromBroken = kit::Image::decode(broken, 32 * 24);
        ASSERT_TRUE(fromWhole && fromBroken);
        EXPECT_EQ(fromBroken->rgba(), fromWhole->rgba());
        EXPECT_FALSE(kit::Image::decode(broken, 96 * 72));
    }
}

// A progressive JPEG's coefficients kept between scans are those libjpeg's own arrays keep: whole,
// with restart markers, corrupt or cut off, what shows at full size and at three eighths (where only
// each block's corner is kept) is what TurboJPEG shows of the same bytes, to the pixel. Cut off,
// libjpeg smooths the blocks whose detail never came. Noise on half the picture brings long codes,
// runs of zeros past sixteen and runs of all-zero blocks.
TEST(Image, KeepsAProgressiveJPEGsCoefficientsAsLibjpegDoes)
{
    using tillora::test::noisyJPEG;
    using tillora::test::Sampling;
    using tillora::test::Scans;
    constexpr int width = 160, height = 96;
    const std::vector<std::uint8_t> noisy = noisyJPEG(width, height, Scans::Progressive, Sampling::s420);
    const std::vector<std::uint8_t> noisy444 = noisyJPEG(width, height, Scans::Progressive, Sampling::s444);
    const auto cut = [](const std::vector<std::uint8_t>& bytes, std::size_t size) {
        return std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(size));
    };
    const auto corrupt = [&](std::size_t at) {
        std::vector<std::uint8_t> bytes = noisy;
        for (std::size_t i = at; i < at + 4; ++i)
            bytes[i] ^= 0x5A;
        return bytes;
    };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"whole", noisy},
        {"4:4:4", noisy444},
        {"detail split", noisyJPEG(width, height, Scans::SplitDetail, Sampling::s420)},
        {"a restart every row of blocks", noisyJPEG(width, height, Scans::Progressive, Sampling::s420, 1)},
        {"detail split, a restart every row", noisyJPEG(width, height, Scans::SplitDetail, Sampling::s444, 1)},
        {"corrupt early", corrupt(noisy.size() / 3)},
        {"corrupt late", corrupt(noisy.size() * 5 / 6)},
        {"cut in the first detail", cut(noisy, noisy.size() / 5)},
        {"cut in the refinements", cut(noisy, noisy.size() * 3 / 4)},
        {"4:4:4, cut in the refinements", cut(noisy444, noisy444.size() * 2 / 3)},
    };
    const std::unique_ptr<void, int (*)(tjhandle)> turbo(tjInitDecompress(), tjDestroy);
    ASSERT_TRUE(turbo);
    for (const Case& c : cases) {
        for (int eighths : {8, 3}) {
            SCOPED_TRACE(testing::Message() << c.what << ", " << eighths << " eighths");
            const int shownWidth = (width * eighths + 7) / 8, shownHeight = (height * eighths + 7) / 8;
            std::vector<std::uint8_t> expected(std::size_t(shownWidth) * shownHeight * 4);
            const int turboResult = tjDecompress2(
                turbo.get(), c.bytes.data(), c.bytes.size(), expected.data(), shownWidth, 0, shownHeight, TJPF_RGBA, 0);
            ASSERT_TRUE(turboResult == 0 || tjGetErrorCode(turbo.get()) == TJERR_WARNING)
                << tjGetErrorStr2(turbo.get());
            const std::optional<kit::Image> decoded =
                kit::Image::decode(c.bytes, std::int64_t(shownWidth) * shownHeight);
            ASSERT_TRUE(decoded);
            ASSERT_EQ(decoded->pixelWidth(), shownWidth);
            const auto& rgba = decoded->rgba();
            EXPECT_TRUE(std::equal(rgba.begin(), rgba.end(), expected.begin(), expected.end()));
        }
    }
}

TEST(Image, DecodesInterlacedPNGsOfEveryKindWithinABudgetAsTheSamePictureWithoutInterlacing)
{
    using tillora::test::PNGKind;
    // Colours and alpha change slowly, so a picture averaged from every second, fourth or eighth
    // pixel comes out close to one averaged from all.
    auto wave = [](int x, int y) {
        auto around = [](double centre, double swing, double phase) {
            return std::uint8_t(std::lround(centre + swing * std::sin(phase)));
        };
        return kit::Pixel{around(128, 100, x / 80.0), around(128, 100, y / 60.0 + 1), around(128, 100, (x + y) / 100.0),
            around(180, 70, (x - y) / 90.0)};
    };
    auto blocks = [](int x, int y) {
        return kit::Pixel{std::uint8_t(x / 40 % 16 * 17), std::uint8_t(y / 40 % 16 * 17), 90, 255};
    };
    struct Case {
        const char* what;
        int colorType, bitDepth;
        int width, height;
        std::int64_t budget;
        std::function<kit::Pixel(int, int)> at;
    };
    const Case cases[] = {
        // A photo on an iPhone 4's budget: every pass is needed.
        {"RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 8, 1280, 960, 1 << 20, wave},
        {"RGB", PNG_COLOR_TYPE_RGB, 8, 400, 300, 100000, wave},
        {"a palette", PNG_COLOR_TYPE_PALETTE, 8, 400, 300, 100000, blocks},
        // Every second, fourth and eighth pixel each way is enough.
        {"grey", PNG_COLOR_TYPE_GRAY, 8, 333, 251, 20000, wave},
        {"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, 333, 251, 4000, wave},
        {"16-bit RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 16, 333, 251, 1000, wave},
        // So small that some passes are empty.
        {"16-bit grey", PNG_COLOR_TYPE_GRAY, 16, 3, 3, 4, wave},
        {"RGB, tiny", PNG_COLOR_TYPE_RGB, 8, 7, 5, 24, wave},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto interlaced = kit::Image::decode(
            tillora::test::drawnPNG(c.width, c.height, PNGKind{c.colorType, c.bitDepth, true}, c.at), c.budget);
        auto plain = kit::Image::decode(
            tillora::test::drawnPNG(c.width, c.height, PNGKind{c.colorType, c.bitDepth, false}, c.at), c.budget);
        EXPECT_TRUE(interlaced);
        ASSERT_TRUE(plain);
        if (!interlaced)
            continue;
        EXPECT_EQ(interlaced->pixelWidth(), plain->pixelWidth());
        EXPECT_EQ(interlaced->pixelHeight(), plain->pixelHeight());
        if (interlaced->pixelWidth() != plain->pixelWidth() || interlaced->pixelHeight() != plain->pixelHeight())
            continue;
        EXPECT_LT(plain->pixelWidth(), c.width);
        EXPECT_EQ(interlaced->scale(), plain->scale());
        int off = 0;
        for (int y = 0; y < plain->pixelHeight(); ++y)
            for (int x = 0; x < plain->pixelWidth(); ++x)
                if (!near(interlaced->pixel(x, y), plain->pixel(x, y), 12) && off++ == 0)
                    ADD_FAILURE() << "first at " << x << "," << y << ": "
                                  << near(interlaced->pixel(x, y), plain->pixel(x, y), 12).message();
        EXPECT_EQ(off, 0);
    }
}

TEST(Image, ResizesSmoothlyKeepingEdgesOpaque)
{
    kit::Image image(8, 2, 2, kit::ImageOrientation::Left);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 8; ++x)
            image.setPixel(x, y, x < 4 ? red : blue);

    kit::Image half = image.resized({4, 1});
    ASSERT_EQ(half.pixelWidth(), 4);
    ASSERT_EQ(half.pixelHeight(), 1);
    EXPECT_EQ(half.orientation(), kit::ImageOrientation::Left);
    EXPECT_EQ(half.scale(), 2);
    EXPECT_TRUE(near(half.pixel(0, 0), red, 2));
    EXPECT_TRUE(near(half.pixel(3, 0), blue, 2));

    kit::Image up = image.resized({16, 4});
    for (auto [x, y] : {std::pair{0, 0}, {15, 0}, {0, 3}, {15, 3}})
        EXPECT_EQ(up.pixel(x, y).alpha, 255) << x << "," << y;

    kit::Image rounded = image.resized({2.2, 0.5});
    EXPECT_EQ(rounded.pixelWidth(), 3);
    EXPECT_EQ(rounded.pixelHeight(), 1);
    EXPECT_TRUE(image.resized({0, 5}).isEmpty());
}
