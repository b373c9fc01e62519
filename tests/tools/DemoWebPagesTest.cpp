// The demo service's web pages: each page the app opens is there, speaks through the bridge, and an
// unknown page is missing rather than answered by something else.
#include "tests/tools/DemoServiceFixture.h"

#include "app/Library/DDNavigationController.h"
#include "app/discovery/DDShopController.h"
#include "kit/testing/Loop.h"
#include "kit/ui/Rendering.h"
#include "kit/ui/StatusBar.h"
#include "kit/ui/Window.h"
#include "kit/web/WebView.h"
#include "tests/support/FakeService.h"
#include "tools/demo-service/WebPages.h"

namespace demowebpages {

class DemoWebPagesTest : public DemoServiceTest {};

TEST_F(DemoWebPagesTest, EachPageIsServedWithItsBridgeMessages)
{
    struct Case {
        const char* path;
        const char* title;
        const char* message;
    } cases[] = {
        {"/h5/user/terms?fr=ios", "<title>用户协议</title>", "send({page: 'terms'"},
        {"/market", "<title>商城</title>", "tillora.postMessage('tillor://closeWebView')"},
        {"/h5/activity?id=7001", "<title>春耕备耕专家直播</title>", "send('tillor://share?t='"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto page = fetch(service.baseURL() + c.path);
        ASSERT_TRUE(page);
        EXPECT_NE(page->find(c.title), std::string::npos);
        EXPECT_NE(page->find(c.message), std::string::npos);
    }
    EXPECT_NE(fetch(service.baseURL() + "/h5/activity?id=7001")->find(service.baseURL() + "/h5/activity?id=7001"),
        std::string::npos)
        << "the page shares its own address";
    EXPECT_FALSE(fetch(service.baseURL() + "/h5/activity?id=9999"));
    EXPECT_FALSE(fetch(service.baseURL() + "/h5/nosuchpage"));
}

// The shop hides the navigation bar, so its page starts under the status bar: the header's green
// may run behind the clock, but its text keeps clear of the bar by the header's own margin.
TEST_F(DemoWebPagesTest, TheShopsHeaderTextStaysClearOfTheStatusBar)
{
    kit::RunLoop::main().useManualClock(1'700'000'000);
    auto window = std::make_shared<kit::Window>();
    auto stack = DDNavigationController::initWithRootViewController(std::make_shared<kit::ViewController>());
    window->setRootViewController(stack);
    window->makeKeyAndVisible();
    auto shop = DDShopController::initWithUrl(service.baseURL() + "/market", "商城");
    stack->pushViewController(shop, false);
    kit::testing::advance(1);
    ASSERT_EQ(shop->webView()->convertRect(shop->webView()->bounds(), nullptr).origin.y, 0);

    const auto headerGreen = [](const kit::Pixel& p) { return p.red < 0xb0 && p.green > 0xc0 && p.blue < 0x70; };
    const auto rowIsGreen = [&](double y) {
        const kit::Image page = kit::snapshot(*shop->webView());
        const double scale = page.pixelWidth() / shop->webView()->bounds().width();
        for (int x = 0; x < page.pixelWidth(); ++x)
            if (!headerGreen(page.pixel(x, static_cast<int>(y * scale))))
                return false;
        return true;
    };
    // Drawn once the header's green fills the band under the bar.
    ASSERT_TRUE(kit::RunLoop::main().runUntil([&] { return rowIsGreen(1); }, tillora::test::kExchangeGuardSeconds));
    const double margin = 24;
    for (double y = 0; y < kit::StatusBarHeight + margin; y += 0.5)
        EXPECT_TRUE(rowIsGreen(y)) << "text at " << y << " points from the top";
}

} // namespace demowebpages

namespace demowebpages {

// What the page shows of an activity stays text: it closes no script block, breaks out of no
// string and adds no markup.
TEST(DemoActivityPageTest, AnActivitysTextsCannotBecomeScriptOrMarkup)
{
    demo::Activity activity;
    activity.id = "7'});alert(1);//";
    activity.title = "<b>春耕</b> & 备耕";
    activity.description = "</script><script>alert(document.cookie)</script><!-- \xE2\x80\xA8 \xE2\x80\xA9";
    activity.url = "/h5/activity?id=7&x=</script>";
    const demo::WebPages pages({activity}, "http://127.0.0.1:1");
    auto page = pages.page("/h5/activity", activity.id);
    ASSERT_TRUE(page);

    EXPECT_EQ(page->find("<script>alert"), std::string::npos) << *page;
    EXPECT_EQ(page->find("<b>"), std::string::npos);
    EXPECT_NE(page->find("<title>&lt;b&gt;春耕&lt;/b&gt; &amp; 备耕</title>"), std::string::npos);
    EXPECT_NE(page->find("<p>&lt;/script&gt;&lt;script&gt;"), std::string::npos) << "shown as text";

    // Inside the script block every text is one string: no tag, comment, entity or line end of its own.
    const auto script = page->find("<script>function twice");
    ASSERT_NE(script, std::string::npos);
    const std::string block = page->substr(script + 8, page->find("</script>", script) - script - 8);
    for (const char* unsafe : {"<", ">", "&x", "\xE2\x80\xA8", "\xE2\x80\xA9"})
        EXPECT_EQ(block.find(unsafe), std::string::npos) << unsafe << " in " << block;
    EXPECT_NE(
        block.find(
            R"("\u003c/script\u003e\u003cscript\u003ealert(document.cookie)\u003c/script\u003e\u003c!-- \u2028 \u2029")"),
        std::string::npos)
        << block;

    // The join button's script, as the browser reads it once the attribute is decoded.
    std::string decoded = *page;
    for (auto [entity, character] :
        {std::pair{"&quot;", "\""}, {"&#39;", "'"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}})
        for (auto at = decoded.find(entity); at != std::string::npos; at = decoded.find(entity, at + 1))
            decoded.replace(at, std::string(entity).size(), character);
    EXPECT_NE(decoded.find(R"js(onclick="send({activity: "7'});alert(1);//", join: true})")js"), std::string::npos)
        << *page;
}

} // namespace demowebpages
