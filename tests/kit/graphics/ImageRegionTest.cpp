/*
 * Checks partial decoding. A region cut from encoded bytes must match the same rectangle of the
 * whole decoded picture, once both are turned upright. It must also come down to the requested
 * pixel count without dropping below it, and a region outside the picture must be refused. The
 * pictures are PNG, interlaced PNG, baseline JPEG with several EXIF orientations, and progressive
 * JPEG.
 */
#include "kit/graphics/ImageRegion.h"

#include "tests/support/ExifJpeg.h"
#include "tests/support/HostileJpegs.h"
#include "tests/support/HostilePictures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <png.h>

namespace image_region_test {

// Smooth enough for JPEG to keep each pixel near its own colour, and different everywhere.
kit::Image gradient(int width, int height)
{
    // Red rises with x and green with y, so a misplaced region shows up as a colour offset. For
    // example, x = 239 at width 240 gives 239 × 255 / 240 = 253.
    kit::Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, {std::uint8_t(x * 255 / width), std::uint8_t(y * 255 / height), 128, 255});
    return image;
}

enum class Kind { png, interlacedPNG, jpeg, progressiveJPEG };

// The EXIF orientation only affects the plain JPEG case. Both the PNG and the progressive kinds
// ignore it.
std::vector<std::uint8_t> encoded(const kit::Image& image, Kind kind, int exif = 1)
{
    if (kind == Kind::progressiveJPEG) // a gradient of its own: its scans are what is tried
        return tillora::test::gradientJPEG(image.pixelWidth(), image.pixelHeight(), tillora::test::Scans::Progressive);
    if (kind == Kind::interlacedPNG)
        return tillora::test::drawnPNG(image.pixelWidth(), image.pixelHeight(), {PNG_COLOR_TYPE_RGB, 8, true},
            [&](int x, int y) { return image.pixel(x, y); });
    // Quality 1 keeps JPEG loss small enough for the 6-step tolerance below.
    return kind == Kind::png ? image.encodePNG() : tillora::test::withExifOrientation(image.encodeJPEG(1), exif);
}

TEST(ImageRegion, APartShowsThePixelsTheWholePictureShowsThereAsShown)
{
    struct Case {
        const char* what;
        Kind kind;
        int exif;
    };
    const Case cases[] = {{"PNG", Kind::png, 1}, {"interlaced PNG", Kind::interlacedPNG, 1}, {"JPEG", Kind::jpeg, 1},
        {"JPEG half round", Kind::jpeg, 3}, {"JPEG turned right", Kind::jpeg, 6}, {"JPEG turned left", Kind::jpeg, 8},
        {"progressive JPEG", Kind::progressiveJPEG, 1}};
    const kit::Image stored = gradient(240, 160);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::uint8_t> bytes = encoded(stored, c.kind, c.exif);
        const kit::Image::Header header = kit::Image::readHeader(bytes);
        // The reference is the whole picture redrawn upright, so region coordinates are in upright
        // space. With EXIF 6 or 8 the shown picture is 160 × 240, and the 40..88 × 24..56
        // rectangle still fits.
        const kit::Image whole = kit::Image::decode(bytes)->redrawnUpright();
        const kit::Rect region{40, 24, 48, 32};
        // The requested size equals the region's size, so no reduction is asked for.
        const std::optional<kit::ImageRegion> part = kit::decodeRegion(bytes, header, region, region.size);
        ASSERT_TRUE(part);
        EXPECT_EQ(part->covered, region);
        const kit::Image shown = part->image.redrawnUpright();
        ASSERT_EQ(shown.pixelWidth(), 48);
        ASSERT_EQ(shown.pixelHeight(), 32);
        int worst = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 48; ++x) {
                const kit::Pixel a = shown.pixel(x, y), b = whole.pixel(40 + x, 24 + y);
                // Only red and green are compared, because blue is a constant 128 and carries no
                // position.
                worst = std::max({worst, std::abs(a.red - b.red), std::abs(a.green - b.green)});
            }
        EXPECT_LE(worst, 6);
    }
}

TEST(ImageRegion, AskedForFewerPixelsItIsBroughtDownButNeverBelowThem)
{
    // The 400 × 300 region is asked for at 100 × 75, a quarter each way. The result may be one
    // pixel larger, but never smaller.
    const kit::Image stored = gradient(800, 600);
    for (const Kind kind : {Kind::jpeg, Kind::png, Kind::interlacedPNG}) {
        SCOPED_TRACE(int(kind));
        const std::vector<std::uint8_t> bytes = encoded(stored, kind);
        const kit::Image::Header header = kit::Image::readHeader(bytes);
        const std::optional<kit::ImageRegion> part = kit::decodeRegion(bytes, header, {200, 100, 400, 300}, {100, 75});
        ASSERT_TRUE(part);
        EXPECT_GE(part->image.pixelWidth(), 100);
        EXPECT_GE(part->image.pixelHeight(), 75);
        EXPECT_LE(part->image.pixelWidth(), 101);
        EXPECT_LE(part->image.pixelHeight(), 76);
        // `covered` keeps the requested source rectangle even though the image was scaled down.
        EXPECT_EQ(part->covered, (kit::Rect{200, 100, 400, 300}));
        const kit::Pixel middle = part->image.pixel(part->image.pixelWidth() / 2, part->image.pixelHeight() / 2);
        // The region's middle is 200 + 400 / 2 = 400 across and 100 + 300 / 2 = 250 down in the
        // stored picture.
        EXPECT_NEAR(middle.red, stored.pixel(400, 250).red, 4);
        EXPECT_NEAR(middle.green, stored.pixel(400, 250).green, 4);
        // x = 900 lies past the 800-pixel width, so no region exists and nothing is returned.
        EXPECT_FALSE(kit::decodeRegion(bytes, header, {900, 100, 50, 50}, {50, 50})) << "outside the picture";
    }
}

} // namespace image_region_test
