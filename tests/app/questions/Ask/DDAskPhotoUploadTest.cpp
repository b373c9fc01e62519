/*
 * Tests DDAskPhotoUpload against the fixture's fake storage service. Each photo's expected key is
 * the MD5 hex of its JPEG at quality 1.0. Held puts are released one photo at a time to show that
 * keys gather in completion order, not list order. Photos whose puts fail are counted in failed
 * while the others' keys still arrive.
 */
#include "app/questions/Ask/DDAskPhotoUpload.h"

#include "tests/app/questions/Ask/AskFixture.h"

#include <gtest/gtest.h>

namespace {

class PhotoUploadTest : public AskFixture {
protected:
    // Fills a 64×48 image whose first channel is the given shade and whose others follow x and y.
    // A different shade gives a different JPEG and so a different key.
    static kit::ImagePtr photo(std::uint8_t shade)
    {
        kit::Image image(64, 48);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                image.setPixel(x, y, {shade, std::uint8_t(x * 3), std::uint8_t(y * 5), 255});
        return std::make_shared<const kit::Image>(image);
    }

    // Computes the key the test expects the service to receive for an image: the MD5 hex of its
    // quality-1.0 JPEG bytes.
    static std::string keyOf(const kit::ImagePtr& image)
    {
        const auto jpeg = image->encodeJPEG(1.0);
        return kit::md5Hex(std::string(jpeg.begin(), jpeg.end()));
    }
};

} // namespace

TEST_F(PhotoUploadTest, KeysGatherInTheOrderTheUploadsComplete)
{
    const std::vector<kit::ImagePtr> photos{photo(10), photo(120), photo(230)};
    // Holds every put, so the test decides when each upload completes.
    service.holdPuts();
    std::optional<DDAskPhotoUpload::Result> result;
    auto upload = DDAskPhotoUpload::start(photos, [&](const DDAskPhotoUpload::Result& r) { result = r; });
    // Releases the puts in the order 2, 0, 1. Waiting for answered() to go up by one after each
    // release keeps the completions in that order.
    for (std::size_t photoIndex : {2u, 0u, 1u}) {
        const std::size_t before = upload->answered();
        service.releasePut(keyOf(photos[photoIndex]));
        waitFor([&] { return upload->answered() == before + 1; }, "the released photo's upload");
    }
    waitFor([&] { return result.has_value(); }, "the uploads' result");
    // Keys follow completion order: photo 2, then 0, then 1.
    EXPECT_EQ(result->keys, (std::vector<std::string>{keyOf(photos[2]), keyOf(photos[0]), keyOf(photos[1])}));
    EXPECT_EQ(result->failed, 0u);
}

TEST_F(PhotoUploadTest, FailuresAreCountedAndTheRestStillGather)
{
    const std::vector<kit::ImagePtr> photos{photo(10), photo(120), photo(230)};
    // Two photos get failing statuses (500 and 403); both count as failures, and only photo 1's
    // key is gathered.
    service.setPutStatus(keyOf(photos[0]), 500);
    service.setPutStatus(keyOf(photos[2]), 403);
    std::optional<DDAskPhotoUpload::Result> result;
    auto upload = DDAskPhotoUpload::start(photos, [&](const DDAskPhotoUpload::Result& r) { result = r; });
    waitFor([&] { return result.has_value(); }, "the uploads' result");
    EXPECT_EQ(result->keys, (std::vector<std::string>{keyOf(photos[1])}));
    EXPECT_EQ(result->failed, 2u);
}
