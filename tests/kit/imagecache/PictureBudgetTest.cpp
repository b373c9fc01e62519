// A picture from outside, decoded within its budget, has at least the pixels of each place that
// shows it: the viewer (fitted within the screen) and a square tile it fills (aspect-fill); decoded
// for a tile alone, the tile's.
#include "kit/imagecache/PictureBudget.h"

#include "kit/graphics/Image.h"
#include "tests/support/HostileJpegs.h"
#include "tests/support/HostilePictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

using tillora::test::gradientJPEG;
using tillora::test::Scans;

namespace {

struct Phone {
    const char* name;
    int width, height, scale; // points
};

constexpr Phone phones[] = {
    {"iPhone 4", 320, 480, 2},
    {"iPhone 5", 320, 568, 2},
    {"iPhone 6", 375, 667, 2},
    {"iPhone 6 Plus", 414, 736, 3},
};

// The largest square tile an app shows a picture in: a question's four pictures, 100 points each.
constexpr double tileSide = 100;

struct Picture {
    int width, height;
    std::vector<std::uint8_t> bytes;
};

// Width and height a place shows of the picture, in pixels, never more than it has.
struct Shown {
    double width, height;
};

Shown inViewer(const Phone& phone, int width, int height)
{
    const double fit =
        std::min({1.0, double(phone.width * phone.scale) / width, double(phone.height * phone.scale) / height});
    return {width * fit, height * fit};
}

Shown inTile(const Phone& phone, int width, int height)
{
    const double fill = std::min(1.0, tileSide * phone.scale / std::min(width, height));
    return {width * fill, height * fill};
}

std::vector<std::uint8_t> jpeg(int width, int height)
{
    // Beyond 16 MP only the header is real: the decoder fills in the rest, at the same cost.
    if (std::int64_t(width) * height > 16'000'000)
        return tillora::test::withDeclaredSize(kit::Image(64, 64).encodeJPEG(0.9), width, height);
    return gradientJPEG(width, height, Scans::Baseline);
}

std::vector<std::uint8_t> png(int width, int height)
{
    const kit::Pixel grey{128, 128, 128, 255};
    return tillora::test::quartersPNG(width, height, {grey, grey, grey, grey});
}

} // namespace

TEST(PictureBudget, DecodesAPictureAtLeastAsLargeAsTheViewerAndATileShowIt)
{
    const Picture pictures[] = {
        {4032, 3024, jpeg(4032, 3024)},
        {3024, 4032, jpeg(3024, 4032)},
        {2048, 1536, jpeg(2048, 1536)},
        {1280, 960, jpeg(1280, 960)},
        {8000, 8000, jpeg(8000, 8000)},
        {12000, 2000, jpeg(12000, 2000)}, // a panorama
        {1080, 16000, jpeg(1080, 16000)}, // a long notice
        {1080, 16000, png(1080, 16000)},
        {4032, 3024, png(4032, 3024)},
        {12000, 2000, png(12000, 2000)},
    };
    for (const Picture& picture : pictures) {
        for (const Phone& phone : phones) {
            SCOPED_TRACE(testing::Message()
                << picture.width << " x " << picture.height << " (" << (picture.bytes[0] == 0xFF ? "JPEG" : "PNG")
                << ") on the " << phone.name);
            const kit::PictureBudget budget(phone.width * phone.scale, phone.height * phone.scale, phone.scale);
            const kit::Image::Header header = kit::Image::readHeader(picture.bytes);
            const Shown viewer = inViewer(phone, picture.width, picture.height);
            const Shown tile = inTile(phone, picture.width, picture.height);
            struct Fit {
                kit::PictureFit fit;
                std::vector<std::pair<const char*, Shown>> places;
            };
            // Decoded for the screen, the picture serves the viewer and a tile; decoded for a tile, the tile.
            for (const Fit& fit : {Fit{kit::PictureFit::Screen, {{"viewer", viewer}, {"tile", tile}}},
                     Fit{kit::PictureFit::Tile, {{"tile only", tile}}}}) {
                const std::optional<kit::Image> decoded =
                    kit::Image::decode(picture.bytes, header, budget.pixelsFor(header.width, header.height, fit.fit));
                ASSERT_TRUE(decoded);
                for (const auto& [place, shown] : fit.places) {
                    EXPECT_GE(decoded->pixelWidth(), std::floor(shown.width)) << place;
                    EXPECT_GE(decoded->pixelHeight(), std::floor(shown.height)) << place;
                }
                // Never more than the screen's pixels.
                EXPECT_LE(std::int64_t(decoded->pixelWidth()) * decoded->pixelHeight(),
                    std::max<std::int64_t>(kit::PictureBudget::floor,
                        std::int64_t(phone.width) * phone.height * phone.scale * phone.scale));
            }
        }
    }
}
