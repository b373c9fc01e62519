/*
 * Tests DDNetManager's image upload against the fake store from NetManagerTest. An upload sends
 * the image as a JPEG at quality 1.0, keyed by the lowercase hex MD5 of those bytes. Its
 * Authorization header is an HMAC-SHA1 signature made with the credentials that writeKeys puts in
 * keys.json. Callbacks arrive on the store client's own thread, so the upload helper blocks on a
 * promise instead of running the main loop. The tests also cover an upload cancelled at once, the
 * shared instance's variant that answers a pid, and two failures (a closed port and a 403) that
 * end in the same single error.
 */
#include "app/Library/NetManager/DDNetManager.h"
#include "app/Library/NetManager/DDSettings.h"
#include "app/Library/NetManager/NSError+dd.h"
#include "kit/foundation/Paths.h"
#include "kit/graphics/Image.h"
#include "kit/net/Digest.h"
#include "tests/app/Library/NetManager/NetManagerFixture.h"
#include "tests/support/ClosedPort.h"

#include <atomic>
#include <fstream>
#include <future>

namespace {

// What one upload's callback reported: the key on success or the error on failure, and whether the
// callback ran on the main loop's thread.
struct UploadOutcome {
    std::optional<std::string> key;
    std::optional<kit::Error> error;
    bool onMainThread = true;
};

// A fixed 48x32 gradient, with red x*5 (at most 235) and green y*7 (at most 217), so the channels
// stay within a byte. Every call builds identical pixels, so two calls encode to the same JPEG and
// get the same digest key.
kit::Image picture()
{
    kit::Image image(48, 32);
    for (int y = 0; y < image.pixelHeight(); ++y) {
        for (int x = 0; x < image.pixelWidth(); ++x)
            image.setPixel(
                x, y, kit::Pixel{static_cast<std::uint8_t>(x * 5), static_cast<std::uint8_t>(y * 7), 90, 255});
    }
    return image;
}

// Waits (with a guard) for the callback, which arrives on the store client's own thread.
UploadOutcome upload(const kit::Image& image)
{
    // A promise can be set only once, so each request is expected to call exactly one of its two
    // callbacks.
    std::promise<UploadOutcome> finished;
    auto request = DDNetManager::uploadImageWithImage(
        std::make_shared<const kit::Image>(image),
        [&finished](const std::string& key) {
            finished.set_value(UploadOutcome{key, std::nullopt, kit::RunLoop::main().isCurrentThread()});
        },
        [&finished](const kit::Error& error) {
            finished.set_value(UploadOutcome{std::nullopt, error, kit::RunLoop::main().isCurrentThread()});
        });
    auto future = finished.get_future();
    // EXPECT rather than ASSERT, because gtest's ASSERT can only be used in functions that return
    // void.
    EXPECT_EQ(future.wait_for(std::chrono::duration<double>(tillora::test::kExchangeGuardSeconds)),
        std::future_status::ready);
    return future.get();
}

// The credentials written here are the same id and secret that the first test uses to recompute
// the Authorization signature, so the two must stay in step.
void writeKeys()
{
    std::ofstream(kit::dataHome() / "keys.json")
        << R"({"oss_access_key_id":"LTAI0123456789AB","oss_access_key_secret":"abcdefghijklmnopqrstuvwxyz0123"})";
}

} // namespace

// Uploading the same image twice must give the same key, because the key comes from the content
// and not from the request.
TEST_F(NetManagerTest, UploadStoresTheJpegUnderItsDigest)
{
    writeKeys();
    kit::Image image = picture();
    UploadOutcome first = upload(image);
    UploadOutcome second = upload(image);

    ASSERT_TRUE(first.key) << first.error->description;
    // 32 lowercase hex characters is the width of an MD5 digest written in hex.
    EXPECT_EQ(first.key->size(), 32u);
    EXPECT_EQ(first.key->find_first_not_of("0123456789abcdef"), std::string::npos) << *first.key;
    EXPECT_EQ(second.key, first.key);
    EXPECT_FALSE(first.onMainThread);

    // Encoding again at quality 1.0 must reproduce the uploaded bytes exactly, since the key is
    // checked as the MD5 of these bytes and the stored object is compared with them.
    std::vector<std::uint8_t> jpeg = image.encodeJPEG(1.0);
    std::string bytes(jpeg.begin(), jpeg.end());
    EXPECT_EQ(*first.key, kit::md5Hex(bytes));
    auto stored = service.object(DDSettings::ossBucket(), *first.key);
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, bytes);
    ASSERT_TRUE(kit::Image::decode(std::span(reinterpret_cast<const std::uint8_t*>(stored->data()), stored->size())));

    // The store is addressed by path, "/bucket/key", so the PUT for this key is looked up under
    // that path.
    auto put = service.lastRequest("/" + DDSettings::ossBucket() + "/" + *first.key);
    ASSERT_TRUE(put);
    // The signed text is the verb, Content-MD5, Content-Type and Date, each ending in a newline,
    // then the bucket and key path. The header is "OSS id:" followed by the base64 of its
    // HMAC-SHA1 under the secret.
    std::string canonical = "PUT\n" + put->header("Content-MD5") + "\n" + put->header("Content-Type") + "\n" +
        put->header("Date") + "\n/" + DDSettings::ossBucket() + "/" + *first.key;
    EXPECT_EQ(put->header("Authorization"),
        "OSS LTAI0123456789AB:" + kit::base64Encode(kit::hmacSha1("abcdefghijklmnopqrstuvwxyz0123", canonical)));
}

// A request cancelled right after it starts must leave nothing in the store and call neither
// callback.
TEST_F(NetManagerTest, UploadCancelledAtOnceStoresAndAnswersNothing)
{
    writeKeys();
    kit::Image dropped = picture();
    // Changing one pixel gives this image a JPEG and digest of its own, so the later upload of
    // picture() cannot create an object under the key checked below.
    dropped.setPixel(0, 0, {1, 2, 3, 255}); // a key of its own
    std::atomic<bool> answered = false;
    auto request = DDNetManager::uploadImageWithImage(
        std::make_shared<const kit::Image>(dropped), [&answered](const std::string&) { answered = true; },
        [&answered](const kit::Error&) { answered = true; });
    request.cancel();
    // Uploads go one at a time: once the next has answered, the cancelled one had its turn.
    ASSERT_TRUE(upload(picture()).key);
    const auto jpeg = dropped.encodeJPEG(1.0);
    // Nothing is stored under the digest of the cancelled image's JPEG.
    EXPECT_FALSE(service.object(DDSettings::ossBucket(), kit::md5Hex(std::string(jpeg.begin(), jpeg.end()))));
    EXPECT_FALSE(answered);
}

// Through the shared instance, success hands back a value with exactly one member, "pid", a
// 32-character string matching the digest width; the two trailing arguments are passed empty.
TEST_F(NetManagerTest, UploadInnerVariantAnswersThePid)
{
    std::promise<kit::Value> finished;
    auto request = DDNetManager::sharedInstance().uploadImageWithImage(std::make_shared<const kit::Image>(picture()),
        [&finished](const kit::Value& answer) { finished.set_value(answer); }, {}, {});
    auto future = finished.get_future();
    ASSERT_EQ(future.wait_for(std::chrono::duration<double>(tillora::test::kExchangeGuardSeconds)),
        std::future_status::ready);
    kit::Value answer = future.get();
    ASSERT_TRUE(answer.contains("pid"));
    EXPECT_EQ(answer.size(), 1u);
    EXPECT_EQ(answer["pid"].get<std::string>().size(), 32u);
}

// ClosedPort gives an address nobody listens on. Pointing the endpoint variable at it replaces the
// fake store address that the fixture set.
TEST_F(NetManagerTest, UploadToAnUnreachableStoreFailsWithOneError)
{
    tillora::test::ClosedPort gone;
    const std::string closed = gone.baseURL();
    setenv("TILLORA_OSS_ENDPOINT", closed.c_str(), 1);
    UploadOutcome outcome = upload(picture());
    ASSERT_TRUE(outcome.error);
    EXPECT_FALSE(outcome.key);
    EXPECT_FALSE(outcome.onMainThread);
    // The failure comes out as a dd.error with code -123456 and a fixed reason, and the HUD tip
    // shows that reason.
    EXPECT_EQ(*outcome.error, (kit::Error{"dd.error", -123456, "图片上传失败"}));
    EXPECT_EQ(NSError::dd_hudTip(*outcome.error), "图片上传失败");
}

// A store that answers 403 produces the same error as one that cannot be reached, so a caller
// cannot tell the two apart.
TEST_F(NetManagerTest, UploadRefusedByTheStoreFailsWithTheSameError)
{
    service.setPutStatus(403);
    UploadOutcome outcome = upload(picture());
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(*outcome.error, (kit::Error{"dd.error", -123456, "图片上传失败"}));
}
