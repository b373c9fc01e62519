/*
 * Tests the object storage client's uploads against a local fake service. It checks a signed PUT
 * by rebuilding the canonical string and comparing the body, Content-MD5 and Authorization header.
 * It also covers a refusal, an unreachable host, an oversize answer mapped to the URL error
 * domain, completion on the main loop and cancellation, and the HTTP date format. The put helper
 * runs each upload with its own serial queue and collects progress into a shared record. It then
 * blocks on a promise until the completion fires.
 */
#include "kit/net/ObjectStorageClient.h"

#include "kit/foundation/DispatchQueue.h"
#include "kit/foundation/RunLoop.h"
#include "kit/net/Digest.h"
#include "kit/net/HttpClient.h"
#include "tests/support/ClosedPort.h"
#include "tests/support/FakeService.h"

#include <gtest/gtest.h>

#include <curl/curl.h>

#include <ctime>
#include <future>

using tillora::test::FakeService;

namespace {

// Progress callbacks fill lastSent and total, and the completion adds error and thread.
// onMainThread starts true, so a test expecting false passes only if the completion really set it.
struct PutOutcome {
    std::optional<kit::Error> error;
    bool onMainThread = true;
    std::uint64_t lastSent = 0, total = 0;
};

// Waits (with a guard, not a timing) for the completion that arrives on a serial queue of the test's.
PutOutcome put(kit::ObjectStorageClient& client, const std::string& key, const std::string& bytes)
{
    auto queue = kit::DispatchQueue::serial("uploads");
    std::promise<PutOutcome> finished;
    // Shared by both callbacks so the completion can copy the last progress values into the
    // outcome it hands back.
    auto progress = std::make_shared<PutOutcome>();
    auto upload = client.putObject(
        "tillora-pics", key, bytes,
        [&finished, progress](const std::optional<kit::Error>& error) {
            PutOutcome outcome = *progress;
            outcome.error = error;
            outcome.onMainThread = kit::RunLoop::main().isCurrentThread();
            finished.set_value(outcome);
        },
        [progress](std::uint64_t sent, std::uint64_t total) {
            progress->lastSent = sent;
            progress->total = total;
        },
        queue.get());
    auto future = finished.get_future();
    // The wait is a guard against a hang, not a timing check: ready is expected well before
    // kExchangeGuardSeconds.
    EXPECT_EQ(future.wait_for(std::chrono::duration<double>(tillora::test::kExchangeGuardSeconds)),
        std::future_status::ready);
    return future.get();
}

} // namespace

TEST(ObjectStorageClient, PutsASignedObjectCompletingOnTheQueueGiven)
{
    kit::RunLoop::main();
    FakeService store;
    kit::ObjectStorageClient client(store.baseURL(), "LTAIkeyid0000001", "secretsecretsecretsecretsecret");
    // The body is 200 × 1024 = 204800 bytes. Byte i is i*7 truncated to a char, so byte 1 is 7 and
    // byte 37 is 259 truncated to 3. The pattern repeats only every 256 bytes, so a shifted or cut
    // body would not match.
    std::string bytes(200 * 1024, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);

    PutOutcome outcome = put(client, "9e107d9d372bb6826bd81d3542a419d6", bytes);
    ASSERT_FALSE(outcome.error) << outcome.error->description;
    // Without this check, a completion delivered on the main loop instead of the given queue would
    // go unnoticed.
    EXPECT_FALSE(outcome.onMainThread);
    // The last progress report must cover the whole body: sent equals total equals 204800.
    EXPECT_EQ(outcome.total, bytes.size());
    EXPECT_EQ(outcome.lastSent, bytes.size());
    EXPECT_EQ(store.object("tillora-pics", "9e107d9d372bb6826bd81d3542a419d6"), bytes);

    auto request = store.lastRequest("/tillora-pics/9e107d9d372bb6826bd81d3542a419d6");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "PUT");
    EXPECT_EQ(request->header("Content-MD5"), kit::base64Encode(kit::md5(bytes)));
    std::string date = request->header("Date");
    // curl_getdate parses the HTTP Date header. The 600-second window tolerates clock skew, and an
    // unparsable date would give -1 and fail.
    std::time_t sentAt = curl_getdate(date.c_str(), nullptr);
    EXPECT_LT(std::abs(sentAt - std::time(nullptr)), 600) << date;
    // The signature covers verb, Content-MD5, Content-Type, Date and /bucket/key joined by
    // newlines. Content-Type is read back from the request, so the test fixes its place but not
    // its value.
    std::string canonical = "PUT\n" + request->header("Content-MD5") + "\n" + request->header("Content-Type") + "\n" +
        date + "\n/tillora-pics/9e107d9d372bb6826bd81d3542a419d6";
    EXPECT_EQ(request->header("Authorization"),
        "OSS LTAIkeyid0000001:" + kit::base64Encode(kit::hmacSha1("secretsecretsecretsecretsecret", canonical)));
}

TEST(ObjectStorageClient, ReportsRefusalsAndUnreachableStores)
{
    kit::RunLoop::main();
    FakeService store;
    // A 403 must surface as the error code and leave nothing stored under the key.
    store.setPutStatus(403);
    kit::ObjectStorageClient refusing(store.baseURL(), "id", "secret");
    PutOutcome refused = put(refusing, "k", "bytes");
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->code, 403);
    EXPECT_FALSE(store.object("tillora-pics", "k"));

    // No listener on this port, so the connection itself fails, and the error must still arrive on
    // the queue.
    tillora::test::ClosedPort gone;
    const std::string closed = gone.baseURL();
    kit::ObjectStorageClient unreachable(closed, "id", "secret");
    PutOutcome failed = put(unreachable, "k", "bytes");
    ASSERT_TRUE(failed.error);
    EXPECT_FALSE(failed.onMainThread);
}

TEST(ObjectStorageClient, AnAnswerPastTheBoundFailsAsEveryClientsDoes)
{
    kit::RunLoop::main();
    FakeService store;
    // The answer body is one byte over kDefaultMaximumBodyBytes, so the response is rejected with
    // the same domain, code and description the shared HTTP layer uses.
    store.answer("/tillora-pics/big", tillora::test::answer(std::string(kit::kDefaultMaximumBodyBytes + 1, ' ')));
    kit::ObjectStorageClient client(store.baseURL(), "id", "secret");
    PutOutcome outcome = put(client, "big", "bytes");
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->domain, kit::kURLErrorDomain);
    EXPECT_EQ(outcome.error->code, kit::kURLErrorDataLengthExceedsMaximum);
    EXPECT_EQ(outcome.error->description, "资源超过了允许的最大大小");
}

TEST(ObjectStorageClient, WithoutAQueueCompletesOnTheMainLoopUnlessCancelled)
{
    auto& loop = kit::RunLoop::main();
    FakeService store;
    kit::ObjectStorageClient client(store.baseURL(), "id", "secret");
    bool kept = false, keptOnMain = false, cancelled = false;
    std::uint64_t keptProgress = 0;
    int cancelledProgress = 0;
    auto keep = client.putObject(
        "tillora-pics", "kept", "bytes",
        [&](const std::optional<kit::Error>& error) {
            kept = !error;
            keptOnMain = loop.isCurrentThread();
        },
        [&](std::uint64_t sent, std::uint64_t) { keptProgress = sent; });
    // Cancelled right after it starts, so neither its completion nor its progress may ever run.
    auto cancel = client.putObject(
        "tillora-pics", "cancelled", "bytes", [&](const std::optional<kit::Error>&) { cancelled = true; },
        [&](std::uint64_t, std::uint64_t) { ++cancelledProgress; });
    cancel.cancel();
    // With no queue given, the completion is expected on the main loop, which runUntil pumps until
    // kept is set or the guard runs out.
    ASSERT_TRUE(loop.runUntil([&] { return kept; }, tillora::test::kExchangeGuardSeconds));
    EXPECT_TRUE(keptOnMain);
    // 5 is the length of "bytes", the whole body.
    EXPECT_EQ(keptProgress, 5u);
    // Draining the loop gives any late callback of the cancelled upload a chance to show up before
    // the checks.
    loop.runUntilIdle();
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(cancelledProgress, 0);
}

TEST(ObjectStorageClient, HttpDatesAreInGmt)
{
    // Times are formatted in GMT with English day and month names; epoch 0 is a Thursday.
    EXPECT_EQ(kit::httpDate(784111777), "Sun, 06 Nov 1994 08:49:37 GMT");
    EXPECT_EQ(kit::httpDate(0), "Thu, 01 Jan 1970 00:00:00 GMT");
}
