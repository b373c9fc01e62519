#pragma once
// The browser engine behind WebView: WebKitGTK in offscreen GTK windows, built as a module of its
// own (kit/webengine) and loaded when the first page opens, so a start that shows no page maps
// neither GTK nor WebKit. Both sides are built together by the same compiler; the module uses only
// what these headers define inline. Main thread only, unless said otherwise.
#include "kit/foundation/Error.h"
#include "kit/foundation/Value.h"
#include "kit/net/CookieStore.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kit {

// A load that stopped because another took its place (the platform's "cancelled" code).
inline constexpr std::int64_t kWebLoadCancelled = -999;
// An address that is no web page: views load http and https only (the platform's "unsupported URL").
inline constexpr std::int64_t kWebAddressRefused = -1002;

enum class WebLoadEvent { Started, Committed, Finished };

namespace web {

// The scheme of an address in lower case, "" without one.
inline std::string schemeOf(std::string_view address)
{
    const auto colon = address.find(':');
    if (colon == std::string_view::npos)
        return {};
    std::string scheme(address.substr(0, colon));
    for (char& c : scheme)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return scheme;
}

// Pages the app opens come from the web alone: an http or https address.
inline bool isWebAddress(std::string_view address)
{
    const std::string scheme = schemeOf(address);
    return scheme == "http" || scheme == "https";
}

// Where a page may go itself, in any frame: the web, and documents the page makes (data:, blob:,
// about:), which show nothing of the machine. Never the machine's own files (file:, resource: and
// the engine's other local schemes) nor another application's scheme.
inline bool isPageAddress(std::string_view address)
{
    const std::string scheme = schemeOf(address);
    return isWebAddress(address) || scheme == "data" || scheme == "blob" || scheme == "about";
}

// What a page tells its view.
class PageListener {
public:
    virtual void loadChanged(WebLoadEvent event) = 0;
    // The engine's own error (kWebLoadCancelled for a load another replaced); a "finished" follows.
    virtual void loadFailed(const Error& error) = 0;
    virtual void titleChanged(const std::string& title) = 0;
    // The page drew something new.
    virtual void damaged() = 0;
    // A bridge message with its frame's origin; `reply` answers the page's promise, once.
    virtual void message(const Value& data, const std::string& origin, std::function<void(const Value&)> reply) = 0;

protected:
    ~PageListener() = default;
};

using ScriptDone = std::function<void(std::optional<Value>, std::optional<Error>)>;
// `scale` pixels make a point.
using PictureShow = std::function<void(const std::uint8_t* pixels, int width, int height, int stride, double scale)>;

// One page in its offscreen window. Destroying it stops its calls: neither the listener nor a
// script's `done` hears from it again.
class Page {
public:
    virtual ~Page() = default;
    virtual void load(const std::string& address) = 0;
    virtual void stop() = 0;
    virtual bool isLoading() const = 0;
    // The address shown now, "" before the first load.
    virtual std::string address() const = 0;
    // In points.
    virtual void resize(int width, int height) = 0;
    // In the page's own world, or in the bridge's, which pages cannot reach. The result comes back as JSON.
    virtual void evaluate(const std::string& script, bool inBridgeWorld, ScriptDone done) = 0;
    // Lends the page as last drawn to `show`: premultiplied pixels as Canvas::drawPixels takes them,
    // valid during the call. False (and `show` not called) when there is nothing yet.
    virtual bool showPicture(const PictureShow& show) = 0;
};

class Engine {
public:
    // A page of width x height points, drawn at `scale` pixels a point (the phone's).
    virtual std::unique_ptr<Page> makePage(PageListener& listener, int width, int height, int scale) = 0;
    // Cookies of every page; `done` runs when the engine has taken the change (or refused it).
    virtual void setCookie(const Cookie& cookie, std::function<void()> done) = 0;
    virtual void deleteCookie(const Cookie& cookie, std::function<void()> done) = 0;

protected:
    ~Engine() = default;
};

// Runs a task on the main loop; any thread may call it.
using PostToMain = std::function<void(std::function<void()>)>;

// The module's one entry point: starts GTK on the calling (main) thread with its sources dispatched
// through `post`; null when GTK cannot start (no display). Called once.
inline constexpr const char* kEngineModule = "libtillora-webengine.so";
inline constexpr const char* kEngineEntry = "tillora_start_web_engine";
using EngineEntry = Engine*(const PostToMain& post);

// Loads the module from the program's own folder and starts it, on first call; null (and said in
// the log) where there is none or it cannot start.
Engine* engine();

} // namespace web
} // namespace kit
