/*
 * Tests DDNetManager's plain request path against the fake service. It covers how the errNo/errmsg
 * envelope becomes a payload or an error, how the form, headers and device cookies are sent, and
 * how the token cookie is kept. It also covers a large answer, an unreachable service, the
 * time-out, cancellation, a pass-through with no model class, and emptying the response cache on
 * sign-out. The fixture's request helper returns the finished outcome, so each test reads the
 * outcome right after the call.
 */
#include "app/Library/NetManager/DDCookieManager.h"
#include "app/Library/NetManager/DDNetManager.h"
#include "app/Library/NetManager/DDSettings.h"
#include "app/Library/NetManager/NSError+dd.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/net/URLCache.h"
#include "tests/app/Library/NetManager/NetManagerFixture.h"
#include "tests/support/ClosedPort.h"

using tillora::test::answer;
using tillora::test::FakeAnswer;

TEST_F(NetManagerTest, EnvelopeAndFailureTable)
{
    struct Case {
        FakeAnswer answer;
        const char* payload; // JSON of the expected payload, or nullptr for a failure
        const char* domain;
        std::int64_t code;
        const char* hudTip;
    };
    // In CutOff mode the answer ends early, and the case expects the lost-connection error -1005.
    FakeAnswer cut = answer(R"({"errNo":0,"list":[1,2,3,4,5,6,7,8]})");
    cut.mode = FakeAnswer::Mode::CutOff;
    // A success returns the body without errNo and errmsg. errNo is read like any JSON integer, so
    // "0", 0.0 and even "abc" pass, while true counts as 1. A missing or null errNo fails with
    // code 0. A non-empty errmsg becomes the tip, otherwise the code's table text is used, and a
    // non-object or empty body gives -1. Answers declared as application/json are rejected with
    // -1016 even when the body is valid.
    const Case cases[] = {
        {answer(R"({"errNo":0,"errmsg":"","list":[]})"), R"({"list":[]})"},
        {answer(R"({"errNo":"0","token":"t"})"), R"({"token":"t"})"},
        {answer(R"({"errNo":0.0,"errmsg":null})"), "{}"},
        {answer(R"({"errNo":"abc","n":1})"), R"({"n":1})"}, // the integer value of "abc" is 0
        {answer(R"({"errNo":true})"), nullptr, "dd.error", 1, "参数错误"},
        {answer(R"({"errNo":100201,"errmsg":""})"), nullptr, "dd.error", 100201, "问题不存在"},
        {answer(R"({"errNo":100201,"errmsg":"该问题已被删除"})"), nullptr, "dd.error", 100201, "该问题已被删除"},
        {answer(R"({"errNo":"3"})"), nullptr, "dd.error", 3, "用户未登录"},
        {answer(R"({"errNo":-1,"errmsg":null})"), nullptr, "dd.error", -1, "数据格式错误"},
        {answer(R"({"errNo":424242,"errmsg":null})"), nullptr, "dd.error", 424242, "未知服务器错误"},
        {answer(R"({"list":[{"id":1}]})"), nullptr, "dd.error", 0, "未知服务器错误"},
        {answer(R"({"errmsg":"维护中"})"), nullptr, "dd.error", 0, "维护中"},
        {answer(R"({"errNo":null,"errmsg":""})"), nullptr, "dd.error", 0, "未知服务器错误"},
        {answer(R"({"errNo":7,"errmsg":42})"), nullptr, "dd.error", 7, "42"},
        {answer(R"([{"errNo":0}])"), nullptr, "dd.error", -1, "数据格式错误"},
        {answer(R"("ok")"), nullptr, "dd.error", -1, "数据格式错误"},
        {answer(""), nullptr, "dd.error", -1, "数据格式错误"},
        {answer("", 200, "application/json"), nullptr, "kit.http", -1016,
            "Request failed: unacceptable content-type: application/json"},
        {answer(R"({"errNo":0})", 200, "application/json"), nullptr, "kit.http", -1016,
            "Request failed: unacceptable content-type: application/json"},
        {answer(R"({"errNo":0})", 404), nullptr, "kit.http", -1011, "Request failed: not found (404)"},
        {answer(R"({"errNo":0})", 500, "application/json"), nullptr, "kit.http", -1011,
            "Request failed: internal server error (500)"},
        {answer(R"({"errNo":0,)"), nullptr, "kit.json", 3840, "未知错误"},
        {answer("{\"errNo\":0,\"errmsg\":\"\xc3\x28\"}"), nullptr, "kit.json", 3840, "未知错误"},
        {cut, nullptr, "NSURLErrorDomain", -1005, "网络连接已中断"},
    };
    // Each case gets its own path, so all the answers are registered before the first request.
    for (size_t i = 0; i < std::size(cases); ++i)
        service.answer("/case" + std::to_string(i), cases[i].answer);

    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.answer.body);
        RequestOutcome outcome = request("/case" + std::to_string(i));
        // Every callback, success or failure, must arrive on the main thread.
        EXPECT_TRUE(outcome.onMainThread);
        if (c.payload) {
            ASSERT_TRUE(outcome.payload) << NSError::dd_hudTip(*outcome.error);
            EXPECT_EQ(*outcome.payload, kit::Value::parse(c.payload));
            continue;
        }
        // Transport, HTTP and JSON errors keep their own domains; only errors from the envelope
        // use dd.error.
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->domain, c.domain);
        EXPECT_EQ(outcome.error->code, c.code);
        EXPECT_EQ(NSError::dd_hudTip(*outcome.error), c.hudTip);
    }
}

TEST_F(NetManagerTest, PostsTheFormWithTheDeviceCookiesFromTheFirstRequest)
{
    service.answerJSON("/question/latest2", R"({"errNo":0,"list":[]})");
    RequestOutcome outcome = request(
        "/question/latest2", {{"rn", "20"}, {"pn", "0"}, {"pics", {"k1", "k2"}}, {"empty", ""}, {"none", nullptr}});
    ASSERT_TRUE(outcome.payload);

    auto sent = service.lastRequest("/question/latest2");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->method, "POST");
    EXPECT_EQ(sent->body, "empty=&none&pics[]=k1&pics[]=k2&pn=0&rn=20");
    EXPECT_EQ(sent->header("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
    EXPECT_EQ(sent->header("User-Agent"), "Tillora/1 (iPhone; iOS 9.3; Scale/2.00)");
    EXPECT_EQ(sent->header("Accept-Language"), "zh-Hans-CN;q=1, en-CN;q=0.9");
    EXPECT_EQ(sent->cookies.at("fr"), "ios");
    EXPECT_EQ(sent->cookies.at("sys"), DDSettings::systemVersion());
    EXPECT_EQ(sent->cookies.at("ver"), "1.0.0");
    EXPECT_EQ(sent->cookies.at("aid"), DDSettings::advertisingIdentifier());
    // With no token set, the request carries no token cookie at all.
    EXPECT_EQ(sent->cookies.count("token"), 0u);

    // The device's headers are made once; every later request still carries them.
    ASSERT_TRUE(request("/question/latest2", {{"rn", "20"}}).payload);
    sent = service.lastRequest("/question/latest2");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->body, "rn=20");
    EXPECT_EQ(sent->header("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
    EXPECT_EQ(sent->header("User-Agent"), "Tillora/1 (iPhone; iOS 9.3; Scale/2.00)");
    EXPECT_EQ(sent->header("Accept-Language"), "zh-Hans-CN;q=1, en-CN;q=0.9");
    EXPECT_EQ(sent->cookies.at("aid"), DDSettings::advertisingIdentifier());
}

TEST_F(NetManagerTest, AnEmptyTokenLeavesTheEarlierTokenCookie)
{
    service.answerJSON("/entrance", R"({"errNo":0})");
    auto& cookies = DDCookieManager::sharedInstance();
    cookies.setCookieWithName("token", "t1");
    // Setting an empty token is ignored, so the request still carries t1; only a non-empty value
    // replaces it.
    cookies.setCookieWithName("token", "");
    request("/entrance");
    EXPECT_EQ(service.lastRequest("/entrance")->cookies.at("token"), "t1");

    cookies.setCookieWithName("token", "t2");
    request("/entrance");
    EXPECT_EQ(service.lastRequest("/entrance")->cookies.at("token"), "t2");
}

TEST_F(NetManagerTest, CarriesATenMegabyteAnswer)
{
    // A 10 MiB text inside the JSON checks that a large body reaches the payload whole, with errNo
    // stripped as usual.
    std::string blob(10 * 1024 * 1024, 'a');
    service.answerJSON("/big", R"({"errNo":0,"errmsg":"","blob":")" + blob + R"("})");
    RequestOutcome outcome = request("/big");
    ASSERT_TRUE(outcome.payload);
    EXPECT_EQ((*outcome.payload)["blob"].get<std::string>().size(), blob.size());
    EXPECT_FALSE(outcome.payload->contains("errNo"));
}

TEST_F(NetManagerTest, AnUnreachableServiceShowsThePlatformsText)
{
    tillora::test::ClosedPort gone;
    const std::string closed = gone.baseURL();
    // The environment variable is pointed at the closed port, so the connection fails and the tip
    // is the platform's own text for that error.
    setenv("TILLORA_BASE_URL", closed.c_str(), 1);
    RequestOutcome outcome = request("/entrance");
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->domain, "NSURLErrorDomain");
    EXPECT_EQ(NSError::dd_hudTip(*outcome.error), "未能连接到服务器");
}

TEST_F(NetManagerTest, ASilentServiceTimesOutAfterSixtySeconds)
{
    auto& loop = kit::RunLoop::main();
    // A manual clock lets the test step time forward instead of waiting a real minute.
    loop.useManualClock(1'700'000'000);
    FakeAnswer never;
    never.mode = FakeAnswer::Mode::NeverAnswer;
    service.answer("/question/detail2", never);

    RequestOutcome outcome;
    auto request =
        DDNetManager::requestWithPath("/question/detail2", {{"qid", "1"}}, succeedInto(outcome), failInto(outcome));
    // Time is advanced only once the service has seen the request, so the sixty seconds are
    // counted from a request that is really in flight.
    ASSERT_TRUE(loop.runUntil(
        [&] { return service.lastRequest("/question/detail2").has_value(); }, tillora::test::kExchangeGuardSeconds));
    // At 59 seconds nothing has failed yet; one more second ends the request with -1001.
    loop.advance(59);
    EXPECT_FALSE(outcome.done);
    loop.advance(1);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->code, -1001);
    EXPECT_EQ(NSError::dd_hudTip(*outcome.error), "请求超时");
}

// A list's refresh supersedes its next page: the page's request is cancelled and never calls back,
// while the refresh, still held, delivers.
TEST_F(NetManagerTest, ACancelledRequestNeverCallsBackWhileOthersDeliver)
{
    auto& loop = kit::RunLoop::main();
    loop.useManualClock(1'700'000'000);
    FakeAnswer never;
    never.mode = FakeAnswer::Mode::NeverAnswer;
    service.answer("/question/latest2", never);
    service.answerJSON("/question/refresh", R"({"errNo":0,"page":1})");

    RequestOutcome nextPage, dropped, refresh;
    auto page =
        DDNetManager::requestWithPath("/question/latest2", {{"pn", "1"}}, succeedInto(nextPage), failInto(nextPage));
    {
        // This handle goes out of scope at once, and dropped must never be called back.
        auto gone =
            DDNetManager::requestWithPath("/question/latest2", {{"pn", "2"}}, succeedInto(dropped), failInto(dropped));
    }
    auto refreshed =
        DDNetManager::requestWithPath("/question/refresh", nullptr, succeedInto(refresh), failInto(refresh));
    ASSERT_TRUE(loop.runUntil(
        [&] { return service.lastRequest("/question/latest2").has_value(); }, tillora::test::kExchangeGuardSeconds));
    // Cancelling after the service already holds the request checks that a request already sent
    // stays silent.
    page.cancel();
    wait(refresh);
    loop.advance(120); // past the time-out, which would otherwise fail the page
    ASSERT_TRUE(refresh.payload);
    EXPECT_EQ((*refresh.payload)["page"], 1);
    EXPECT_FALSE(nextPage.done);
    EXPECT_FALSE(dropped.done);
}

TEST_F(NetManagerTest, NoClassPassesThePayloadUnchanged)
{
    service.answerJSON("/user/expertinfo", R"({"errNo":0,"errmsg":"","user":{"id":"5"},"n":[1]})");
    RequestOutcome outcome;
    // A null class argument skips mapping, so the success callback gets the payload as it came,
    // minus errNo and errmsg.
    auto request = DDNetManager::requestWithPath(
        "/user/expertinfo", {{"uid", 5}}, nullptr, succeedInto(outcome), failInto(outcome));
    wait(outcome);
    ASSERT_TRUE(outcome.payload);
    EXPECT_EQ(*outcome.payload, kit::Value::parse(R"({"user":{"id":"5"},"n":[1]})"));
}

TEST_F(NetManagerTest, SigningOutEmptiesTheSharedResponseCache)
{
    // The shared manager is created before the notification is posted, since the test relies on it
    // to clear the cache when the sign-out arrives.
    DDNetManager::sharedInstance();
    // The stored entry makes the cache non-empty, so an empty cache afterwards can only come from
    // the sign-out handling.
    kit::URLCache::shared().store(service.baseURL() + "/question/latest2", kit::CachedResponse{200, "text/html", "{}"});
    ASSERT_FALSE(kit::URLCache::shared().empty());
    kit::NotificationCenter::defaultCenter().post("kNotificatinLogoutSuccess");
    EXPECT_TRUE(kit::URLCache::shared().empty());
}
