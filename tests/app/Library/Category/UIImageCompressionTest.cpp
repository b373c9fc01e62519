/*
 * Checks photo compression. A photo is fitted within 960 × 960 points, keeping its aspect ratio
 * and measured as shown upright, then redrawn upright at scale one. getImageResizeWithMaxSize
 * gives only the fitted size, while dd_defaultCompressedImage does the redraw and returns nullptr
 * for an empty image. The last test encodes a JPEG with several EXIF orientations. It checks that
 * a lazily decoded image compresses to nearly the same pixels as a full decode.
 */
#include "app/Library/Category/UIImage+Compression.h"
#include "app/Library/Category/UIImage+Resize.h"
#include "tests/support/ExifJpeg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

// Four quadrants of stored pixels: red, green / blue, white.
kit::Image quadrants(int w, int h, kit::ImageOrientation orientation)
{
    // The pixels are stored unrotated with the orientation only recorded, so each quadrant's
    // colour shows where it lands after the upright redraw.
    kit::Image image(w, h, 1, orientation);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool right = x >= w / 2, bottom = y >= h / 2;
            kit::Pixel p{255, 0, 0, 255};
            if (right && !bottom)
                p = {0, 255, 0, 255};
            else if (!right && bottom)
                p = {0, 0, 255, 255};
            else if (right && bottom)
                p = {255, 255, 255, 255};
            image.setPixel(x, y, p);
        }
    return image;
}

} // namespace

TEST(UIImageCompression, FitsWithinNineHundredSixty)
{
    struct Case {
        kit::Size stored;
        kit::ImageOrientation orientation;
        kit::Size fitted;
    };
    using O = kit::ImageOrientation;
    // 3264 × 2448 scales by 960/3264 to 960 × 720, and with orientation Right it is shown turned,
    // giving 720 × 960. A size already inside the box, such as 640 × 480, is kept, and 961 × 961
    // shrinks to 960.
    const Case cases[] = {
        {{960, 960}, O::Up, {960, 960}},
        {{961, 961}, O::Up, {960, 960}},
        {{3264, 2448}, O::Up, {960, 720}},
        {{2448, 3264}, O::Up, {720, 960}},
        {{640, 480}, O::Up, {640, 480}},
        {{3264, 2448}, O::Right, {720, 960}}, // held upright: sides swap
        {{100, 40}, O::LeftMirrored, {40, 100}},
    };
    for (const auto& c : cases) {
        kit::Image photo(int(c.stored.width), int(c.stored.height), 1, c.orientation);
        EXPECT_EQ(UIImage::getImageResizeWithMaxSize(photo, {960, 960}), c.fitted)
            << c.stored.width << "x" << c.stored.height;
    }
}

TEST(UIImageCompression, AlwaysRedrawsUprightAtScaleOne)
{
    using O = kit::ImageOrientation;
    // 90 × 60 pixels at scale three is 30 × 20 points, and turned Right it becomes 20 × 30. That
    // is already within the box, but it is still redrawn at scale one, facing up.
    const std::pair<kit::Image, kit::Size> cases[] = {
        {kit::Image(961, 961), {960, 960}},
        {kit::Image(640, 480), {640, 480}},
        {kit::Image(90, 60, 3, O::Right), {20, 30}},
    };
    for (const auto& [photo, fitted] : cases) {
        auto redrawn = UIImage::dd_defaultCompressedImage(photo);
        ASSERT_TRUE(redrawn);
        EXPECT_EQ(redrawn->size(), fitted);
        EXPECT_EQ(redrawn->scale(), 1);
        EXPECT_EQ(redrawn->orientation(), O::Up);
    }
}

TEST(UIImageCompression, PointsCountNotPixels)
{
    // 2000 × 1000 pixels at scale two is 1000 × 500 points. Fitted, that is 960 × 480, and at
    // scale one it is also the pixel count.
    kit::Image retina(2000, 1000, 2); // 1000 x 500 points
    auto fitted = UIImage::dd_defaultCompressedImage(retina);
    ASSERT_TRUE(fitted);
    EXPECT_EQ(fitted->pixelWidth(), 960);
    EXPECT_EQ(fitted->pixelHeight(), 480);
}

TEST(UIImageCompression, EveryOrientationComesOutUpright)
{
    using O = kit::ImageOrientation;
    for (O o : {O::Up, O::Down, O::Left, O::Right, O::UpMirrored, O::DownMirrored, O::LeftMirrored, O::RightMirrored}) {
        const kit::Image stored = quadrants(8, 4, o);
        // The expected picture comes from the library's own upright redraw. Channel differences
        // may sum to 6 to allow small drawing differences.
        const kit::Image expected = stored.redrawnUpright();
        auto fitted = UIImage::dd_defaultCompressedImage(stored);
        ASSERT_TRUE(fitted);
        ASSERT_EQ(fitted->pixelWidth(), expected.pixelWidth()) << int(o);
        ASSERT_EQ(fitted->pixelHeight(), expected.pixelHeight()) << int(o);
        for (int y = 0; y < expected.pixelHeight(); ++y)
            for (int x = 0; x < expected.pixelWidth(); ++x) {
                const kit::Pixel a = fitted->pixel(x, y), b = expected.pixel(x, y);
                EXPECT_LE(std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue), 6)
                    << "orientation " << int(o) << " at " << x << "," << y;
            }
    }
}

TEST(UIImageCompression, NothingToDrawGivesNone)
{
    EXPECT_EQ(UIImage::dd_defaultCompressedImage(kit::Image{}), nullptr);
}

TEST(UIImageCompression, CameraJPEGDecodedSmallerMatchesTheFullDecode)
{
    // Red grows to the right and green downwards, so a wrong turn shows at once.
    kit::Image stored(2000, 1500);
    // data() is written directly at four bytes per pixel, in red, green, blue and alpha order. Red
    // rises with x, green with y, and blue alternates between 128 and 188 in 40-pixel squares.
    std::uint8_t* p = stored.data();
    for (int y = 0; y < 1500; ++y)
        for (int x = 0; x < 2000; ++x, p += 4) {
            p[0] = std::uint8_t(x * 255 / 1999);
            p[1] = std::uint8_t(y * 255 / 1499);
            p[2] = std::uint8_t(128 + ((x / 40 + y / 40) % 2) * 60);
            p[3] = 255;
        }
    const std::vector<std::uint8_t> jpeg = stored.encodeJPEG(0.9);
    // The EXIF values cover no turn, a half turn and two sideways cases, one of them mirrored.
    for (int exif : {1, 3, 6, 7}) {
        const auto bytes = tillora::test::withExifOrientation(jpeg, exif);
        // The full decode is the reference. The lazily decoded result must match its size, be at
        // scale one facing up, differ by less than 1 per byte on average, and differ by no more
        // than 16 in any byte.
        auto old = UIImage::dd_defaultCompressedImage(*kit::Image::decode(bytes));
        auto fast = UIImage::dd_defaultCompressedImage(*kit::Image::decodeWhenUsed(bytes));
        ASSERT_TRUE(old && fast);
        ASSERT_EQ(fast->pixelWidth(), old->pixelWidth()) << exif;
        ASSERT_EQ(fast->pixelHeight(), old->pixelHeight()) << exif;
        EXPECT_EQ(fast->scale(), 1);
        EXPECT_EQ(fast->orientation(), kit::ImageOrientation::Up);
        long total = 0;
        int worst = 0;
        for (std::size_t i = 0; i < old->rgba().size(); ++i) {
            const int off = std::abs(int(fast->rgba()[i]) - int(old->rgba()[i]));
            total += off;
            worst = std::max(worst, off);
        }
        EXPECT_LT(double(total) / double(old->rgba().size()), 1.0) << "mean off, exif " << exif;
        EXPECT_LE(worst, 16) << "exif " << exif;
    }
}
