#include "app/Library/NetManager/DDCookieManager.h"

#include "kit/foundation/URL.h"
#include "kit/net/CookieStore.h"
#include "kit/web/WebView.h"
#include "tests/support/FakeService.h"
#include "tests/support/ScreenFixture.h"

namespace cookiemanager {

using tillora::test::answer;

// A page that reads its cookies and posts what it read back to the service.
const char* const kReadingPage = R"(<html><body><script>
fetch('/report', {method: 'POST', headers: {'Content-Type': 'application/x-www-form-urlencoded'},
  body: 'seen=' + encodeURIComponent(document.cookie)});
</script></body></html>)";

class CookieManagerTest : public ServiceScreenFixture {};

TEST_F(CookieManagerTest, PageScriptsNeverReadTheTokenThatThePagesRequestsCarry)
{
    ASSERT_TRUE(kit::WebView::engineAvailable()) << "the web engine needs a display (run under Xvfb)";
    auto& cookies = DDCookieManager::sharedInstance();
    cookies.setCookieWithName("fr", "ios");
    cookies.setCookieWithName("token", "t-before");
    // Replaced as the start-up and sign-out answers replace it.
    cookies.deleteCookieWithName("token");
    cookies.setCookieWithName("token", "t-secret");
    service.answer("/page", answer(kReadingPage));
    service.answerJSON("/report", R"({"errNo": 0})");

    auto web = std::make_shared<kit::WebView>(window->bounds());
    window->addSubview(web);
    web->loadRequest(*kit::URL::parse(service.baseURL() + "/page"));
    waitFor([&] { return service.lastRequest("/report").has_value(); }, "the page's report");

    auto page = service.lastRequest("/page");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->cookies.at("token"), "t-secret");
    auto report = service.lastRequest("/report");
    EXPECT_EQ(report->field("seen"), "fr=ios") << "scripts see the device cookies only";
    EXPECT_EQ(report->cookies.at("token"), "t-secret") << "the page's own requests still carry it";
}

} // namespace cookiemanager
