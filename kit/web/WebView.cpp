#include "kit/web/WebView.h"

#include "kit/foundation/BindWeak.h"
#include "kit/foundation/InFlight.h"
#include "kit/foundation/URL.h"
#include "kit/graphics/Canvas.h"
#include "kit/net/HttpClient.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Touch.h"
#include "kit/web/BridgeScripts.h"
#include "kit/web/WebCookies.h"

#include <algorithm>

namespace kit {
namespace {

// The engine's windows are whole points at whole scales, and at least one.
int side(double points)
{
    return std::max(1, int(points));
}

} // namespace

// One view's page, and what the view knows of its load. Async calls hold a weak reference, so a
// view gone meanwhile is never called back.
struct WebView::PageState final : web::PageListener {
    WebView* owner = nullptr;
    std::unique_ptr<web::Page> page;
    bool failed = false;
    std::optional<InFlight> underWay; // from a load's start until the engine ends it, however
    // A load the owner asked for has neither finished nor failed yet.
    bool asked = false;
    // The view told the engine's load as cancelled itself; the engine's own word of it is not told again.
    bool cancelTold = false;
    // The new page has committed, and has been drawn since.
    bool committed = false;
    bool drawn = false;
    Cancellable pendingLoad;

    // What the view shows to finders (the simulator's waitfor): the title of a page once drawn.
    void updateLabel() { owner->setAccessibilityLabel(drawn ? owner->title_ : std::string()); }

    void tellReplaced()
    {
        if (!asked)
            return;
        asked = false;
        cancelTold = true;
        if (owner->failureHandler_)
            owner->failureHandler_(Error{kURLErrorDomain, kWebLoadCancelled, "load cancelled"});
    }

    void loadChanged(WebLoadEvent event) override
    {
        auto& handler = owner->loadHandler_;
        switch (event) {
        case WebLoadEvent::Started:
            underWay.emplace();
            failed = cancelTold = false;
            committed = drawn = false;
            updateLabel();
            break;
        case WebLoadEvent::Committed:
            committed = true;
            break;
        case WebLoadEvent::Finished:
            underWay.reset();
            // The engine ends a failed load with "finished" too; the failure has been told.
            if (failed)
                return;
            asked = false;
            break;
        }
        if (handler)
            handler(event);
    }

    void loadFailed(const Error& error) override
    {
        failed = true;
        // Whether the engine tells a replaced load depends on how far it got, so the view tells it
        // itself when the next load is asked for. A load stopped otherwise (the page's own
        // window.stop()) is told here: no load may follow it.
        if (error.code == kWebLoadCancelled && cancelTold)
            return;
        asked = false;
        if (owner->failureHandler_)
            owner->failureHandler_(error);
    }

    void titleChanged(const std::string& title) override
    {
        owner->title_ = title;
        updateLabel();
        if (owner->titleHandler_)
            owner->titleHandler_(owner->title_);
    }

    void damaged() override
    {
        owner->setNeedsDisplay();
        if (committed && !drawn) {
            drawn = true;
            updateLabel();
        }
        if (owner->pictureHandler_)
            owner->pictureHandler_();
    }

    void message(const Value& data, const std::string& origin, std::function<void(const Value&)> reply) override
    {
        if (owner->messageHandler_)
            owner->messageHandler_(data, origin, std::move(reply));
    }
};

WebView::WebView(const Rect& frame) : View(frame)
{
    setBackgroundColor(Color{1, 1, 1, 1});
    web::Engine* engine = web::engine();
    if (!engine)
        return;
    page_ = std::make_shared<PageState>();
    page_->owner = this;
    page_->page =
        engine->makePage(*page_, side(bounds().size.width), side(bounds().size.height), side(Screen::main().scale()));
}

WebView::~WebView() = default;

bool WebView::engineAvailable()
{
    return web::engine() != nullptr;
}

void WebView::loadRequest(const URL& url)
{
    if (!web::isWebAddress(url.string())) {
        if (failureHandler_)
            failureHandler_(Error{kURLErrorDomain, kWebAddressRefused, "不支持的网址"});
        return;
    }
    if (!page_) {
        if (failureHandler_)
            failureHandler_(Error{kURLErrorDomain, -1, "没有显示器，无法打开网页"});
        return;
    }
    page_->tellReplaced();
    page_->asked = true;
    page_->underWay.emplace(); // from the asking: the cookies go over first
    std::weak_ptr<PageState> weak = page_;
    const std::string address = url.string();
    // The page must carry the cookies of the moment it is asked for.
    page_->pendingLoad = web::mirrorCookies(*web::engine(), [weak, address] {
        if (auto state = weak.lock())
            state->page->load(address);
    });
}

void WebView::stopLoading()
{
    if (!page_)
        return;
    page_->pendingLoad.cancel();
    page_->page->stop();
    page_->tellReplaced();
}

bool WebView::isLoading() const
{
    return page_ && page_->page->isLoading();
}

std::string WebView::currentURL() const
{
    return page_ ? page_->page->address() : "";
}

void WebView::evaluateJavaScript(const std::string& script, ScriptResult done)
{
    if (!page_) {
        if (done)
            done(std::nullopt, Error{"kit.web.script", -1, "no web engine on this machine"});
        return;
    }
    page_->page->evaluate(script, false, std::move(done));
}

void WebView::runInBridgeWorld(const std::string& script, ScriptResult done)
{
    if (page_)
        page_->page->evaluate(script, true, std::move(done));
}

void WebView::draw(Canvas& canvas, const Rect& rect)
{
    View::draw(canvas, rect);
    if (page_)
        page_->page->showPicture(
            [&canvas](const std::uint8_t* pixels, int width, int height, int stride, double scale) {
                canvas.drawPixels(pixels, width, height, stride, Rect{0, 0, width / scale, height / scale});
            });
}

void WebView::sizeDidChange(Size oldSize)
{
    View::sizeDidChange(oldSize);
    if (page_)
        page_->page->resize(side(bounds().size.width), side(bounds().size.height));
}

void WebView::touchesBegan(const Touches& touches)
{
    lastTouch_ = touches.front()->location(this);
    dragged_ = false;
}

void WebView::touchesMoved(const Touches& touches)
{
    const Point at = touches.front()->location(this);
    const double dx = lastTouch_.x - at.x;
    const double dy = lastTouch_.y - at.y;
    lastTouch_ = at;
    dragged_ = true;
    runInBridgeWorld("window.scrollBy(" + std::to_string(dx) + ", " + std::to_string(dy) + ")", {});
}

void WebView::touchesEnded(const Touches& touches)
{
    if (dragged_)
        return;
    const Point at = touches.front()->location(this);
    std::string script = web::kTapScript;
    script.replace(script.find("%x%"), 3, std::to_string(at.x));
    script.replace(script.find("%y%"), 3, std::to_string(at.y));
    runInBridgeWorld(script, bindWeak(this, [](WebView& self, std::optional<Value> editable, std::optional<Error>) {
        if (editable && editable->is_boolean() && editable->get<bool>())
            self.becomeFirstResponder();
    }));
}

void WebView::insertText(std::string_view text)
{
    runInBridgeWorld("document.execCommand('insertText', false, " + Value(std::string(text)).dump() + ")", {});
}

void WebView::deleteBackward()
{
    runInBridgeWorld("document.execCommand('delete', false)", {});
}

} // namespace kit
