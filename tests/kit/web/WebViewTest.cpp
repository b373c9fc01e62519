#include "kit/web/WebView.h"

#include "kit/foundation/InFlight.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/URL.h"
#include "kit/net/CookieStore.h"
#include "kit/testing/Finger.h"
#include "kit/testing/Loop.h"
#include "kit/ui/Find.h"
#include "kit/ui/Rendering.h"
#include "kit/ui/Window.h"
#include "tests/support/ClosedPort.h"
#include "tests/support/FakeService.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace webview {

using tillora::test::answer;
using tillora::test::kExchangeGuardSeconds;

struct Received {
    kit::Value data;
    std::string origin;
};

// A web view filling a shown window, recording what it reports.
class WebViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kit::WebView::engineAvailable()) << "the web engine needs a display (run under Xvfb)";
        window = std::make_shared<kit::Window>(kit::Rect{0, 0, 320, 480});
        web = std::make_shared<kit::WebView>(window->bounds());
        window->addSubview(web);
        window->makeKeyAndVisible();
        web->setLoadHandler([this](kit::WebLoadEvent event) { events.push_back(event); });
        web->setFailureHandler([this](const kit::Error& error) { failures.push_back(error); });
        web->setMessageHandler([this](const kit::Value& data, const std::string& origin, kit::WebView::Reply reply) {
            messages.push_back({data, origin});
            if (replyWith)
                reply(*replyWith);
        });
    }

    void load(const std::string& address) { web->loadRequest(*kit::URL::parse(address)); }

    bool waitFor(const std::function<bool()>& done)
    {
        return kit::RunLoop::main().runUntil(done, kExchangeGuardSeconds);
    }

    bool finished() const { return std::count(events.begin(), events.end(), kit::WebLoadEvent::Finished) > 0; }

    tillora::test::FakeService service;
    std::shared_ptr<kit::Window> window;
    std::shared_ptr<kit::WebView> web;
    std::vector<kit::WebLoadEvent> events;
    std::vector<kit::Error> failures;
    std::vector<Received> messages;
    std::optional<kit::Value> replyWith = kit::Value("data recived");
};

const char* const kBridgePage = R"(<html><head><meta charset="utf-8"><title>商城</title></head>
<body style="background:#95cf58"><h1>麦穗发白</h1><p id="seen">waiting</p><script>
tillora.postMessage('tillor://share?t=a&h=b');
tillora.postMessage({a: 1, b: '玉米'}).then(function (r) { document.title = 'got ' + r; });
</script></body></html>)";

TEST_F(WebViewTest, PageMessagesReachTheHandlerWithTheirOriginAndTheReplyReachesThePage)
{
    kit::Cookie device{"fr", "ios", "127.0.0.1", "127.0.0.1"};
    kit::CookieStore::shared().setCookie(device);
    kit::CookieStore::shared().setCookie(kit::Cookie{"elsewhere", "1", "other.example", "other.example"});
    service.answer("/page", answer(kBridgePage));
    load(service.baseURL() + "/page");

    ASSERT_TRUE(waitFor([&] { return web->title() == "got data recived"; })) << web->title();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].data, kit::Value("tillor://share?t=a&h=b"));
    EXPECT_EQ(messages[1].data, (kit::Value{{"a", 1}, {"b", "玉米"}}));
    for (const auto& message : messages)
        EXPECT_EQ(message.origin, service.baseURL());
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(web->currentURL(), service.baseURL() + "/page");

    auto request = service.lastRequest("/page");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->cookies, (std::map<std::string, std::string>{{"fr", "ios"}}));

    // What the engine drew is what the view shows: the page's green background.
    const auto shown = [&] {
        const kit::Image view = kit::snapshot(*web);
        return view.pixel(int(300 * view.scale()), int(400 * view.scale()));
    };
    ASSERT_TRUE(waitFor([&] { return shown().green > 150; }));
    EXPECT_EQ(shown(), (kit::Pixel{0x95, 0xcf, 0x58, 255}));
}

TEST_F(WebViewTest, CookiesFollowTheStoreBetweenLoads)
{
    service.answer("/page", answer("<html><body>ok</body></html>"));
    kit::CookieStore::shared().setCookie(kit::Cookie{"token", "t1", "127.0.0.1", "127.0.0.1"});
    kit::CookieStore::shared().setCookie(kit::Cookie{"aid", "a1", "127.0.0.1", "127.0.0.1"});
    load(service.baseURL() + "/page");
    ASSERT_TRUE(waitFor([&] { return finished(); }));

    // Replaced and removed in the store, and so in the page's next request.
    kit::CookieStore::shared().setCookie(kit::Cookie{"token", "t2", "127.0.0.1", "127.0.0.1"});
    kit::CookieStore::shared().takeSetCookie("aid=; Max-Age=0", *kit::URL::parse(service.baseURL()));
    events.clear();
    load(service.baseURL() + "/page?again");
    ASSERT_TRUE(waitFor([&] { return finished(); }));
    const auto requests = service.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].cookies.at("token"), "t1");
    EXPECT_EQ(requests[0].cookies.at("aid"), "a1");
    EXPECT_EQ(requests[1].cookies.at("token"), "t2");
    EXPECT_FALSE(requests[1].cookies.contains("aid"));
}

const char* const kInputPage = R"(<html><head><meta charset="utf-8"><meta name="viewport" content="width=device-width">
<title>start</title></head><body style="margin:0">
<button id="b" style="position:absolute;left:20px;top:20px;width:120px;height:60px"
  onclick="document.title='tapped'">点我</button>
<input id="i" style="position:absolute;left:20px;top:120px;width:200px;height:40px"
  oninput="document.title='typed ' + this.value">
<div style="height:3000px"></div>
<script>window.onscroll = function () { document.title = 'scrolled ' + (window.scrollY > 0); };</script>
</body></html>)";

TEST_F(WebViewTest, TapsTypingAndDragsReachThePage)
{
    service.answer("/input", answer(kInputPage));
    load(service.baseURL() + "/input");
    ASSERT_TRUE(waitFor([&] { return finished(); }));
    // Once drawn, the page shows its title to finders (as the simulator's waitfor looks).
    ASSERT_TRUE(waitFor([&] { return kit::findTextOnScreen("start") == web; }));

    kit::testing::tap(*window, {80, 50});
    ASSERT_TRUE(waitFor([&] { return web->title() == "tapped"; })) << web->title();

    kit::testing::tap(*window, {100, 140});
    ASSERT_TRUE(waitFor([&] { return window->firstResponder() == web.get(); }));
    web->insertText("玉米");
    ASSERT_TRUE(waitFor([&] { return web->title() == "typed 玉米"; })) << web->title();

    kit::testing::swipe(*window, {160, 400}, {160, 100});
    ASSERT_TRUE(waitFor([&] { return web->title() == "scrolled true"; })) << web->title();
}

TEST_F(WebViewTest, AFailedLoadReportsItsErrorAndNoFinish)
{
    service.answer("/slow", answer("<html>late</html>"));
    service.hold("/slow"); // never released: the load stays out until another replaces it
    tillora::test::ClosedPort closed;
    const std::string nobody = closed.baseURL();
    load(nobody + "/");
    ASSERT_TRUE(waitFor([&] { return !failures.empty(); }));
    EXPECT_EQ(failures[0].domain, "NSURLErrorDomain");
    EXPECT_NE(failures[0].code, kit::kWebLoadCancelled);
    EXPECT_FALSE(finished());

    // A load replaced by another is told as cancelled.
    failures.clear();
    load(service.baseURL() + "/slow");
    ASSERT_TRUE(waitFor([&] { return web->isLoading(); }));
    load(nobody + "/again");
    ASSERT_TRUE(waitFor([&] { return failures.size() >= 2; })) << [&] {
        std::string told;
        for (const auto& failure : failures)
            told += std::to_string(failure.code) + " " + failure.description + "; ";
        for (auto event : events)
            told += std::to_string(int(event)) + ",";
        return told + " loading " + std::to_string(web->isLoading()) + " url " + web->currentURL();
    }();
    EXPECT_EQ(failures[0].code, kit::kWebLoadCancelled);
    EXPECT_NE(failures[1].code, kit::kWebLoadCancelled);
}

// Scripts wait until nothing is under way: a page counts from its start until the engine ends it.
TEST_F(WebViewTest, ALoadIsUnderWayUntilTheEngineEndsIt)
{
    service.answer("/slow", answer("<html><title>late</title></html>"));
    service.hold("/slow");
    ASSERT_EQ(kit::InFlight::count(), 0u);
    load(service.baseURL() + "/slow");
    ASSERT_TRUE(waitFor([&] { return web->isLoading(); }));
    EXPECT_EQ(kit::InFlight::count(), 1u);
    service.release("/slow");
    ASSERT_TRUE(waitFor([&] { return finished(); }));
    EXPECT_EQ(kit::InFlight::count(), 0u);
}

// The engine is loaded once for a process, so this runs in a new one (started afresh, not forked)
// that is without a display from its start.
TEST(WebViewWithoutDisplayDeathTest, APageSaysItNeedsOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            auto web = std::make_shared<kit::WebView>(kit::Rect{0, 0, 320, 480});
            std::vector<kit::Error> failures;
            web->setFailureHandler([&](const kit::Error& error) { failures.push_back(error); });
            web->loadRequest(*kit::URL::parse("http://127.0.0.1:9/page"));
            const bool told = failures.size() == 1 && failures[0].description == "没有显示器，无法打开网页";
            std::fputs(told ? "told why\n" : "not told\n", stderr);
            std::_Exit(told ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "told why");
}

} // namespace webview
