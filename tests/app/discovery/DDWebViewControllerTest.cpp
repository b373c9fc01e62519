/*
 * Drives the plain web screen, the shop screen and the activity screen inside a navigation stack,
 * with every page served by fake HTTP services on loopback. Pages talk to the app through a bridge
 * object that posts messages. The tests check which senders may raise a share sheet or close the
 * shop: the main frame or a sub-frame, the service's own pages or another site, and a first load
 * or a later one. They also check how the loading state ends and when an error tip appears. The
 * last two tests call the screen's static helpers directly: query-value decoding and the log line
 * made from a message.
 */
#include "app/discovery/DDWebViewController.h"

#include "app/Library/DDNavigationController.h"
#include "app/Library/Model/TLHomeActivityModel.h"
#include "app/Library/NetManager/DDCookieManager.h"
#include "app/discovery/DDActivityWebViewController.h"
#include "app/discovery/DDShopController.h"
#include "app/people/PeopleScreens.h"
#include "app/people/Share/TLShareView.h"
#include "kit/foundation/URL.h"
#include "kit/ui/controls/StatusOverlay.h"
#include "kit/web/WebView.h"
#include "tests/support/AppService.h"
#include "tests/support/ClosedPort.h"
#include "tests/support/FakeService.h"
#include "tests/support/ScreenFixture.h"

#include <cstdlib>
#include <set>

namespace webpage {

using tillora::test::answer;
using tillora::test::kExchangeGuardSeconds;

// A phone with a navigation stack; pages come from a fake service on loopback, and the service's
// web site is another.
class WebPageTest : public ScreenFixture {
protected:
    // The web base address has to point at the fake site before the base fixture sets up and
    // before any screen is made, so that anything reading the variable later sees it. The last
    // argument 1 overwrites a value that an earlier test left behind.
    void SetUp() override
    {
        setenv("TILLORA_WEB_BASE_URL", site.baseURL().c_str(), 1);
        registerPeopleScreens();
        ScreenFixture::SetUp();
        // The stack goes on screen once here, and every test pushes its screen onto it.
        show(stack);
    }

    // Pushes without animation and settles, so the screen is on top and laid out before the test
    // starts waiting on it. Returns the same pointer so a test can write `auto screen =
    // push(...)`.
    template <typename Screen> std::shared_ptr<Screen> push(std::shared_ptr<Screen> screen)
    {
        stack->pushViewController(screen, false);
        settle();
        return screen;
    }

    static bool waitFor(const std::function<bool()>& done)
    {
        // Runs the real main loop until the predicate holds or the guard time passes. A false
        // return means a timeout, and tests wrap it in ASSERT so they stop instead of checking a
        // half-loaded page.
        return kit::RunLoop::main().runUntil(done, kExchangeGuardSeconds);
    }

    std::vector<std::shared_ptr<TLShareView>> sheets() const
    {
        // Searches the whole window, hidden views included, so a sheet counts even if it is not
        // visible yet.
        return kit::testing::findViews<TLShareView>(*window, kit::testing::Visibility::Any);
    }

    tillora::test::AppService pages;
    tillora::test::FakeService site;
    // The empty root controller is there so popping a tested screen leaves something on top and
    // `topViewController()` changes.
    std::shared_ptr<DDNavigationController> stack =
        DDNavigationController::initWithRootViewController(std::make_shared<kit::ViewController>());
};

// A page that sends a share message, as a frame inside another: frames get no bridge.
std::string framePage(const std::string& share)
{
    // The share text is spliced into a single-quoted script literal, so it must not contain a
    // quote.
    return "<html><body><script>tillora.postMessage('" + share + "');</script></body></html>";
}

// The main page waits until both frames have loaded (`loaded` reaches 2), so the frames' share
// messages go out before its own. Only the main page's share may then show a sheet.
TEST_F(WebPageTest, MessagesAreAnsweredAndShareTheirDecodedValuesOnlyFromTheMainFrame)
{
    tillora::test::FakeService stranger;
    site.answer("/frame", answer(framePage("tillor://share?t=site")));
    stranger.answer("/frame", answer(framePage("tillor://share?t=stranger")));
    // "t" twice (the first wins), values encoded twice, no "p"; then a host of another case, and a
    // JSON object whose answer the page shows once both frames have spoken.
    pages.answer("/page",
        answer(R"(<html><head><meta charset="utf-8"><title>活动</title></head><body>
<iframe src=")" +
            site.baseURL() + R"(/frame"></iframe><iframe src=")" + stranger.baseURL() + R"(/frame"></iframe>
<script>
var loaded = 0;
function both() {
  if (++loaded < 2) return;
  tillora.postMessage('tillor://share?h=%25E7%258E%2589%25E7%25B1%25B3&t=%25E5%258F%25B6%2520%25E5%25AD%2590&t=later&url=http%253A%252F%252Fweb.example%252Fa%253Fid%253D1');
  tillora.postMessage('tillor://Share?t=ignored');
  tillora.postMessage({kind: 'json'}).then(function (r) { document.title = 'got ' + r; });
}
document.querySelectorAll('iframe').forEach(function (f) { f.onload = both; });
</script></body></html>)"));

    auto screen = push(DDWebViewController::initWithUrl(pages.baseURL() + "/page", "网页"));
    // The title changes only when the promise of the JSON message resolves, and that message is
    // posted after both share messages. Reaching this title therefore means all of the page's
    // messages have been sent.
    ASSERT_TRUE(waitFor([&] { return screen->webView()->title() == "got data recived"; }))
        << screen->webView()->title();
    // Share sheets may appear in a later turn than the answer, so the queue is drained and the
    // layout settled before counting.
    kit::testing::runUntilIdle();
    settle();

    std::set<std::string> contents;
    for (const auto& sheet : sheets())
        contents.insert(sheet->content());
    // Only "叶 子" remains. The frames' "site" and "stranger" are dropped, "later" loses to the
    // first "t", and the "Share" host with a capital letter raises nothing.
    EXPECT_EQ(contents, (std::set<std::string>{"叶 子"}));
    for (const auto& sheet : sheets()) {
        if (sheet->content() != "叶 子")
            continue;
        // The title comes from "h" and the link from "url", both decoded twice. There is no "p",
        // so the image falls back to the default share image.
        EXPECT_EQ(sheet->title(), "玉米");
        EXPECT_EQ(sheet->url(), "http://web.example/a?id=1");
        EXPECT_EQ(sheet->image(), TLShareView::ShareImage());
    }
    EXPECT_FALSE(screen->showLoading());
    // The screen keeps the title it was given, not the page's own `<title>`.
    EXPECT_EQ(screen->title(), "网页");
}

// The three messages run at the same time through Promise.all. A close with a trailing space, a
// share and a JSON object each resolve to undefined, which the page records as "unanswered". Only
// after all three settle does it send the exact close command.
TEST_F(WebPageTest, TheShopClosesOnlyOnTheExactCommandAndAnswersNothing)
{
    pages.answer("/market", answer(R"(<html><body><script>
function send(m) { return tillora.postMessage(m).then(function (r) { return r === undefined ? 'unanswered' : r; }); }
Promise.all([send('tillor://share?t=a&h=b'), send('tillor://closeWebView '), send({a: 1})]).then(function (r) {
  document.title = r.join(',');
  tillora.postMessage('tillor://closeWebView');
});
</script></body></html>)"));
    auto shop = push(DDShopController::initWithUrl(pages.baseURL() + "/market", "商城"));
    // The shop hides the navigation bar as soon as it is pushed.
    EXPECT_TRUE(stack->isNavigationBarHidden());
    // The shop leaving the top of the stack is the sign that the exact close was obeyed.
    ASSERT_TRUE(waitFor([&] { return stack->topViewController() != shop.get(); }));
    settle();
    // The engine tells a page's title in a later turn of its own, so the close sent after it can
    // arrive first.
    ASSERT_TRUE(waitFor([&] { return !shop->webView()->title().empty(); }));
    EXPECT_EQ(shop->webView()->title(), "unanswered,unanswered,unanswered");
    // The shop raised no share sheet, even for a well-formed share message.
    EXPECT_TRUE(sheets().empty());
    // Closing the shop shows the navigation bar again.
    EXPECT_FALSE(stack->isNavigationBarHidden());
}

// The shop on the service's web site goes to another site, which shows a page of the service in a
// frame: neither that site nor the frame commands the shop; the service's page it goes back to does.
// The refused messages make one log line.
TEST_F(WebPageTest, OnlyTheServicesOwnPagesCommandTheScreenWhereverItsPageGoes)
{
    const std::string close = "<script>tillora.postMessage('tillor://closeWebView');</script>";
    tillora::test::FakeService stranger;
    site.answer(
        "/market", answer("<html><body><script>location = '" + stranger.baseURL() + "/away';</script></body></html>"));
    site.answer("/frame", answer("<html><body>" + close + "</body></html>"));
    stranger.answer("/away", answer(R"(<html><body><iframe src=")" + site.baseURL() + R"(/frame"
onload="for (var i = 0; i < 3; ++i) tillora.postMessage('tillor://closeWebView');
location = ')" + site.baseURL() + R"(/back';"></iframe></body></html>)"));
    site.answer("/back", answer("<html><body>" + close + "</body></html>"));

    // Capture starts before the push so that anything logged during the loads is caught.
    testing::internal::CaptureStderr();
    auto shop = push(DDShopController::initWithUrl(site.baseURL() + "/market", "商城"));
    bool backWhenClosed = false;
    // The predicate runs repeatedly. At the first moment the shop is gone, it records whether
    // /back had already been requested. If the stranger's page or the frame had closed the shop,
    // /back would not have been requested yet.
    const bool closed = waitFor([&] {
        if (stack->topViewController() == shop.get())
            return false;
        backWhenClosed = site.lastRequest("/back").has_value();
        return true;
    });
    // The captured text is collected before the ASSERT below. An early return from the ASSERT
    // would otherwise leave stderr captured for the tests that follow.
    const std::string console = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(closed);
    // The stranger's page was really reached, so its refused messages were actually sent.
    EXPECT_TRUE(stranger.lastRequest("/away"));
    EXPECT_TRUE(backWhenClosed) << "closed by a page that is not the service's";
    const std::string line = "web page messages ignored: 1, the last from " + stranger.baseURL();
    EXPECT_NE(console.find(line), std::string::npos) << console;
    // Searching again from just past the first match checks that the line appears once.
    EXPECT_EQ(console.find("web page messages ignored", console.find(line) + 1), std::string::npos) << console;
    settle();
    EXPECT_FALSE(stack->isNavigationBarHidden());
}

// An activity hosted on another host than the service's shares from its own page, and from the page
// where the server's redirects of its first load end. A page the view is led to afterwards cannot:
// its share comes first, and the activity's page it then goes back to shares after it.
TEST_F(WebPageTest, TheActivityPageSharesFromWhereItsFirstLoadEndsAndNotFromWhereItIsLedAfter)
{
    // `elsewhere` is built by hand from "localhost" and the host's port, so the activity's address
    // is on a host other than the service's.
    tillora::test::FakeService host;
    tillora::test::FakeService stranger;
    const std::string elsewhere = "http://localhost:" + std::to_string(host.port());
    const std::string led = stranger.baseURL() + "/led";
    const auto share = [](const std::string& t) {
        return "<html><body><script>tillora.postMessage('tillor://share?t=" + t + "');</script>";
    };
    // Builds a bare 302 answer with only a Location header, so the redirect happens in the
    // server's response and not in the page.
    const auto redirectTo = [](const std::string& location) {
        auto made = answer("", 302);
        made.headers.emplace_back("Location", location);
        return made;
    };
    host.answer("/activity", answer(share("activity") + "</body></html>"));
    stranger.answer(
        "/led", answer(share("led") + "<script>location = '" + elsewhere + "/activity';</script></body></html>"));
    host.answer("/redirected", redirectTo(led));
    host.answer("/twice", redirectTo(elsewhere + "/redirected"));
    host.answer("/script", answer("<html><body><script>location.href = '" + led + "';</script></body></html>"));
    host.answer("/link",
        answer("<html><body><a id=\"away\" href=\"" + led +
            "\">away</a><script>document.getElementById('away').click();</script></body></html>"));
    host.answer(
        "/refresh", answer("<html><head><meta http-equiv=\"refresh\" content=\"0; url=" + led + "\"></head></html>"));
    // A later load that the server sends on is no first load.
    host.answer("/laterRedirected",
        answer("<html><body><script>location.href = '" + elsewhere + "/redirected';</script></body></html>"));
    // Only /redirected and /twice reach /led through server redirects of the first load, so only
    // they expect "led". /script, /link and /refresh are navigations started by a loaded page.
    // /laterRedirected redirects only on a later load, so in those cases "led" must not share.
    struct Case {
        std::string path;
        std::multiset<std::string> shared;
    } cases[] = {
        {"/activity", {"activity"}},
        {"/redirected", {"led", "activity"}},
        {"/twice", {"led", "activity"}},
        {"/script", {"activity"}},
        {"/link", {"activity"}},
        {"/refresh", {"activity"}},
        {"/laterRedirected", {"activity"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto activity = std::make_shared<TLHomeActivityModel>();
        activity->url = elsewhere + c.path;
        auto screen = push(DDActivityWebViewController::initWithActivityModel(activity));
        const auto shared = [&] {
            std::multiset<std::string> contents;
            for (const auto& sheet : sheets())
                contents.insert(sheet->content());
            return contents;
        };
        // "activity" is always the last share of a case, so once it is there, any "led" share
        // would already have arrived.
        ASSERT_TRUE(waitFor([&] { return shared().contains("activity"); }));
        kit::testing::runUntilIdle();
        settle();
        // A multiset is compared so that a share shown twice also fails.
        EXPECT_EQ(shared(), c.shared);
        // Sheets are removed and the screen popped so the next case starts with an empty window,
        // because `sheets()` searches all of it.
        for (const auto& sheet : sheets())
            sheet->removeFromSuperview();
        stack->popViewController(false);
        settle();
    }
}

TEST_F(WebPageTest, AFirstLoadStoppedWithNoLoadAfterItEndsTheLoadingStateWithoutATip)
{
    pages.answer("/slow", answer("<html>late</html>"));
    // The request is never answered, so the load can only end when it is stopped.
    pages.hold("/slow"); // never released
    // The page stops itself while its image from /slow is still pending, which leaves no later
    // load.
    pages.answer("/stops", answer(R"(<html><body><img src="/slow"><script>window.stop();</script></body></html>)"));
    struct Case {
        const char* path;
        bool byTheApp; // or by the page's own script
    } cases[] = {{"/slow", true}, {"/stops", false}};
    for (const auto& [path, byTheApp] : cases) {
        SCOPED_TRACE(path);
        auto screen = push(DDWebViewController::initWithUrl(pages.baseURL() + path, "网页"));
        if (byTheApp) {
            // The app stops the load only once it is known to be running and the loading state is
            // shown. Otherwise the stop could come before the load it should end.
            ASSERT_TRUE(waitFor([&] { return screen->webView()->isLoading(); }));
            ASSERT_TRUE(screen->showLoading());
            screen->webView()->stopLoading();
        }
        ASSERT_TRUE(waitFor([&] { return !screen->showLoading(); }));
        EXPECT_FALSE(screen->webView()->isHidden());
        kit::testing::runUntilIdle();
        // Stopping is no failure, so no tip may be on screen.
        EXPECT_FALSE(kit::StatusOverlay::shared().isVisible());
        stack->popViewController(false);
        settle();
    }
}

TEST_F(WebPageTest, TheActivityPageCarriesTheDeviceCookiesSharesTheActivityAndIgnoresAReplacedLoad)
{
    // The cookies are set before the screen is made, and the first request has to carry them.
    DDCookieManager::sharedInstance().setCookieWithName("fr", "ios");
    DDCookieManager::sharedInstance().setCookieWithName("token", "t-1");
    pages.answer("/h5/activity",
        answer("<html><head><meta charset=\"utf-8\"><title>春耕</title></head><body>直播</body></html>"));
    auto activity = std::make_shared<TLHomeActivityModel>();
    activity->title = "春耕备耕专家直播";
    activity->descriptionStr = "十位农技专家在线答疑";
    activity->url = pages.baseURL() + "/h5/activity?id=7001";
    auto screen = push(DDActivityWebViewController::initWithActivityModel(activity));
    ASSERT_TRUE(waitFor([&] { return !screen->showLoading(); }));
    auto request = pages.lastRequest("/h5/activity");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->cookies.at("fr"), "ios");
    EXPECT_EQ(request->cookies.at("token"), "t-1");

    // The page wanders off; "分享" still shares the activity.
    pages.answer("/elsewhere", answer("<html><head><meta charset=\"utf-8\"><title>别处</title></head></html>"));
    screen->webView()->loadRequest(*kit::URL::parse(pages.baseURL() + "/elsewhere"));
    ASSERT_TRUE(waitFor([&] { return screen->webView()->title() == "别处"; }));
    // The share button shares the activity's model, not whatever page the view shows by now.
    kit::testing::tap(*kit::testing::findViewByText(*window, "分享"));
    settle();
    ASSERT_EQ(sheets().size(), 1u);
    const auto sheet = sheets().front();
    EXPECT_EQ(sheet->content(), "十位农技专家在线答疑");
    EXPECT_EQ(sheet->title(), "春耕备耕专家直播");
    EXPECT_EQ(sheet->url(), activity->url);
    // The model sets no picture, so the sheet carries the default share image.
    EXPECT_EQ(sheet->image(), TLShareView::ShareImage()) << "an activity without pictures shares none";

    // A load that another replaces is no error to show.
    pages.answer("/slow", answer("<html>late</html>"));
    pages.hold("/slow"); // never released: the load stays out until another replaces it
    // This load never finishes, so the load to /again is certain to replace it while it is still
    // running.
    screen->webView()->loadRequest(*kit::URL::parse(pages.baseURL() + "/slow"));
    ASSERT_TRUE(waitFor([&] { return screen->webView()->isLoading(); }));
    pages.answer("/again", answer("<html><head><title>again</title></head></html>"));
    screen->webView()->loadRequest(*kit::URL::parse(pages.baseURL() + "/again"));
    // Until the replacing load's own end: its page is shown and nothing is loading any more.
    ASSERT_TRUE(waitFor([&] { return screen->webView()->title() == "again" && !screen->webView()->isLoading(); }));
    kit::testing::runUntilIdle();
    // The replaced load's failure must not show a tip. On failure the overlay's text is printed.
    EXPECT_FALSE(kit::StatusOverlay::shared().isVisible()) << kit::StatusOverlay::shared().text();
}

TEST_F(WebPageTest, AFirstLoadThatCannotHappenEndsTheLoadingStateWithTheTip)
{
    // `gone` only supplies a port for the first case's address.
    tillora::test::ClosedPort gone;
    const int closedPort = gone.port();
    // The service's answer redirects to a file address, so the last case fails only after a
    // redirect from a real web page.
    auto toAFile = answer("", 302);
    toAFile.headers.emplace_back("Location", "file:///etc/hostname");
    pages.answer("/h5/activity", toAFile);
    struct Case {
        std::string address;
        std::string tip; // empty: the engine's own words
    } cases[] = {
        {"http://127.0.0.1:" + std::to_string(closedPort) + "/h5/user/terms", ""},
        {"这不是网址", "网址无效"},
        // Addresses that are no web page, as given and as the service redirects to one.
        {"file:///etc/hostname", "不支持的网址"},
        {"about:blank", "不支持的网址"},
        {pages.baseURL() + "/h5/activity", "网页未能打开"},
    };
    for (const auto& [address, tip] : cases) {
        SCOPED_TRACE(address);
        // Each case resets the overlay first, so the Error mark and text checked below can only
        // come from this case and not from the case before.
        kit::StatusOverlay::shared().showInfo("");
        auto screen = push(DDWebViewController::initWithUrl(address, "用户协议"));
        ASSERT_TRUE(waitFor([&] { return !screen->showLoading(); }));
        EXPECT_EQ(kit::StatusOverlay::shared().mark(), kit::StatusOverlay::Mark::Error);
        // For the unreachable port the wording is the engine's, so only the presence of some text
        // is checked.
        if (tip.empty())
            EXPECT_FALSE(kit::StatusOverlay::shared().text().empty());
        else
            EXPECT_EQ(kit::StatusOverlay::shared().text(), tip);
        // A failed first load still leaves the web view showing.
        EXPECT_FALSE(screen->webView()->isHidden()) << "what the page shows stays visible";
        stack->popViewController(false);
        settle();
    }
}

// Worked example for the last case: "100%2525" decodes once to "100%25" and again to "100%". A
// missing key gives nullopt, while an empty value gives "", so the two stay apart.
TEST(WebPageBridge, QueryValuesAreDecodedTwiceAndTheFirstOfANameWins)
{
    struct Case {
        const char* address;
        const char* key;
        std::optional<std::string> value;
    } cases[] = {
        {"tillor://share?t=%25E7%258E%2589", "t", "玉"},
        {"tillor://share?t=a&t=b", "t", "a"},
        {"tillor://share?t=a", "p", std::nullopt},
        {"tillor://share", "t", std::nullopt},
        {"tillor://share?t=", "t", ""},
        {"tillor://share?t=100%2525", "t", "100%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(DDWebViewController::valueWithUrlComponents(*kit::URL::parse(c.address), c.key), c.value);
    }
}

// The text is percent-decoded once, as the first case shows, and numbers become their digits.
// Control characters come out as \n, \r, \t or \xNN, and a backslash is doubled, so a message can
// never start a second log line or pass for an escape.
TEST(WebPageBridge, MessageTextsAreLoggedUnescapedWithControlCharactersShown)
{
    struct Case {
        kit::Value data;
        std::string line;
    } cases[] = {
        {"tillor://share?t=%E7%8E%89", "tillor://share?t=玉"},
        {12, "12"},
        {"a%0Aerror: forged%0D", "a\\nerror: forged\\r"},
        {"bell\x07 tab\t back\\", "bell\\x07 tab\\t back\\\\"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DDWebViewController::logLineOfMessage(DDWebViewController::textOfMessage(c.data)), c.line);
}

} // namespace webpage
