/*
 * Drives HttpClient against a local FakeService and spins the main run loop until each completion
 * has been recorded into an Outcome or a guard time has passed. The handle a request returns must
 * stay alive: cancelling it or dropping it means the completion never runs, while detach lets the
 * request go on alone. Time-outs are checked on the main loop's manual clock. The tests also check
 * that completions run on the main thread even when the request was sent from another thread, and
 * that InFlight counts each request until it ends.
 */
#include "kit/net/HttpClient.h"

#include "kit/foundation/InFlight.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/SharedState.h"
#include "kit/foundation/URL.h"
#include "kit/net/CookieStore.h"
#include "tests/support/ClosedPort.h"
#include "tests/support/FakeService.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <utility>

using tillora::test::answer;
using tillora::test::FakeAnswer;
using tillora::test::FakeService;

namespace {

// done turns true only when the completion runs; onMainThread records which thread that was.
struct Outcome {
    bool done = false;
    bool onMainThread = false;
    kit::HttpResponse response;
    std::optional<kit::Error> error;
};

// Only text/html is an acceptable content type; an answer typed application/json is refused by
// this client.
kit::HttpClient serviceClient()
{
    kit::HttpClient client;
    client.setAcceptableContentTypes({"text/html"});
    return client;
}

// The completion holds a reference to the Outcome, so the Outcome must stay alive until the
// request has completed or has been cancelled or dropped.
kit::HttpClient::Completion recordInto(Outcome& outcome)
{
    return [&outcome](const kit::HttpResponse& response, const std::optional<kit::Error>& error) {
        outcome.done = true;
        outcome.onMainThread = kit::RunLoop::main().isCurrentThread();
        outcome.response = response;
        outcome.error = error;
    };
}

Outcome post(const kit::HttpClient& client, const std::string& url, const kit::Value& parameters = nullptr)
{
    Outcome outcome;
    // The handle is kept in a local variable, because dropping it would cancel the request before
    // it answers.
    auto request = client.post(url, parameters, recordInto(outcome));
    // If the guard time passes first, this fails without stopping the test, and the Outcome is
    // returned with done still false.
    EXPECT_TRUE(kit::RunLoop::main().runUntil([&] { return outcome.done; }, tillora::test::kExchangeGuardSeconds));
    return outcome;
}

Outcome get(const kit::HttpClient& client, const std::string& url)
{
    Outcome outcome;
    auto request = client.get(url, recordInto(outcome));
    EXPECT_TRUE(kit::RunLoop::main().runUntil([&] { return outcome.done; }, tillora::test::kExchangeGuardSeconds));
    return outcome;
}

// A picture's worth of patterned bytes, served at /known.png with its length and at /chunked.png
// without one.
std::string serveBytesBothWays(FakeService& service, std::size_t size, int stride)
{
    // Byte i is (i * stride) mod 256; for example, with stride 7 byte 40 is 280 - 256 = 24. This
    // keeps the bytes varied, so a lost or repeated piece changes the body.
    std::string bytes(size, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * stride);
    FakeAnswer known = answer(bytes, 200, "image/png");
    // A copy of the same bytes and type; only the way it is sent differs.
    FakeAnswer chunked = known;
    chunked.mode = FakeAnswer::Mode::Chunked;
    service.answer("/known.png", known);
    service.answer("/chunked.png", chunked);
    return bytes;
}

} // namespace

TEST(HttpClient, PostsTheFormWithHeadersAndCookiesAndParsesJson)
{
    FakeService service;
    service.answerJSON("/question/detail2", R"({"errNo":0,"question":{"id":7}})");
    kit::Cookie aid;
    aid.name = "aid";
    aid.value = "0F0E";
    // The cookie is bound to the fake service's address, so it goes with every request to it.
    aid.domain = "127.0.0.1";
    kit::CookieStore::shared().setCookie(aid);

    kit::HttpClient client = serviceClient();
    client.setHeader("User-Agent", kit::userAgentHeader("Tillora", "1", "iPhone", "9.3", 2));
    client.setHeader("Accept-Language", kit::acceptLanguageHeader({"zh-Hans-CN", "en"}));
    Outcome outcome = post(client, service.baseURL() + "/question/detail2", {{"qid", "7"}, {"rn", 10}});

    ASSERT_FALSE(outcome.error) << outcome.error->description;
    EXPECT_TRUE(outcome.onMainThread);
    EXPECT_EQ(outcome.response.status, 200);
    ASSERT_TRUE(outcome.response.json);
    EXPECT_EQ((*outcome.response.json)["question"]["id"], 7);

    auto request = service.lastRequest("/question/detail2");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "POST");
    // Keys sorted and the number 10 written without a fraction, as the form encoding test shows.
    EXPECT_EQ(request->body, "qid=7&rn=10");
    EXPECT_EQ(request->header("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
    // The scale is written with two decimals, so 2 becomes "2.00".
    EXPECT_EQ(request->header("User-Agent"), "Tillora/1 (iPhone; iOS 9.3; Scale/2.00)");
    // q falls by 0.1 for each later language.
    EXPECT_EQ(request->header("Accept-Language"), "zh-Hans-CN;q=1, en;q=0.9");
    EXPECT_EQ(request->cookies.at("aid"), "0F0E");

    // A form encoded ahead (off the main loop) goes out as the same request.
    Outcome ahead;
    // The body is encoded before the call, and the client must send it just as it sends
    // parameters.
    auto encodedAhead = client.post(
        service.baseURL() + "/question/detail2", kit::FormBody::encode({{"qid", "7"}, {"rn", 10}}), recordInto(ahead));
    ASSERT_TRUE(kit::RunLoop::main().runUntil([&] { return ahead.done; }, tillora::test::kExchangeGuardSeconds));
    auto again = service.lastRequest("/question/detail2");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->body, request->body);
    EXPECT_EQ(again->header("Content-Type"), request->header("Content-Type"));
}

TEST(HttpClient, RefusesBadStatusesContentTypesAndBodies)
{
    struct Case {
        FakeAnswer answer;
        const char* domain; // "" for success
        const char* description;
    };
    // Any 2xx status is accepted, and a 3xx is reported, not followed. The content type matches
    // regardless of case and ignores its parameters. The type check comes before the body is
    // parsed, so even an empty body typed application/json is refused. For 503 the status is
    // reported instead of the type.
    const Case cases[] = {
        {answer(R"({"a":1})", 200, "text/html; charset=UTF-8"), "", ""},
        {answer(R"({"a":1})", 201, "TEXT/HTML"), "", ""},
        {answer("not found", 404), kit::kHttpErrorDomain, "Request failed: not found (404)"},
        {answer("{}", 500), kit::kHttpErrorDomain, "Request failed: internal server error (500)"},
        {answer("{}", 302), kit::kHttpErrorDomain, "Request failed: found (302)"},
        {answer("{}", 200, "application/json"), kit::kHttpErrorDomain,
            "Request failed: unacceptable content-type: application/json"},
        {answer("", 200, "application/json"), kit::kHttpErrorDomain,
            "Request failed: unacceptable content-type: application/json"},
        {answer("{}", 503, "application/json"), kit::kHttpErrorDomain, "Request failed: service unavailable (503)"},
        {answer(R"({"a":)"), kit::kJsonErrorDomain, nullptr},
        {answer("{\"a\":\"\xff\xfe\"}"), kit::kJsonErrorDomain, nullptr},
    };
    FakeService service;
    // Each case is served at its own path, named by its index.
    for (size_t i = 0; i < std::size(cases); ++i)
        service.answer("/case" + std::to_string(i), cases[i].answer);

    kit::HttpClient client = serviceClient();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        Outcome outcome = post(client, service.baseURL() + "/case" + std::to_string(i));
        SCOPED_TRACE(c.answer.body + " " + c.answer.contentType);
        // An empty domain marks a case that must succeed.
        if (*c.domain == '\0') {
            ASSERT_FALSE(outcome.error) << outcome.error->description;
            EXPECT_EQ(outcome.response.json, kit::Value({{"a", 1}}));
            continue;
        }
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->domain, c.domain);
        // A null description leaves the parser's wording unchecked; only the domain is checked.
        if (c.description) {
            EXPECT_EQ(outcome.error->description, c.description);
        }
        EXPECT_FALSE(outcome.response.json);
    }
}

TEST(HttpClient, AnEmptyOrBlankBodyIsNoValueNotAnError)
{
    FakeService service;
    service.answer("/empty", answer(""));
    // With an empty body, an empty content type is accepted too.
    service.answer("/untyped", answer("", 200, ""));
    // A body of only whitespace also gives no value and no error.
    service.answer("/blank", answer(" \r\n"));
    service.answer("/array", answer("[1,2]"));
    kit::HttpClient client = serviceClient();

    for (const char* path : {"/empty", "/untyped", "/blank"}) {
        Outcome outcome = post(client, service.baseURL() + path);
        EXPECT_FALSE(outcome.error) << path;
        EXPECT_FALSE(outcome.response.json) << path;
    }
    Outcome array = post(client, service.baseURL() + "/array");
    ASSERT_TRUE(array.response.json);
    // A top-level array is accepted as JSON, not only an object.
    EXPECT_TRUE(array.response.json->is_array());
}

TEST(HttpClient, CarriesATenMegabyteAnswer)
{
    FakeService service;
    std::string big(10 * 1024 * 1024, 'x');
    // About 10 MiB of JSON fits within the default maximum body size.
    service.answerJSON("/big", R"({"errNo":0,"blob":")" + big + R"("})");
    Outcome outcome = post(serviceClient(), service.baseURL() + "/big");
    ASSERT_FALSE(outcome.error);
    ASSERT_TRUE(outcome.response.json);
    EXPECT_EQ((*outcome.response.json)["blob"].get<std::string>().size(), big.size());
}

TEST(HttpClient, StopsAnAnswerLongerThanItsClientTakes)
{
    FakeService service;
    constexpr std::int64_t cap = 64 * 1024;
    // The JSON wrapping is 21 characters, 19 before the blob and 2 after, so 65536 - 21 x's make
    // exactly 65536 bytes, as the check further down confirms.
    const std::string fits = R"({"errNo":0,"blob":")" + std::string(cap - 21, 'x') + R"("})"; // exactly the cap
    // 21 bytes over the cap.
    const std::string over = R"({"errNo":0,"blob":")" + std::string(cap, 'x') + R"("})";
    FakeAnswer chunked = answer(over);
    chunked.mode = FakeAnswer::Mode::Chunked; // no length announced: stopped while reading
    service.answer("/fits", answer(fits));
    service.answer("/over", answer(over));
    service.answer("/over-chunked", chunked);
    kit::HttpClient client = serviceClient();
    client.setMaximumBodyBytes(cap);

    struct Case {
        const char* path;
        bool viaGet;
    };
    // Both methods and both ways of sending fail the same way; the announced-length answer can be
    // refused before its body is read.
    for (const Case& c :
        {Case{"/over", false}, Case{"/over-chunked", false}, Case{"/over", true}, Case{"/over-chunked", true}}) {
        SCOPED_TRACE(std::string(c.path) + (c.viaGet ? " GET" : " POST"));
        Outcome outcome = c.viaGet ? get(client, service.baseURL() + c.path) : post(client, service.baseURL() + c.path);
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->domain, kit::kURLErrorDomain);
        EXPECT_EQ(outcome.error->code, kit::kURLErrorDataLengthExceedsMaximum);
        EXPECT_EQ(outcome.error->description, "资源超过了允许的最大大小");
        // A refused answer hands over no partial body.
        EXPECT_TRUE(outcome.response.body.empty());
    }
    ASSERT_EQ(std::int64_t(fits.size()), cap);
    Outcome fitting = post(client, service.baseURL() + "/fits");
    ASSERT_FALSE(fitting.error) << fitting.error->description;
    EXPECT_EQ(fitting.response.body.size(), fits.size());

    // A client left as made takes up to the default.
    service.answer("/huge", answer(std::string(kit::kDefaultMaximumBodyBytes + 1, ' ')));
    // A new client left as made, so its maximum is the default; the body is one byte over it.
    Outcome huge = post(serviceClient(), service.baseURL() + "/huge");
    ASSERT_TRUE(huge.error);
    EXPECT_EQ(huge.error->code, kit::kURLErrorDataLengthExceedsMaximum);
}

TEST(HttpClient, TransportFailuresHaveReadableErrors)
{
    FakeService service;
    FakeAnswer cut = answer(R"({"errNo":0,"list":[1,2,3,4,5,6,7,8,9,10]})");
    // The service breaks the connection part way through the answer.
    cut.mode = FakeAnswer::Mode::CutOff;
    service.answer("/cut", cut);
    // Its URL points at a port where nothing listens, so the connection is refused.
    tillora::test::ClosedPort gone;
    const std::string closedPort = gone.baseURL();

    Outcome cutOff = post(serviceClient(), service.baseURL() + "/cut");
    ASSERT_TRUE(cutOff.error);
    EXPECT_EQ(cutOff.error->domain, kit::kURLErrorDomain);
    EXPECT_EQ(cutOff.error->code, -1005);
    EXPECT_EQ(cutOff.error->description, "网络连接已中断");

    Outcome refused = post(serviceClient(), closedPort + "/entrance");
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->domain, kit::kURLErrorDomain);
    EXPECT_EQ(refused.error->code, -1004);
    EXPECT_EQ(refused.error->description, "未能连接到服务器");
    // A failure that happens before any answer still completes on the main thread.
    EXPECT_TRUE(refused.onMainThread);

    // ".invalid" never resolves (RFC 6761).
    Outcome unknownHost = post(serviceClient(), "http://tillora-host.invalid/entrance");
    ASSERT_TRUE(unknownHost.error);
    EXPECT_EQ(unknownHost.error->code, -1003);
    EXPECT_EQ(unknownHost.error->description, "未能找到使用指定主机名的服务器");

    // A scheme other than http or https is refused with its own code.
    Outcome badScheme = post(serviceClient(), "file:///etc/passwd");
    ASSERT_TRUE(badScheme.error);
    EXPECT_EQ(badScheme.error->code, -1000);
}

TEST(HttpClient, TimesOutOnTheMainLoopClock)
{
    auto& loop = kit::RunLoop::main();
    loop.useManualClock(1'700'000'000);
    FakeService service;
    FakeAnswer never;
    never.mode = FakeAnswer::Mode::NeverAnswer;
    service.answer("/never", never);

    Outcome outcome;
    auto request = serviceClient().post(service.baseURL() + "/never", nullptr, recordInto(outcome));
    // Waits until the service has the request, so the request is surely under way before the clock
    // moves.
    ASSERT_TRUE(
        loop.runUntil([&] { return service.lastRequest("/never").has_value(); }, tillora::test::kExchangeGuardSeconds));
    loop.advance(59.5);
    EXPECT_FALSE(outcome.done);
    // 59.5 + 0.5 reaches the default 60 s, and the request times out exactly then.
    loop.advance(0.5);
    ASSERT_TRUE(outcome.done);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->domain, kit::kURLErrorDomain);
    EXPECT_EQ(outcome.error->code, -1001);
    EXPECT_EQ(outcome.error->description, "请求超时");

    kit::HttpClient quick = serviceClient();
    quick.setTimeout(5);
    Outcome second;
    // No wait for the service this time: five seconds on the clock are enough for this client's
    // shorter time-out.
    auto quickRequest = quick.post(service.baseURL() + "/never", nullptr, recordInto(second));
    loop.advance(5);
    EXPECT_TRUE(second.done);
    EXPECT_EQ(second.error->code, -1001);
}

TEST(HttpClient, CompletesOnTheMainLoopWhenSentFromAnotherThread)
{
    kit::RunLoop::main(); // the test's thread is the main thread
    FakeService service;
    service.answerJSON("/question/submit/sendchatmsg", R"({"errNo":0})");
    Outcome outcome;
    std::thread sender([&] {
        // The temporary handle is destroyed at the end of this statement, and detach keeps that
        // from cancelling the request.
        serviceClient().post(service.baseURL() + "/question/submit/sendchatmsg", nullptr, recordInto(outcome)).detach();
    });
    // Joined before the loop spins, so the request has surely been started before the wait begins.
    sender.join();
    ASSERT_TRUE(kit::RunLoop::main().runUntil([&] { return outcome.done; }, tillora::test::kExchangeGuardSeconds));
    EXPECT_TRUE(outcome.onMainThread);
    EXPECT_FALSE(outcome.error);
}

TEST(HttpClient, KeepsCookiesTheServiceSets)
{
    FakeService service;
    FakeAnswer login = answer(R"({"errNo":0})");
    login.headers = {{"Set-Cookie", "session=s1; Path=/"}};
    service.answer("/user/submit/login", login);
    service.answerJSON("/usermsg/list2", R"({"errNo":0})");

    // Two separate clients share the one cookie store, so the session set by the first goes out
    // with the second.
    post(serviceClient(), service.baseURL() + "/user/submit/login");
    post(serviceClient(), service.baseURL() + "/usermsg/list2");
    auto request = service.lastRequest("/usermsg/list2");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->cookies.at("session"), "s1");
}

TEST(HttpClient, DefaultHeaderTexts)
{
    EXPECT_EQ(kit::acceptLanguageHeader({"zh-Hans-CN"}), "zh-Hans-CN;q=1");
    // Only the first six languages are listed, with q from 1 down to 0.5; the rest are dropped.
    EXPECT_EQ(kit::acceptLanguageHeader({"a", "b", "c", "d", "e", "f", "g", "h"}),
        "a;q=1, b;q=0.9, c;q=0.8, d;q=0.7, e;q=0.6, f;q=0.5");
    // A scale of 3 is written as "3.00".
    EXPECT_EQ(kit::userAgentHeader("Tillora", "12", "iPhone", "9.3", 3), "Tillora/12 (iPhone; iOS 9.3; Scale/3.00)");
}

TEST(HttpClient, GetsRawBytesWithProgressAsTheyArrive)
{
    FakeService service;
    // Past a megabyte, where a body of announced length takes its whole room at once.
    const std::string bytes = serveBytesBothWays(service, 3 * 1024 * 1024, 7);

    struct Case {
        const char* path;
        std::int64_t expected;
    };
    // -1 is the expected length reported when the answer announces none.
    for (const Case& c : {Case{"/known.png", std::int64_t(bytes.size())}, Case{"/chunked.png", -1}}) {
        SCOPED_TRACE(c.path);
        std::vector<std::pair<std::int64_t, std::int64_t>> reports;
        Outcome outcome;
        kit::HttpClient client = serviceClient(); // a JSON client: a GET still hands over the bytes unparsed
        // An empty list accepts any content type, and a GET body is handed over unparsed.
        client.setAcceptableContentTypes({});
        auto request = client.get(service.baseURL() + c.path, recordInto(outcome),
            [&](std::int64_t received, std::int64_t expected) { reports.emplace_back(received, expected); });
        ASSERT_TRUE(kit::RunLoop::main().runUntil([&] { return outcome.done; }, tillora::test::kExchangeGuardSeconds));
        ASSERT_FALSE(outcome.error) << outcome.error->description;
        EXPECT_EQ(outcome.response.body, bytes);
        EXPECT_FALSE(outcome.response.json);
        EXPECT_EQ(service.lastRequest(c.path)->method, "GET");

        ASSERT_GE(reports.size(), 2u); // 3 MiB never arrive in one piece
        for (size_t i = 0; i < reports.size(); ++i) {
            // The expected total stays the same in every report.
            EXPECT_EQ(reports[i].second, c.expected);
            if (i > 0) {
                // Each report gives more bytes received than the one before.
                EXPECT_GT(reports[i].first, reports[i - 1].first);
            }
        }
        // The final report counts the whole body.
        EXPECT_EQ(reports.back().first, std::int64_t(bytes.size()));
    }
}

TEST(HttpClient, AGatedDownloadPausesAtItsAllowanceAndResumesWithNoByteLost)
{
    FakeService service;
    const std::string bytes = serveBytesBothWays(service, 600 * 1024, 13);

    struct Case {
        const char* path;
        bool withProgress; // on the transfer worker, else on the main loop's transfers
    };
    for (const Case& c : {Case{"/known.png", true}, Case{"/chunked.png", true}, Case{"/known.png", false}}) {
        SCOPED_TRACE(std::string(c.path) + (c.withProgress ? " with progress" : ""));
        // 600 KiB in steps of 128 KiB: the transfer is held when it would pass 128, 256, 384 and
        // 512 KiB, and the allowance then reaches 640, which covers the rest.
        constexpr std::int64_t step = 128 * 1024;
        std::mutex mutex;
        std::int64_t allowance = step, largest = 0;
        std::function<void()> resume;
        int pauses = 0;
        // Called with the body received so far and the size of the next piece. Returning true
        // takes the piece; returning false holds the transfer and hands over a function that
        // resumes it.
        kit::HttpClient::BodyGate gate = [&](std::string_view body, std::size_t piece, std::int64_t,
                                             const std::function<void()>& resumeIt) {
            std::lock_guard lock(mutex);
            // Records the largest body held, to check later that it never went past the allowance.
            largest = std::max<std::int64_t>(largest, std::int64_t(body.size()));
            // A piece is taken only if the body with it still fits the allowance.
            if (std::int64_t(body.size() + piece) <= allowance)
                return true;
            resume = resumeIt;
            return false;
        };
        Outcome outcome;
        kit::HttpClient client;
        auto request = client.get(service.baseURL() + c.path, recordInto(outcome),
            c.withProgress ? kit::HttpClient::Progress([](std::int64_t, std::int64_t) {}) : kit::HttpClient::Progress(),
            gate);
        auto paused = [&] {
            std::lock_guard lock(mutex);
            return bool(resume);
        };
        while (!outcome.done) {
            ASSERT_TRUE(kit::RunLoop::main().runUntil(
                [&] { return outcome.done || paused(); }, tillora::test::kExchangeGuardSeconds));
            std::function<void()> next;
            {
                std::lock_guard lock(mutex);
                // Nothing is held, so the loop goes round and checks done again.
                if (!resume)
                    continue;
                EXPECT_LE(largest, allowance);
                ++pauses;
                allowance += step;
                // resume is cleared before it is called, so the gate can store a new one. It is
                // called after the lock is released, so a gate call made while resuming does not
                // block on the mutex.
                next = std::exchange(resume, nullptr);
            }
            next(); // from the main thread, not the transfer's
        }
        ASSERT_FALSE(outcome.error) << outcome.error->description;
        EXPECT_EQ(outcome.response.body, bytes);
        EXPECT_EQ(pauses, 4); // at 128, 256, 384 and 512 KiB
    }
}

TEST(HttpClient, TheTimeOutCountsOnlyTheTimeAGatedDownloadMayRun)
{
    auto& loop = kit::RunLoop::main();
    loop.useManualClock(1'700'000'000);
    FakeService service;
    FakeAnswer stalls = answer(std::string(600 * 1024, 'x'), 200, "image/png");
    stalls.mode = FakeAnswer::Mode::Stalls; // 300 KiB, then nothing
    service.answer("/stalls.png", stalls);

    std::mutex mutex;
    // seen holds the total of bytes taken, which shows when the stalled transfer has delivered
    // everything it will.
    std::int64_t allowance = 128 * 1024, seen = 0;
    std::function<void()> resume;
    kit::HttpClient::BodyGate gate = [&](std::string_view body, std::size_t piece, std::int64_t,
                                         const std::function<void()>& resumeIt) {
        std::lock_guard lock(mutex);
        if (std::int64_t(body.size() + piece) > allowance) {
            resume = resumeIt;
            return false;
        }
        seen = std::int64_t(body.size() + piece);
        return true;
    };
    Outcome outcome;
    auto request = kit::HttpClient().get(service.baseURL() + "/stalls.png", recordInto(outcome), {}, gate);
    // Runs read under the mutex, since the gate runs on the transfer's side.
    auto locked = [&](auto read) {
        std::lock_guard lock(mutex);
        return read();
    };
    ASSERT_TRUE(
        loop.runUntil([&] { return locked([&] { return bool(resume); }); }, tillora::test::kExchangeGuardSeconds));
    loop.runUntilIdle(); // the transfer runs on the main loop (no progress): its hold is posted by now
    loop.advance(100); // held by the app, past the 60 s time-out
    EXPECT_FALSE(outcome.done) << "time spent held counted toward the time-out";

    std::function<void()> next = locked([&] {
        // A gigabyte allowance, so nothing after this is held.
        allowance = 1 << 30;
        return std::exchange(resume, nullptr);
    });
    next();
    // The service sends 300 KiB and then stops, so seen stops there.
    ASSERT_TRUE(loop.runUntil(
        [&] { return locked([&] { return seen == 300 * 1024; }); }, tillora::test::kExchangeGuardSeconds));
    loop.runUntilIdle();
    // Running again, the transfer stalls: the whole time-out runs from here.
    loop.advance(59.5);
    EXPECT_FALSE(outcome.done);
    loop.advance(0.5);
    ASSERT_TRUE(outcome.done);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->code, -1001);
}

TEST(HttpClient, ACancelledOrDroppedRequestNeverCallsBack)
{
    auto& loop = kit::RunLoop::main();
    loop.useManualClock(1'700'000'000);
    FakeService service;
    FakeAnswer never;
    never.mode = FakeAnswer::Mode::NeverAnswer;
    service.answer("/never.png", never);
    service.answer("/never", never);
    service.answer("/quick.png", answer("png"));

    Outcome cancelledGet, cancelledPost, droppedPost;
    // Three requests that never answer: two to cancel and one whose handle is dropped at the end
    // of the block.
    auto get = serviceClient().get(service.baseURL() + "/never.png", recordInto(cancelledGet));
    auto post = serviceClient().post(service.baseURL() + "/never", nullptr, recordInto(cancelledPost));
    {
        auto dropped = serviceClient().post(service.baseURL() + "/never", nullptr, recordInto(droppedPost));
    }
    ASSERT_TRUE(loop.runUntil(
        [&] { return service.lastRequest("/never.png").has_value(); }, tillora::test::kExchangeGuardSeconds));
    get.cancel();
    post.cancel();
    loop.advance(120); // past the time-out, which would otherwise complete them
    // The local variable named get hides the helper, so the helper is named from the global scope.
    // A quick answer arriving after the others shows the loop still delivers.
    Outcome later = ::get(serviceClient(), service.baseURL() + "/quick.png");
    EXPECT_FALSE(later.error);
    EXPECT_FALSE(cancelledGet.done);
    EXPECT_FALSE(cancelledPost.done);
    EXPECT_FALSE(droppedPost.done);
}

// A write runs to its end after its screen goes, but not into the next test: between tests a request
// left out ends without its answer, as it would with its process. Its service stopping answers it first.
TEST(HttpClient, ARequestLeftOutEndsWithoutItsAnswerAtTheResetBetweenTests)
{
    Outcome left;
    {
        FakeService service;
        FakeAnswer never;
        never.mode = FakeAnswer::Mode::NeverAnswer;
        service.answer("/never", never);
        // detach keeps the request running after its temporary handle is destroyed.
        serviceClient().post(service.baseURL() + "/never", nullptr, recordInto(left)).detach(); // a write
        ASSERT_TRUE(kit::RunLoop::main().runUntil(
            [&] { return service.lastRequest("/never").has_value(); }, tillora::test::kExchangeGuardSeconds));
    }
    // The request is still waiting when the shared state is reset, so it ends here without calling
    // back.
    kit::resetSharedState();
    FakeService next;
    next.answerJSON("/entrance", R"({"errNo":0})");
    Outcome later = post(serviceClient(), next.baseURL() + "/entrance"); // the loop has run past the stop's answer
    EXPECT_FALSE(later.error);
    // Even after the stopped service, the reset, and a loop run past its answer, the left request
    // never completed.
    EXPECT_FALSE(left.done);
}

// A refresh that supersedes a next page: the page's request is cancelled and only the refresh lands.
TEST(HttpClient, CancellingOneRequestLeavesTheOthersToDeliver)
{
    FakeService service;
    service.answerJSON("/page", R"({"errNo":0,"page":2})");
    service.answerJSON("/refresh", R"({"errNo":0,"page":1})");
    Outcome page, refresh;
    int progressReports = 0;
    auto nextPage = serviceClient().get(
        service.baseURL() + "/page", recordInto(page), [&](std::int64_t, std::int64_t) { ++progressReports; });
    auto refreshed = serviceClient().post(service.baseURL() + "/refresh", nullptr, recordInto(refresh));
    // Cancelled right after it starts, before any answer, so neither its progress nor its
    // completion ever runs.
    nextPage.cancel();
    ASSERT_TRUE(kit::RunLoop::main().runUntil([&] { return refresh.done; }, tillora::test::kExchangeGuardSeconds));
    // Drains whatever was still queued, so anything late from the cancelled request would show
    // before the checks.
    kit::RunLoop::main().runUntilIdle();
    ASSERT_TRUE(refresh.response.json);
    EXPECT_EQ((*refresh.response.json)["page"], 1);
    EXPECT_FALSE(page.done);
    EXPECT_EQ(progressReports, 0);
}

// A list asks for its next page from the answer of the first; the client is in the middle of
// completing transfers when the next one starts.
TEST(HttpClient, AnAnswerMayStartTheNextRequestFromItsCompletion)
{
    FakeService service;
    service.answerJSON("/first", R"({"errNo":0,"page":1})");
    service.answerJSON("/second", R"({"errNo":0,"page":2})");
    const kit::HttpClient client = serviceClient();
    Outcome second;
    // Declared outside the completion, so the second request's handle outlives it; a handle local
    // to the lambda would be dropped and cancel the request.
    kit::Cancellable next;
    auto first = client.post(
        service.baseURL() + "/first", nullptr, [&](const kit::HttpResponse&, const std::optional<kit::Error>& error) {
            EXPECT_FALSE(error);
            next = client.post(service.baseURL() + "/second", nullptr, recordInto(second));
        });
    ASSERT_TRUE(kit::RunLoop::main().runUntil([&] { return second.done; }, tillora::test::kExchangeGuardSeconds));
    EXPECT_TRUE(second.onMainThread);
    ASSERT_TRUE(second.response.json);
    EXPECT_EQ((*second.response.json)["page"], 2);
}

// Scripts wait until nothing is under way: a request counts from its start until it answered, was
// cancelled or timed out.
TEST(HttpClient, ARequestIsUnderWayUntilItEnds)
{
    auto& loop = kit::RunLoop::main();
    loop.useManualClock(1'700'000'000);
    FakeService service;
    service.answer("/quick", answer("{}"));
    FakeAnswer never;
    never.mode = FakeAnswer::Mode::NeverAnswer;
    service.answer("/never", never);
    ASSERT_EQ(kit::InFlight::count(), 0u);

    Outcome answered;
    auto quick = serviceClient().post(service.baseURL() + "/quick", nullptr, recordInto(answered));
    // The count rises as soon as the request starts, before the loop runs.
    EXPECT_EQ(kit::InFlight::count(), 1u);
    ASSERT_TRUE(loop.runUntil([&] { return answered.done; }, tillora::test::kExchangeGuardSeconds));
    EXPECT_EQ(kit::InFlight::count(), 0u);

    Outcome timedOut, cancelled;
    auto slow = serviceClient().post(service.baseURL() + "/never", nullptr, recordInto(timedOut));
    auto dropped = serviceClient().post(service.baseURL() + "/never", nullptr, recordInto(cancelled));
    EXPECT_EQ(kit::InFlight::count(), 2u);
    dropped.cancel();
    // A cancel drops the count at once, without waiting for the loop.
    EXPECT_EQ(kit::InFlight::count(), 1u);
    // 120 s passes the default 60 s time-out, and timing out ends the last request under way.
    loop.advance(120);
    EXPECT_TRUE(timedOut.done);
    EXPECT_EQ(kit::InFlight::count(), 0u);
}
