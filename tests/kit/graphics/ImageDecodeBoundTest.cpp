// The decoders' own memory, not only the picture they give. The hostile cases run a second time with
// no single allocation allowed above a few megabytes (tests/CMakeLists.txt): a decoder that reaches
// for a large picture's pixels or coefficients ends that program.
#include "kit/graphics/Image.h"
#include "tests/support/HostileJpegs.h"
#include "tests/support/HostilePictures.h"
#include "tests/support/OverlongPNG.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

using tillora::test::gradientJPEG;
using tillora::test::greyProgressiveJPEG;
using tillora::test::inkJPEG;
using tillora::test::quartersPNG;
using tillora::test::Sampling;
using tillora::test::Scans;

namespace {

// The smallest screen's budget.
constexpr std::int64_t budget = 1 << 20;

std::vector<std::uint8_t> cut(std::vector<std::uint8_t> bytes, std::size_t size)
{
    bytes.resize(size);
    return bytes;
}

} // namespace

TEST(ImageDecodeBound, HostilePicturesAreRefusedOrDecodedWithinTheBudget)
{
    const std::vector<std::uint8_t> ordinary = gradientJPEG(960, 720, Scans::Progressive);
    const std::array<kit::Pixel, 4> quarters = {
        kit::Pixel{200, 0, 0, 255}, {0, 200, 0, 255}, {0, 0, 200, 255}, {200, 200, 0, 255}};
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        int declaredWidth; // 0: refused
    };
    const Case cases[] = {
        // Their coefficients alone are 384 MB, whatever scale they are decoded at.
        {"a progressive 8000 x 8000 JPEG", greyProgressiveJPEG(8000, 8000), 0},
        {"a progressive 8000 x 8000 JPEG cut to 4,000 bytes", cut(greyProgressiveJPEG(8000, 8000), 4000), 0},
        // At the codec's eighth, 1000 x 1000, within the budget: no larger picture on the way.
        {"a baseline 8000 x 8000 JPEG",
            tillora::test::withDeclaredSize(kit::Image(960, 720).encodeJPEG(0.9), 8000, 8000), 8000},
        // Cheap to hold, but each scan goes over the whole picture again.
        {"a small JPEG in two thousand scans", gradientJPEG(64, 64, Scans::EveryBitApart), 0},
        {"an ordinary progressive photo", ordinary, 960},
        // PNGs are read a row at a time, or from the interlaced passes they need; one whose rows
        // would all inflate to more than a 24 MP photo's is refused, as its work is theirs.
        {"a 6000 x 4000 PNG", quartersPNG(6000, 4000, quarters), 6000},
        {"an 8000 x 8000 PNG", quartersPNG(8000, 8000, quarters), 0},
        {"an interlaced 8000 x 8000 PNG", quartersPNG(8000, 8000, quarters, true), 8000},
        {"a 1,000,000 x 64 PNG", quartersPNG(1000000, 64, quarters), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<kit::Image> image = kit::Image::decode(c.bytes, budget);
        if (c.declaredWidth == 0) {
            EXPECT_FALSE(image);
            continue;
        }
        ASSERT_TRUE(image);
        EXPECT_LE(std::int64_t(image->pixelWidth()) * image->pixelHeight(), budget);
        EXPECT_NEAR(image->size().width, c.declaredWidth, 1 / image->scale());
    }
}

TEST(ImageDecodeBound, APhonesProgressivePhotoStillShows)
{
    // 12 MP as a phone camera takes it: its coefficients are 35 MB, decoded down to the budget.
    const std::optional<kit::Image> image = kit::Image::decode(gradientJPEG(4032, 3024, Scans::Progressive), budget);
    ASSERT_TRUE(image);
    EXPECT_LE(std::int64_t(image->pixelWidth()) * image->pixelHeight(), budget);
    EXPECT_NEAR(image->size().width, 4032, 1 / image->scale());
    EXPECT_NEAR(image->size().height, 3024, 1 / image->scale());
    // The gradient runs left to right in red, top to bottom in green.
    const kit::Pixel middle = image->pixel(image->pixelWidth() / 2, image->pixelHeight() / 2);
    EXPECT_NEAR(middle.red, 127, 8);
    EXPECT_NEAR(middle.green, 127, 8);
}

// The process's resident kilobytes by that line of its status ("VmRSS:" now, "VmHWM:" the most).
std::int64_t residentKB(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(field))
            return std::stoll(line.substr(field.size()));
    }
    ADD_FAILURE() << "no " << field << " in /proc/self/status";
    return 0;
}

TEST(ImageDecodeBound, APhotoDecodedSmallerHoldsWhatItsScaleReadsNotAllItsCoefficients)
{
    // A 12 MP progressive photo in 4:4:4, whose coefficients take 73 MB.
    const std::vector<std::uint8_t> photo = gradientJPEG(4032, 3024, Scans::Progressive, Sampling::s444);
    struct Case {
        const char* name;
        int width; // decoded, the scale's
        std::int64_t mostKB; // the picture's own pixels included
    };
    const Case cases[] = {
        {"a tile, at an eighth: the blocks' DCs", 504, 24 << 10},
        {"a viewer, at three eighths: each block's 3 x 3 corner and which others are not zero", 1512, 40 << 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The most resident, from now: a kernel that keeps processes from resetting it has nothing to measure.
        std::ofstream peak("/proc/self/clear_refs");
        if (!(peak << "5" << std::flush))
            GTEST_SKIP() << "this kernel does not let a process reset its peak resident memory";
        const std::int64_t before = residentKB("VmRSS:");
        const std::int64_t height = std::int64_t(c.width) * 3 / 4;
        const std::optional<kit::Image> image = kit::Image::decode(photo, c.width * height);
        const std::int64_t grown = residentKB("VmHWM:") - before;
        ASSERT_TRUE(image);
        EXPECT_EQ(image->pixelWidth(), c.width);
        EXPECT_NEAR(image->pixel(c.width / 2, int(height / 2)).red, 127, 8);
        EXPECT_LT(grown, c.mostKB) << "kB";
    }
}

TEST(ImageDecodeBound, OrdinaryPicturesShowWithinTheBudgetAndWhole)
{
    // The gradient's middle; CMYK stored inverted as Adobe's tools keep it: each colour is what its
    // ink and black leave of the light (200 x 180 / 255 = 141).
    const kit::Pixel middle{127, 127, 90, 255}, grey{128, 128, 128, 255}, inks{141, 71, 35, 255};
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        int width, height;
        std::optional<kit::Pixel> shows; // none: refused
    };
    const Case cases[] = {
        {"a 12 MP progressive photo in 4:4:4, as image editors save it (70 MiB of coefficients)",
            gradientJPEG(4032, 3024, Scans::Progressive, Sampling::s444), 4032, 3024, middle},
        {"a 24 MP progressive photo in 4:2:0 (69 MiB)", gradientJPEG(6000, 4000, Scans::Progressive), 6000, 4000,
            middle},
        {"progressive 4:4:4 at the bound (71.8 MiB)", greyProgressiveJPEG(4096, 3064), 4096, 3064, grey},
        {"progressive 4:4:4 just beyond it (72.4 MiB)", greyProgressiveJPEG(4096, 3088), 4096, 3088, std::nullopt},
        {"CMYK", inkJPEG(64, 48, {200, 100, 50, 180}, false), 64, 48, inks},
        {"YCCK", inkJPEG(64, 48, {200, 100, 50, 180}, true), 64, 48, inks},
    };
    for (const Case& c : cases) {
        for (const std::int64_t pixels : {budget, kit::Image::maxPixels}) {
            SCOPED_TRACE(testing::Message() << c.what << (pixels == budget ? ", within the budget" : ", whole"));
            const std::optional<kit::Image> image = kit::Image::decode(c.bytes, pixels);
            if (!c.shows) {
                EXPECT_FALSE(image);
                continue;
            }
            ASSERT_TRUE(image);
            EXPECT_LE(std::int64_t(image->pixelWidth()) * image->pixelHeight(), pixels);
            EXPECT_NEAR(image->size().width, c.width, 1 / image->scale());
            EXPECT_NEAR(image->size().height, c.height, 1 / image->scale());
            const kit::Pixel shown = image->pixel(image->pixelWidth() / 2, image->pixelHeight() / 2);
            EXPECT_NEAR(shown.red, c.shows->red, 8);
            EXPECT_NEAR(shown.green, c.shows->green, 8);
            EXPECT_NEAR(shown.blue, c.shows->blue, 8);
            EXPECT_EQ(shown.alpha, 255);
        }
    }
}

TEST(ImageDecodeBound, APhonesOwnCMYKPhotoShowsItsColours)
{
    for (const bool ycck : {false, true}) {
        SCOPED_TRACE(ycck ? "YCCK" : "CMYK");
        const std::optional<kit::Image> photo = kit::Image::decodeWhenUsed(inkJPEG(64, 48, {255, 0, 0, 255}, ycck));
        ASSERT_TRUE(photo);
        const kit::Pixel shown = photo->pixel(32, 24);
        EXPECT_NEAR(shown.red, 255, 8);
        EXPECT_NEAR(shown.green, 0, 8);
        EXPECT_NEAR(shown.blue, 0, 8);
        EXPECT_EQ(shown.alpha, 255);
    }
}

TEST(ImageDecodeBound, ThePhonesOwnPhotoIsNotHeldToTheBoundOfPicturesFromOutside)
{
    // 30 MP progressive: its coefficients (88 MB) are past the bound for downloads, yet it is the
    // user's own photo, picked from the album.
    const std::vector<std::uint8_t> bytes = gradientJPEG(6400, 4800, Scans::Progressive);
    ASSERT_FALSE(kit::Image::decode(bytes, budget));
    const std::optional<kit::Image> photo = kit::Image::decodeWhenUsed(bytes);
    ASSERT_TRUE(photo);
    const std::optional<kit::Image> smaller = photo->decodedAtLeast({800, 600});
    ASSERT_TRUE(smaller);
    EXPECT_EQ(smaller->pixelWidth(), 800);
    const kit::Pixel middle = smaller->pixel(smaller->pixelWidth() / 2, smaller->pixelHeight() / 2);
    EXPECT_NEAR(middle.red, 127, 8);
    EXPECT_NEAR(middle.green, 127, 8);
}

TEST(ImageDecodeBound, APNGIsReadNoFurtherThanItsLastRow)
{
    using tillora::test::AfterRows;
    const kit::Pixel green{20, 160, 40, 255};
    struct Case {
        const char* what;
        bool interlaced;
        std::int64_t budget; // the picture is 64 x 48, 3072 pixels
    };
    const Case cases[] = {
        {"whole", false, kit::Image::maxPixels},
        {"beyond its budget", false, 1000},
        {"interlaced, whole", true, kit::Image::maxPixels},
        {"interlaced, beyond its budget", true, 1000},
        {"interlaced, from its first pass alone", true, 48},
    };
    for (const Case& c : cases) {
        // A damaged last chunk shows that nothing so far after the rows was read; the zeros alone, as a
        // hostile file would carry gigabytes of them, that the picture still shows.
        for (const AfterRows after : {AfterRows::damagedChunk, AfterRows::zeros}) {
            SCOPED_TRACE(testing::Message() << c.what << (after == AfterRows::zeros ? ", zeros" : ", damaged"));
            const std::optional<kit::Image> image =
                kit::Image::decode(tillora::test::overlongPNG(64, 48, green, c.interlaced, 64, after), c.budget);
            ASSERT_TRUE(image);
            EXPECT_LE(std::int64_t(image->pixelWidth()) * image->pixelHeight(), c.budget);
            EXPECT_NEAR(image->size().width, 64, 1 / image->scale());
            EXPECT_EQ(image->pixel(image->pixelWidth() - 1, image->pixelHeight() - 1), green);
        }
    }
}
