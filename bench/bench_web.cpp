// The web page road: opening the activity page against the same page in a bare WebKitGTK view, and
// the page bridge's round trip. Needs an X display (run under xvfb-run without one).
#include "app/Library/DDNavigationController.h"
#include "app/Library/Model/TLHomeActivityModel.h"
#include "app/discovery/DDActivityWebViewController.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/URL.h"
#include "kit/ui/Rendering.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Window.h"
#include "kit/web/WebView.h"
#include "LoopbackServer.h"

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <webkit2/webkit2.h>
// Last: X11's macros (Success, None...) would break the headers above.
#include <gdk/gdkx.h>

#include <chrono>
#include <string>

namespace {

// The number of messages per iteration. The page's total time is divided by this count to give the
// time of one round trip.
constexpr int kRoundTrips = 200;

// A small activity page and a page that sends messages to the app one after the other.
const char* kActivityPage = R"page(<!doctype html><html><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width"><title>春耕备耕专家直播</title></head>
<body style="font-family:sans-serif;margin:16px"><h2>春耕备耕专家直播</h2>
<p>农技专家在线讲解春耕备耕要点：选种、整地、施肥和病虫害预防。</p>
<button onclick="window.tillora.postMessage('s=1&t=春耕备耕专家直播')">分享</button></body></html>)page";

// roundTrips awaits the answer to each postMessage before it sends the next. It then posts
// {elapsed: total milliseconds}, and that message ends the iteration.
const char* kBridgePage = R"page(<!doctype html><html><head><meta charset="utf-8"><title>bridge</title>
<script>
async function roundTrips(n) {
    const start = performance.now();
    for (let i = 0; i < n; ++i)
        await window.tillora.postMessage({ping: i});
    window.tillora.postMessage({elapsed: performance.now() - start});
}
</script></head><body>桥</body></html>)page";

// Serves both pages from one loopback server, started in the constructor once both routes are set.
class PageServer {
public:
    PageServer()
    {
        auto& server = loopback_.server();
        server.Get("/h5/activity", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(kActivityPage, "text/html; charset=utf-8");
        });
        server.Get("/bridge", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(kBridgePage, "text/html; charset=utf-8");
        });
        // Turns off Nagle's delay so that small answers are not held back on the loopback link.
        server.set_tcp_nodelay(true);
        loopback_.start();
    }
    std::string address(const std::string& path) const { return loopback_.baseURL() + path; }

private:
    bench::LoopbackServer loopback_;
};

// Made on first use and kept for the rest of the run, so every benchmark shares one server.
PageServer& pages()
{
    static PageServer running;
    return running;
}

// Marks the benchmark as skipped when there is no engine. Callers return at once when it gives
// false.
bool engineOrSkip(benchmark::State& state)
{
    if (kit::WebView::engineAvailable())
        return true;
    state.SkipWithError("no web engine: needs an X display");
    return false;
}

// From the push of the activity screen to the first picture of its page drawn into the view.
void BM_openActivityPage(benchmark::State& state)
{
    if (!engineOrSkip(state))
        return;
    auto& loop = kit::RunLoop::main();
    auto window = std::make_shared<kit::Window>(kit::Rect{0, 0, 375, 667});
    // A window with a navigation stack, so that the activity screen is pushed just as in the app.
    auto root = std::make_shared<DDBaseViewController>();
    auto nav = DDNavigationController::initWithRootViewController(root);
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    auto activity = std::make_shared<TLHomeActivityModel>();
    activity->title = "春耕备耕专家直播";
    activity->url = pages().address("/h5/activity?id=1");
    for (auto _ : state) {
        auto screen = DDActivityWebViewController::initWithActivityModel(activity);
        nav->pushViewController(screen, false);
        bool committed = false;
        bool drawn = false;
        auto web = screen->webView();
        // committed becomes true on the first load event other than Started. drawn is set only by
        // a picture that comes after that, so a picture of the still-blank view does not end the
        // wait.
        web->setLoadHandler(
            [&](kit::WebLoadEvent event) { committed = committed || event != kit::WebLoadEvent::Started; });
        web->setPictureHandler([&] { drawn = drawn || committed; });
        // Turns the main loop until the page is drawn or the limit of 20 runs out. A timeout is
        // recorded as an error, but the iteration still goes on.
        if (!loop.runUntil([&] { return drawn; }, 20))
            state.SkipWithError("the page was never drawn");
        window->layoutIfNeeded();
        benchmark::DoNotOptimize(kit::snapshot(*web).size());
        // The pop, and draining the loop afterwards, are left out of the timing, so the next
        // iteration starts again with only the root screen.
        state.PauseTiming();
        nav->popViewController(false);
        loop.runUntilIdle();
        state.ResumeTiming();
    }
}
// Real time is used because the work is spread over waits in the loop and over the engine's own
// processes. MinTime(3) keeps the benchmark running for at least 3 seconds.
BENCHMARK(BM_openActivityPage)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3);

// Shared with the two GTK callbacks through their data pointer. The flags mean the same as
// committed and drawn above.
struct BareLoad {
    bool committed = false;
    bool drawn = false;
};

void bareLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data)
{
    if (event != WEBKIT_LOAD_STARTED)
        static_cast<BareLoad*>(data)->committed = true;
}

gboolean bareDamage(GtkWidget*, GdkEvent*, gpointer data)
{
    auto* load = static_cast<BareLoad*>(data);
    load->drawn = load->drawn || load->committed;
    // Returning FALSE lets the damage event go on to GTK's other handlers.
    return FALSE;
}

// The same page in a WebKitGTK view in an offscreen window, GTK's own loop turning, nothing else.
void BM_bareWebKitGTK(benchmark::State& state)
{
    if (!engineOrSkip(state))
        return;
    const std::string address = pages().address("/h5/activity?id=1");
    // At the phone's scale, as the app's pages are drawn.
    gdk_x11_display_set_window_scale(gdk_display_get_default(), int(kit::Screen::main().scale()));
    for (auto _ : state) {
        BareLoad load;
        // A new window and a new view in each iteration, so every load starts from nothing, as a
        // freshly pushed screen does.
        GtkWidget* window = gtk_offscreen_window_new();
        auto* view = WEBKIT_WEB_VIEW(webkit_web_view_new());
        webkit_settings_set_hardware_acceleration_policy(
            webkit_web_view_get_settings(view), WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
        gtk_window_set_default_size(GTK_WINDOW(window), 375, 603);
        gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
        gtk_widget_show_all(window);
        // Connected after show_all but before load_uri, so the load's first events are caught.
        g_signal_connect(view, "load-changed", G_CALLBACK(bareLoadChanged), &load);
        g_signal_connect(window, "damage-event", G_CALLBACK(bareDamage), &load);
        webkit_web_view_load_uri(view, address.c_str());
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!load.drawn && std::chrono::steady_clock::now() < limit)
            g_main_context_iteration(nullptr, TRUE);
        if (!load.drawn)
            state.SkipWithError("the page was never drawn");
        benchmark::DoNotOptimize(gtk_offscreen_window_get_surface(GTK_OFFSCREEN_WINDOW(window)));
        state.PauseTiming();
        // load lives on this iteration's stack, so its handlers are disconnected before it goes
        // out of scope.
        g_signal_handlers_disconnect_by_data(view, &load);
        g_signal_handlers_disconnect_by_data(window, &load);
        gtk_widget_destroy(window);
        // Drains whatever is pending from the destroy, without blocking, so the next iteration
        // starts with an empty queue.
        while (g_main_context_iteration(nullptr, FALSE)) {}
        state.ResumeTiming();
    }
}
BENCHMARK(BM_bareWebKitGTK)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3);

// One message from the page to the app's handler and its answer back to the page, timed by the page.
void BM_bridgeRoundTrip(benchmark::State& state)
{
    if (!engineOrSkip(state))
        return;
    auto& loop = kit::RunLoop::main();
    auto web = std::make_shared<kit::WebView>(kit::Rect{0, 0, 375, 603});
    // -1 means no elapsed time has arrived yet. It is reset before each iteration and tested for
    // >= 0.
    double elapsedMs = -1;
    // Answers every message except the closing {elapsed} one. Each reply is what lets the page's
    // await go on to the next message.
    web->setMessageHandler([&](const kit::Value& data, const std::string&, kit::WebView::Reply reply) {
        if (data.is_object() && data.contains("elapsed"))
            elapsedMs = data["elapsed"].get<double>();
        else
            reply("data recived");
    });
    bool loaded = false;
    web->setLoadHandler([&](kit::WebLoadEvent event) { loaded = loaded || event == kit::WebLoadEvent::Finished; });
    web->loadRequest(*kit::URL::parse(pages().address("/bridge")));
    if (!loop.runUntil([&] { return loaded; }, 20)) {
        state.SkipWithError("the bridge page did not load");
        return;
    }
    for (auto _ : state) {
        elapsedMs = -1;
        // The trailing "; 0" makes the script's value a plain number rather than the promise that
        // roundTrips returns.
        web->evaluateJavaScript("roundTrips(" + std::to_string(kRoundTrips) + "); 0", {});
        if (!loop.runUntil([&] { return elapsedMs >= 0; }, 20)) {
            state.SkipWithError("the page never finished its round trips");
            return;
        }
        // Manual time in seconds per round trip. For example, 200 trips in 40 ms gives 40 / 1000 /
        // 200 = 0.0002 s, shown as 200 µs.
        state.SetIterationTime(elapsedMs / 1000 / kRoundTrips);
    }
}
// Exactly ten iterations of 200 round trips each, timed only by the page's own clock.
BENCHMARK(BM_bridgeRoundTrip)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(10);

} // namespace
