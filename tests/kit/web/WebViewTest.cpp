#include "kit/web/WebView.h"

#include "kit/foundation/InFlight.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/URL.h"
#include "kit/net/CookieStore.h"
#include "kit/testing/Finger.h"
#include "kit/testing/Loop.h"
#include "kit/ui/Find.h"
#include "kit/ui/Rendering.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Window.h"
#include "tests/support/ClosedPort.h"
#include "tests/support/FakeService.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

extern char** environ;

namespace webview {

using tillora::test::answer;
using tillora::test::kExchangeGuardSeconds;

struct Received {
    kit::Value data;
    std::string origin;
};

// Runs the tests that `filter` names in a fresh run of this program, where no page has opened yet,
// with the environment less the variables named in `unset` and plus `set` ("NAME=value"). Answers
// whether they passed; their report is in the output.
bool passesInAFreshRun(
    const std::string& filter, const std::vector<std::string>& unset, const std::vector<std::string>& set)
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view text(*entry);
        const auto named = [&](const std::string& name) { return text.starts_with(name + "="); };
        if (!text.starts_with("GTEST_") && std::none_of(unset.begin(), unset.end(), named))
            environment.emplace_back(text);
    }
    environment.insert(environment.end(), set.begin(), set.end());
    std::vector<char*> envp;
    for (auto& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = "/proc/self/exe", only = "--gtest_filter=" + filter;
    char* argv[] = {program.data(), only.data(), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
        return false;
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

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

// A redirect answer to `location`.
tillora::test::FakeAnswer redirectTo(const std::string& location)
{
    auto made = answer("", 302);
    made.headers.emplace_back("Location", location);
    return made;
}

// The app's loads, and where the service sends them, reach web pages only: any other address ends
// in a failure with nothing left loading, and the page shown before stays.
TEST_F(WebViewTest, OnlyWebAddressesLoad)
{
    service.answer("/page", answer("<html><title>page</title></html>"));
    service.answer("/away", redirectTo("file:///etc/hostname"));
    enum class Ends { Refused, Finished, Failed };
    struct Case {
        std::string address;
        Ends ends;
    } cases[] = {
        {service.baseURL() + "/page", Ends::Finished},
        {"file:///etc/hostname", Ends::Refused},
        {"data:text/html,hello", Ends::Refused},
        {"javascript:void(document.title='script')", Ends::Refused},
        {"about:blank", Ends::Refused},
        {"ftp://127.0.0.1/x", Ends::Refused},
        // A secure address reaches the engine, which finds no secure server there.
        {"https://127.0.0.1:" + std::to_string(service.port()) + "/page", Ends::Failed},
        {service.baseURL() + "/away", Ends::Failed},
    };
    for (const auto& [address, ends] : cases) {
        SCOPED_TRACE(address);
        events.clear();
        failures.clear();
        const std::string before = web->currentURL();
        load(address);
        ASSERT_TRUE(waitFor([&] { return !failures.empty() || finished(); }));
        EXPECT_FALSE(web->isLoading());
        EXPECT_EQ(kit::InFlight::count(), 0u);
        EXPECT_FALSE(web->currentURL().starts_with("file:")) << web->currentURL();
        switch (ends) {
        case Ends::Refused:
            ASSERT_EQ(failures.size(), 1u);
            EXPECT_EQ(failures[0].code, kit::kWebAddressRefused);
            EXPECT_TRUE(events.empty());
            EXPECT_EQ(web->currentURL(), before);
            break;
        case Ends::Finished:
            EXPECT_TRUE(failures.empty());
            break;
        case Ends::Failed:
            ASSERT_EQ(failures.size(), 1u);
            EXPECT_NE(failures[0].code, kit::kWebAddressRefused);
            EXPECT_FALSE(finished());
            break;
        }
    }
}

// A page that follows its own link (`link`: the anchor's attributes), then loads a frame of its own:
// by the time the frame has loaded, the engine has decided on the link, and the title says where the
// page stayed.
std::string pageFollowing(const std::string& link)
{
    return R"(<html><head><title>start</title></head><body><a id="away" )" + link +
        R"(>away</a><iframe id="probe"></iframe>
<script>onload = function () {
  var probe = document.getElementById('probe');
  probe.onload = function () { document.title = 'stayed at ' + location.search; };
  document.getElementById('away').click();
  probe.src = '/probe';
};</script></body></html>)";
}

// A page's own link goes to the web or to a document of its own making (about:), never to the
// machine's files nor to another application.
TEST_F(WebViewTest, APageCannotLeadItsViewOffTheWeb)
{
    service.answer("/probe", answer("<html>probe</html>"));
    struct Case {
        std::string target;
        bool followed;
    } cases[] = {
        {"file:///etc/hostname", false},
        {"resource:///org/webkit/inspector/UserInterface/CodeMirror.css", false},
        {"ftp://127.0.0.1/x", false},
        {"weixin://dl/chat", false},
        {"about:blank", true},
    };
    int page = 0;
    for (const auto& c : cases) {
        const std::string& target = c.target; // a reference, which Clang 14 lets a lambda capture
        SCOPED_TRACE(target);
        service.answer("/leave", answer(pageFollowing("href=\"" + target + "\"")));
        events.clear();
        failures.clear();
        // Each its own page, so that the title tells which has stayed.
        const std::string search = "?" + std::to_string(page++);
        load(service.baseURL() + "/leave" + search);
        const auto started = [&] { return std::count(events.begin(), events.end(), kit::WebLoadEvent::Started); };
        ASSERT_TRUE(waitFor([&] { return web->title() == "stayed at " + search || started() > 1; }));
        EXPECT_TRUE(failures.empty());
        if (c.followed) {
            ASSERT_TRUE(waitFor([&] { return web->currentURL() == target && !web->isLoading(); }));
            continue;
        }
        EXPECT_EQ(started(), 1);
        EXPECT_EQ(web->title(), "stayed at " + search);
        EXPECT_EQ(web->currentURL(), service.baseURL() + "/leave" + search);
    }
}

// A page with one frame whose address is the script expression `source`. A frame that runs tells
// the page, which takes what it heard as its title; a probe frame loaded after the page has loaded
// says where the frame is when nothing was heard (its first, empty document if it was refused).
std::string pageWithFrame(const std::string& source)
{
    return R"(<html><head><title>start</title></head><body><iframe id="frame"></iframe><script>
var heard = false;
addEventListener('message', function (e) { heard = true; document.title = e.data; });
var frame = document.getElementById('frame');
frame.src = )" +
        source + R"(;
onload = function () {
  var probe = document.createElement('iframe');
  probe.onload = function () {
    if (heard) return;
    var at;
    try { at = frame.contentWindow.location.href; } catch (e) { at = 'elsewhere'; }
    document.title = 'at ' + at;
  };
  probe.src = '/probe';
  document.body.appendChild(probe);
};</script></body></html>)";
}

// A scheme of the test's own, as an application installed on the machine gives the engine (the
// engine refuses weixin: by itself, knowing no such application): its page tells its parent it ran.
constexpr const char* kAppScheme = "test-app";
int appPagesServed = 0;

void serveAppPage(WebKitURISchemeRequest* request, gpointer)
{
    ++appPagesServed;
    static const std::string page = "<html><script>parent.postMessage('ran app', '*');</script></html>";
    GInputStream* stream = g_memory_input_stream_new_from_data(page.data(), gssize(page.size()), nullptr);
    webkit_uri_scheme_request_finish(request, stream, gint64(page.size()), "text/html");
    g_object_unref(stream);
}

// The engine's one context, found through the window of a page it shows.
WebKitWebContext* engineContext()
{
    WebKitWebContext* found = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* at = windows; at && !found; at = at->next)
        if (GtkWidget* child = gtk_bin_get_child(GTK_BIN(at->data)); child && WEBKIT_IS_WEB_VIEW(child))
            found = webkit_web_view_get_context(WEBKIT_WEB_VIEW(child));
    g_list_free(windows);
    return found;
}

// Whether a page of the engine without the app's rule runs the scheme's page in a frame: else a
// row refusing it would show nothing of the rule.
bool engineRunsTheAppSchemeInAFrame(WebKitWebContext* context)
{
    auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, nullptr));
    webkit_settings_set_hardware_acceleration_policy(
        webkit_web_view_get_settings(view), WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    GtkWidget* window = gtk_offscreen_window_new();
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
    gtk_widget_show_all(window);
    const std::string page = std::string("<html><iframe src='") + kAppScheme +
        "://page'></iframe><script>addEventListener('message', function (e) { document.title = e.data; "
        "});</script></html>";
    webkit_web_view_load_html(view, page.c_str(), "http://127.0.0.1/");
    const bool ran = kit::testing::runUntil([&] {
        const gchar* title = webkit_web_view_get_title(view);
        return title && std::string_view(title) == "ran app";
    });
    gtk_widget_destroy(window);
    return ran;
}

// A page's frames run what the page makes itself (data:, blob:, about:) and go to the web; none
// reaches the machine's own files or another application, and a frame refused leaves the page
// loaded as it was. The engine keeps a scheme given to it for the process, so this runs in a fresh
// run of this program.
TEST_F(WebViewTest, FramesRunThePagesOwnDocumentsAndNothingOfTheMachine)
{
    if (!std::getenv("TILLORA_FRAMES_TEST")) {
        EXPECT_TRUE(passesInAFreshRun("WebViewTest.FramesRunThePagesOwnDocumentsAndNothingOfTheMachine",
            {"TILLORA_FRAMES_TEST"}, {"TILLORA_FRAMES_TEST=1"}));
        return;
    }
    WebKitWebContext* context = engineContext();
    ASSERT_TRUE(context);
    webkit_web_context_register_uri_scheme(context, kAppScheme, serveAppPage, nullptr, nullptr);
    ASSERT_TRUE(engineRunsTheAppSchemeInAFrame(context));
    const std::string app = std::string(kAppScheme) + "://page";
    service.answer("/probe", answer("<html>probe</html>"));
    service.answer("/framed", answer("<html><script>parent.postMessage('ran web', '*');</script></html>"));
    const auto running = [](const std::string& kind) {
        // Inside the page's own script, which a plain closing tag would end.
        return "<script>parent.postMessage(\\'ran " + kind + "\\', \\'*\\');<\\/script>";
    };
    struct Case {
        std::string source;
        std::string title;
    } cases[] = {
        {"'/framed'", "ran web"},
        {"'data:text/html," + running("data") + "'", "ran data"},
        {"URL.createObjectURL(new Blob(['" + running("blob") + "'], {type: 'text/html'}))", "ran blob"},
        {"'about:blank#ran'", "at about:blank#ran"},
        {"'file:///etc/hostname'", "at about:blank"},
        {"'resource:///org/webkit/inspector/UserInterface/CodeMirror.css'", "at about:blank"},
        {"'weixin://dl/chat'", "at about:blank"},
        // The engine would run this one: the app's own rule refuses it.
        {"'" + app + "'", "at about:blank"},
    };
    int page = 0;
    for (const Case& c : cases) {
        const std::string& source = c.source;
        const std::string& title = c.title;
        SCOPED_TRACE(source);
        const std::string search = "?" + std::to_string(page++);
        service.answer("/page", answer(pageWithFrame(source)));
        events.clear();
        failures.clear();
        const int served = appPagesServed;
        load(service.baseURL() + "/page" + search);
        // Until the page says what its frame did. A frame may tell it ran after the probe has found
        // it not gone yet, or already at its page: where the row expects the frame to tell, only a
        // frame's word ends the wait.
        ASSERT_TRUE(waitFor([&] {
            const std::string& said = web->title();
            const bool settled = said.starts_with("ran ") ||
                (!title.starts_with("ran ") && said.starts_with("at ") && said != "at about:blank");
            return !failures.empty() || (finished() && (said == title || settled));
        })) << web->title();
        EXPECT_EQ(web->title(), title);
        // Asked for before the probe, whose word comes after: had the app let the frame go, the
        // engine would have asked for the scheme's page by now.
        EXPECT_EQ(appPagesServed, served);
        EXPECT_EQ(web->currentURL(), service.baseURL() + "/page" + search);
        EXPECT_EQ(std::count(events.begin(), events.end(), kit::WebLoadEvent::Started), 1);
        EXPECT_TRUE(failures.empty());
    }
}

// A frame sent on to a file of the machine makes the engine end the page's process (WebKitGTK takes
// the address as the process misbehaving), in or after the load: either way the page is gone, and
// the view says which.
TEST_F(WebViewTest, APageWhoseProcessTheEngineEndsSaysSo)
{
    service.answer("/tofile", redirectTo("file:///etc/hostname"));
    struct Case {
        std::string page;
        std::string failure;
        bool loaded; // the frame comes once the page has loaded
    } cases[] = {
        {R"(<html><title>framed</title><iframe src="/tofile"></iframe></html>)", "网页未能打开", false},
        {R"(<html><title>framed</title></html>)", "网页已停止运行", true},
    };
    int page = 0;
    for (const auto& [html, failure, loaded] : cases) {
        SCOPED_TRACE(failure);
        service.answer("/framed", answer(html));
        events.clear();
        failures.clear();
        load(service.baseURL() + "/framed?" + std::to_string(page++));
        if (loaded) {
            ASSERT_TRUE(waitFor([&] { return finished(); }));
            web->evaluateJavaScript("var frame = document.createElement('iframe'); frame.src = '/tofile'; "
                                    "document.body.appendChild(frame);",
                {});
        }
        ASSERT_TRUE(waitFor([&] { return !failures.empty(); }));
        kit::testing::runUntilIdle();
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_EQ(failures[0].description, failure);
        EXPECT_EQ(finished(), loaded);
        EXPECT_FALSE(web->isLoading());
        EXPECT_EQ(kit::InFlight::count(), 0u);
    }
}

// A hairline one pixel wide at the screen's scale, and a page longer than the view.
const char* const kFinePage = R"(<html><head><meta charset="utf-8"><title>fine</title></head>
<body style="margin:0;background:#fff">
<div style="position:absolute;left:10px;top:10px;width:calc(1px / %scale%);height:40px;background:#000"></div>
<div style="height:3000px"></div></body></html>)";

TEST_F(WebViewTest, APageIsDrawnAtThePhonesScaleWithNoScrollBar)
{
    const std::string device = kit::Screen::main().deviceName();
    for (const char* phone : {"iphone6", "iphone6plus"}) {
        SCOPED_TRACE(phone);
        kit::Screen::main().selectDevice(phone);
        const int scale = int(kit::Screen::main().scale());
        auto page = std::make_shared<kit::WebView>(window->bounds());
        window->addSubview(page);
        // The title and the last picture come by different roads, either of them last: each wakes the look.
        bool changed = false;
        page->setPictureHandler([&] { changed = true; });
        page->setTitleHandler([&](const std::string&) { changed = true; });
        std::string html = kFinePage;
        html.replace(html.find("%scale%"), 7, std::to_string(scale));
        service.answer("/fine", answer(html));
        page->loadRequest(*kit::URL::parse(service.baseURL() + "/fine"));
        const kit::Pixel white{255, 255, 255, 255};
        // Until the line shows somewhere near its place: a dark pixel, which neither the page's white
        // nor the grey of a window not yet drawn into is.
        ASSERT_TRUE(waitFor([&] {
            // Looked at once per change, and only at the fine page.
            if (!std::exchange(changed, false) || page->title() != "fine")
                return false;
            const kit::Image shown = kit::snapshot(*page);
            for (int x = 9 * scale; x < 12 * scale; ++x)
                if (shown.pixel(x, 20 * scale).red < 128)
                    return true;
            return false;
        }));

        const kit::Image shown = kit::snapshot(*page);
        ASSERT_EQ(shown.scale(), scale);
        // One pixel of the line, and white on both sides of it.
        EXPECT_EQ(shown.pixel(10 * scale - 1, 20 * scale), white);
        EXPECT_EQ(shown.pixel(10 * scale, 20 * scale), (kit::Pixel{0, 0, 0, 255}));
        EXPECT_EQ(shown.pixel(10 * scale + 1, 20 * scale), white);
        // Nothing but the page along its right edge.
        int marked = 0;
        for (int x = (320 - 12) * scale; x < 320 * scale; ++x)
            for (int y = 0; y < 200 * scale; ++y)
                marked += !(shown.pixel(x, y) == white);
        EXPECT_EQ(marked, 0);
        page->removeFromSuperview();
    }
    kit::Screen::main().selectDevice(device);
}

// A fresh run of this program finds the engine's switches in its environment before any page
// opens; a value the user set stays. A launcher's start-up id is gone by then: GTK would take it out
// of the environment as the first page opens, while other threads may be reading it. The child
// checks, the parent reads its verdict.
TEST(WebEngineSwitches, AreSetFromTheStartKeepingTheUsersOwnAndTheLaunchersIdGoes)
{
    const auto value = [](const char* name) {
        const char* set = std::getenv(name);
        return std::string(set ? set : "unset");
    };
    if (const char* expected = std::getenv("TILLORA_EXPECTED_SWITCHES")) {
        EXPECT_EQ(value("WEBKIT_DISABLE_DMABUF_RENDERER") + " " + value("GDK_GL") + " " + value("DESKTOP_STARTUP_ID"),
            expected);
        return;
    }
    struct Case {
        std::vector<std::string> userSet;
        std::string expected;
    } cases[] = {
        {{}, "1 disable unset"},
        {{"DESKTOP_STARTUP_ID=launcher-1_TIME0"}, "1 disable unset"},
        {{"WEBKIT_DISABLE_DMABUF_RENDERER=0", "GDK_GL=gles", "DESKTOP_STARTUP_ID=launcher-2_TIME0"}, "0 gles unset"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> set = c.userSet;
        set.push_back("TILLORA_EXPECTED_SWITCHES=" + c.expected);
        EXPECT_TRUE(passesInAFreshRun("WebEngineSwitches.*",
            {"WEBKIT_DISABLE_DMABUF_RENDERER", "GDK_GL", "DESKTOP_STARTUP_ID", "TILLORA_EXPECTED_SWITCHES"}, set))
            << c.expected;
    }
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

// The engine starts once a process, so this runs in a fresh one without a display from the start.
TEST(WebViewWithoutDisplay, APageSaysItNeedsOne)
{
    if (!std::getenv("TILLORA_WITHOUT_DISPLAY")) {
        EXPECT_TRUE(passesInAFreshRun(
            "WebViewWithoutDisplay.*", {"DISPLAY", "WAYLAND_DISPLAY"}, {"TILLORA_WITHOUT_DISPLAY=1"}));
        return;
    }
    auto web = std::make_shared<kit::WebView>(kit::Rect{0, 0, 320, 480});
    std::vector<kit::Error> failures;
    web->setFailureHandler([&](const kit::Error& error) { failures.push_back(error); });
    web->loadRequest(*kit::URL::parse("http://127.0.0.1:9/page"));
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].description, "没有显示器，无法打开网页");
}

// Answers to keep rather than show (attachments, of a type the engine shows and of one it does not;
// a type it cannot show) fail to load, and a download link does nothing. Where the engine would put
// a download depends on the home folder it reads as it starts, so this runs in a fresh run with a
// home of its own, which the parent looks into afterwards.
TEST_F(WebViewTest, NothingIsDownloaded)
{
    if (!std::getenv("TILLORA_DOWNLOAD_TEST")) {
        std::string made = (std::filesystem::temp_directory_path() / "tillora-downloads-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(made.data()));
        const std::filesystem::path root = made;
        std::filesystem::create_directory(root / "home");
        const std::vector<std::string> places = {"HOME=" + (root / "home").string(),
            "XDG_CONFIG_HOME=" + (root / "config").string(), "XDG_DATA_HOME=" + (root / "data").string(),
            "XDG_CACHE_HOME=" + (root / "cache").string()};
        std::vector<std::string> set = places;
        set.push_back("TILLORA_DOWNLOAD_TEST=1");
        EXPECT_TRUE(passesInAFreshRun("WebViewTest.NothingIsDownloaded",
            {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "TILLORA_DOWNLOAD_TEST"}, set));
        // The engine keeps its caches (its media registry) in their own folder; nothing else is written.
        std::vector<std::string> written;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
            if (entry.is_regular_file() && !entry.path().string().starts_with((root / "cache").string()))
                written.push_back(entry.path().lexically_relative(root).string());
        EXPECT_TRUE(written.empty()) << ::testing::PrintToString(written);
        std::filesystem::remove_all(root);
        return;
    }
    const auto attachment = [](std::string body, const std::string& type, const std::string& name) {
        auto made = answer(std::move(body), 200, type);
        made.headers.emplace_back("Content-Disposition", "attachment; filename=\"" + name + "\"");
        return made;
    };
    service.answer("/table", attachment("a,b\n1,2\n", "text/csv", "table.csv"));
    service.answer("/page", attachment("<html><title>kept</title></html>", "text/html", "page.html"));
    service.answer("/unknown", answer(std::string(4096, 'x'), 200, "application/x-tillora-unknown"));
    service.answer("/saved", answer("saved", 200, "text/plain"));
    service.answer("/probe", answer("<html>probe</html>"));
    service.answer("/link", answer(pageFollowing(R"(href="/saved" download)")));
    for (const char* path : {"/table", "/page", "/unknown"}) {
        SCOPED_TRACE(path);
        events.clear();
        failures.clear();
        load(service.baseURL() + path);
        ASSERT_TRUE(waitFor([&] { return !failures.empty() || finished(); }));
        EXPECT_EQ(failures.size(), 1u);
        EXPECT_FALSE(finished());
        EXPECT_FALSE(web->isLoading());
        EXPECT_EQ(kit::InFlight::count(), 0u);
    }
    failures.clear();
    load(service.baseURL() + "/link?saving");
    ASSERT_TRUE(waitFor([&] { return web->title() == "stayed at ?saving"; })) << web->title();
    EXPECT_TRUE(failures.empty());
}

TEST_F(WebViewTest, APageOfAnotherSiteCarriesOnlyTheCookiesThatAllowIt)
{
    // The page comes from 127.0.0.1 and shows a picture of "localhost", another site.
    auto made = [](const char* name, kit::SameSite sameSite) {
        kit::Cookie cookie{name, "1", "localhost", "localhost"};
        cookie.sameSite = sameSite;
        return cookie;
    };
    const kit::Cookie cookies[] = {made("strict", kit::SameSite::Strict), made("lax", kit::SameSite::Lax),
        made("none", kit::SameSite::None), made("unset", kit::SameSite::Unset)};
    for (const auto& cookie : cookies)
        kit::CookieStore::shared().setCookie(cookie);
    const std::string otherSite = "http://localhost:" + std::to_string(service.port());
    service.answer("/page", answer("<html><body><img src=\"" + otherSite + "/probe.png\"></body></html>"));
    service.answer("/probe.png", answer("", 404, "image/png"));
    load(service.baseURL() + "/page");
    ASSERT_TRUE(waitFor([&] { return service.lastRequest("/probe.png").has_value(); }));
    EXPECT_EQ(service.lastRequest("/probe.png")->cookies,
        (std::map<std::string, std::string>{{"none", "1"}, {"unset", "1"}}));
    for (const auto& cookie : cookies)
        kit::CookieStore::shared().deleteCookie(cookie.name, cookie.domain, cookie.path);
}

// Counts GLib's criticals while it lives, and still prints them as GLib would.
class CriticalCount {
public:
    CriticalCount() { previous_ = g_log_set_default_handler(&CriticalCount::heard, &count_); }
    ~CriticalCount() { g_log_set_default_handler(previous_, nullptr); }
    int count() const { return count_; }

private:
    static void heard(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer count)
    {
        if (level & G_LOG_LEVEL_CRITICAL)
            ++*static_cast<std::atomic<int>*>(count);
        g_log_default_handler(domain, level, message, nullptr);
    }
    GLogFunc previous_ = nullptr;
    std::atomic<int> count_ = 0;
};

// The engine's dates end with the year 9999: a cookie lasting longer reaches it all the same (its
// expiry in the future), and quietly. A page's scripts see no cookie's expiry in this engine.
TEST_F(WebViewTest, ACookieLastingPastTheEnginesLastDateStillGoesWithThePage)
{
    const char* const headers[] = {
        "age=1; Max-Age=99999999999999999999999",
        "year10000=1; Expires=Sat, 01 Jan 10000 00:00:00 GMT",
        "year99999=1; Expires=Fri, 31 Dec 99999 23:59:59 GMT",
        "year9999=1; Expires=Fri, 31 Dec 9999 23:59:59 GMT",
    };
    CriticalCount criticals;
    for (const char* header : headers)
        kit::CookieStore::shared().takeSetCookie(header, *kit::URL::parse(service.baseURL()));
    service.answer("/page", answer("<html><body>ok</body></html>"));
    load(service.baseURL() + "/page");
    ASSERT_TRUE(waitFor([&] { return finished(); }));

    EXPECT_EQ(service.lastRequest("/page")->cookies,
        (std::map<std::string, std::string>{{"age", "1"}, {"year10000", "1"}, {"year99999", "1"}, {"year9999", "1"}}));
    EXPECT_EQ(criticals.count(), 0);
}

} // namespace webview
