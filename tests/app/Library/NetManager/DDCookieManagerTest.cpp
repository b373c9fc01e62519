/*
 * Drives a real web view against the fake service to check how cookies set through DDCookieManager
 * reach pages. The token is sent with a page's requests but stays out of what the page's scripts
 * can read. Every cookie is marked SameSite Lax, so a form posted from another site carries none
 * of them. Both tests need a web engine with a display and stop at once without one.
 */
#include "app/Library/NetManager/DDCookieManager.h"

#include "kit/foundation/Format.h"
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
    // Setting, deleting and setting the token again checks that a replaced token is kept from
    // scripts just like a first one.
    cookies.setCookieWithName("token", "t-before");
    // Replaced as the start-up and sign-out answers replace it.
    cookies.deleteCookieWithName("token");
    cookies.setCookieWithName("token", "t-secret");
    service.answer("/page", answer(kReadingPage));
    service.answerJSON("/report", R"({"errNo": 0})");

    auto web = std::make_shared<kit::WebView>(window->bounds());
    window->addSubview(web);
    web->loadRequest(*kit::URL::parse(service.baseURL() + "/page"));
    // The wait is on the report, which the page's script sends only after reading document.cookie.
    waitFor([&] { return service.lastRequest("/report").has_value(); }, "the page's report");

    auto page = service.lastRequest("/page");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->cookies.at("token"), "t-secret");
    auto report = service.lastRequest("/report");
    EXPECT_EQ(report->field("seen"), "fr=ios") << "scripts see the device cookies only";
    EXPECT_EQ(report->cookies.at("token"), "t-secret") << "the page's own requests still carry it";
}

// Every cookie the app writes stays home when a page of another site posts a form to the service
// (the attack the service's Origin check stops too), and comes along from the service's own page.
TEST_F(CookieManagerTest, AFormThatAnotherSitePostsToTheServiceCarriesNoneOfTheAppsCookies)
{
    ASSERT_TRUE(kit::WebView::engineAvailable()) << "the web engine needs a display (run under Xvfb)";
    auto& cookies = DDCookieManager::sharedInstance();
    cookies.setCookieWithName("fr", "ios");
    cookies.setCookieWithName("token", "t-secret");
    // Lax keeps a cookie off a cross-site POST, and the localhost half of the loop below relies on
    // that.
    for (const kit::Cookie& cookie : kit::CookieStore::shared().allCookies())
        EXPECT_EQ(cookie.sameSite, kit::SameSite::Lax) << cookie.name;
    // The service is 127.0.0.1; "localhost" is another site.
    const std::string target = service.baseURL() + "/user/submit/updateinfo";
    const std::string page = "<html><body><form method=\"post\" action=\"%@\"><input name=\"name\" "
                             "value=\"x\"></form><script>document.forms[0].submit();</script></body></html>";
    service.answer("/form", answer(kit::format(page, {target})));
    service.answerJSON("/user/submit/updateinfo", R"({"errNo": 0})");

    auto web = std::make_shared<kit::WebView>(window->bounds());
    window->addSubview(web);
    // The form's target is the same for both loads; only the host the page comes from decides
    // whether the post counts as same-site.
    for (const std::string host : {"localhost", "127.0.0.1"}) {
        SCOPED_TRACE(host);
        // Counting the requests before each load lets the wait tell this post apart from the
        // previous one.
        const std::size_t before = service.requests("/user/submit/updateinfo").size();
        web->loadRequest(*kit::URL::parse("http://" + host + ":" + std::to_string(service.port()) + "/form"));
        waitFor([&] { return service.requests("/user/submit/updateinfo").size() > before; }, "the posted form");
        auto posted = service.lastRequest("/user/submit/updateinfo");
        ASSERT_TRUE(posted);
        EXPECT_EQ(posted->field("name"), "x");
        EXPECT_EQ(posted->cookies.contains("token"), host == "127.0.0.1");
        EXPECT_EQ(posted->cookies.contains("fr"), host == "127.0.0.1");
    }
}

} // namespace cookiemanager
