#include "kit/web/WebView.h"

#include "kit/foundation/InFlight.h"
#include "kit/foundation/URL.h"
#include "kit/graphics/Canvas.h"
#include "kit/net/HttpClient.h"
#include "kit/ui/Touch.h"
#include "kit/web/BridgeScripts.h"
#include "kit/web/GtkPump.h"
#include "kit/web/WebCookies.h"

#include <webkit2/webkit2.h>

namespace kit {
namespace {

// One engine context for the process, kept in memory only, so runs leave no web data behind.
WebKitWebContext* sharedContext()
{
    static WebKitWebContext* context = [] {
        WebKitWebsiteDataManager* data = webkit_website_data_manager_new_ephemeral();
        WebKitWebContext* made = webkit_web_context_new_with_website_data_manager(data);
        g_object_unref(data);
        webkit_web_context_set_cache_model(made, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
        return made;
    }();
    return context;
}

std::optional<Value> jsonOf(JSCValue* value)
{
    if (!value || jsc_value_is_undefined(value))
        return Value();
    gchar* json = jsc_value_to_json(value, 0);
    if (!json)
        return Value();
    Value parsed = Value::parse(json, nullptr, false);
    g_free(json);
    if (parsed.is_discarded())
        return std::nullopt;
    return parsed;
}

Error errorOf(const GError* error)
{
    Error made{kURLErrorDomain, -1, error ? error->message : "load failed"};
    if (error && g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED))
        made.code = kWebLoadCancelled;
    return made;
}

// The page's pixels (premultiplied BGRA in native order) as a straight-alpha RGBA image.
Image imageOf(cairo_surface_t* source, int width, int height)
{
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(copy);
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(copy);
    Image image(width, height);
    const unsigned char* rows = cairo_image_surface_get_data(copy);
    const int stride = cairo_image_surface_get_stride(copy);
    std::uint8_t* out = image.data();
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(rows + y * stride);
        for (int x = 0; x < width; ++x, out += 4) {
            const std::uint32_t p = row[x];
            const std::uint8_t a = p >> 24;
            auto straight = [a](std::uint32_t c) { return std::uint8_t(a ? (c * 255 + a / 2) / a : 0); };
            out[0] = straight((p >> 16) & 0xff);
            out[1] = straight((p >> 8) & 0xff);
            out[2] = straight(p & 0xff);
            out[3] = a;
        }
    }
    cairo_surface_destroy(copy);
    return image;
}

} // namespace

// The GTK side of one view. Signal handlers get the engine; it disconnects them before it goes.
// Async calls hold a weak reference, so a view gone meanwhile is never called back.
struct WebView::Engine : std::enable_shared_from_this<WebView::Engine> {
    WebView* owner = nullptr;
    GtkWidget* window = nullptr;
    WebKitWebView* view = nullptr;
    GCancellable* cancellable = g_cancellable_new();
    bool failed = false;
    std::optional<InFlight> underWay; // from a load's start until the engine ends it, however
    // A load the owner asked for has neither finished nor failed yet.
    bool asked = false;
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
        if (owner->failureHandler_)
            owner->failureHandler_(Error{kURLErrorDomain, kWebLoadCancelled, "load cancelled"});
    }

    ~Engine()
    {
        g_cancellable_cancel(cancellable);
        g_object_unref(cancellable);
        if (view) {
            g_signal_handlers_disconnect_by_data(view, this);
            g_signal_handlers_disconnect_by_data(webkit_web_view_get_user_content_manager(view), this);
        }
        if (window) {
            g_signal_handlers_disconnect_by_data(window, this);
            gtk_widget_destroy(window);
        }
    }

    void build(Size size)
    {
        WebKitUserContentManager* content = webkit_user_content_manager_new();
        WebKitUserScript* page = webkit_user_script_new(web::kPageScript, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
            WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        WebKitUserScript* world = webkit_user_script_new_for_world(web::kWorldScript,
            WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, web::kBridgeWorld,
            nullptr, nullptr);
        webkit_user_content_manager_add_script(content, page);
        webkit_user_content_manager_add_script(content, world);
        webkit_user_script_unref(page);
        webkit_user_script_unref(world);
        const std::string signal = std::string("script-message-with-reply-received::") + web::kBridgeHandler;
        g_signal_connect(content, signal.c_str(), G_CALLBACK(onMessage), this);
        webkit_user_content_manager_register_script_message_handler_with_reply(
            content, web::kBridgeHandler, web::kBridgeWorld);

        view = WEBKIT_WEB_VIEW(g_object_new(
            WEBKIT_TYPE_WEB_VIEW, "web-context", sharedContext(), "user-content-manager", content, nullptr));
        g_object_unref(content);
        webkit_settings_set_hardware_acceleration_policy(
            webkit_web_view_get_settings(view), WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
        window = gtk_offscreen_window_new();
        resize(size);
        gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
        gtk_widget_show_all(window);
        g_signal_connect(view, "load-changed", G_CALLBACK(onLoadChanged), this);
        g_signal_connect(view, "load-failed", G_CALLBACK(onLoadFailed), this);
        g_signal_connect(view, "notify::title", G_CALLBACK(onTitle), this);
        g_signal_connect(window, "damage-event", G_CALLBACK(onDamage), this);
    }

    void resize(Size size)
    {
        const int width = std::max(1, int(size.width));
        const int height = std::max(1, int(size.height));
        gtk_window_set_default_size(GTK_WINDOW(window), width, height);
        gtk_window_resize(GTK_WINDOW(window), width, height);
    }

    static void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data)
    {
        auto* self = static_cast<Engine*>(data);
        auto& handler = self->owner->loadHandler_;
        switch (event) {
        case WEBKIT_LOAD_STARTED:
            self->underWay.emplace();
            self->failed = false;
            self->committed = self->drawn = false;
            self->updateLabel();
            if (handler)
                handler(WebLoadEvent::Started);
            break;
        case WEBKIT_LOAD_COMMITTED:
            self->committed = true;
            if (handler)
                handler(WebLoadEvent::Committed);
            break;
        case WEBKIT_LOAD_FINISHED:
            self->underWay.reset();
            // The engine ends a failed load with "finished" too; the failure has been told.
            if (!self->failed) {
                self->asked = false;
                if (handler)
                    handler(WebLoadEvent::Finished);
            }
            break;
        default:
            break;
        }
    }

    static gboolean onLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar*, GError* error, gpointer data)
    {
        auto* self = static_cast<Engine*>(data);
        self->failed = true;
        // Whether the engine tells a replaced load depends on how far it got; the view tells it
        // itself, once, when the next load is asked for.
        const Error told = errorOf(error);
        if (told.code == kWebLoadCancelled)
            return TRUE;
        self->asked = false;
        if (self->owner->failureHandler_)
            self->owner->failureHandler_(told);
        // Handled: the owner says what failed. The engine's own error page would be a load of its
        // own, racing (and sometimes swallowing) the load the owner asks for next.
        return TRUE;
    }

    static void onTitle(GObject*, GParamSpec*, gpointer data)
    {
        auto* self = static_cast<Engine*>(data);
        const gchar* title = webkit_web_view_get_title(self->view);
        self->owner->title_ = title ? title : "";
        self->updateLabel();
        if (self->owner->titleHandler_)
            self->owner->titleHandler_(self->owner->title_);
    }

    static gboolean onDamage(GtkWidget*, GdkEvent*, gpointer data)
    {
        auto* self = static_cast<Engine*>(data);
        self->owner->pictureStale_ = true;
        self->owner->setNeedsDisplay();
        if (self->committed && !self->drawn) {
            self->drawn = true;
            self->updateLabel();
        }
        if (self->owner->pictureHandler_)
            self->owner->pictureHandler_();
        return FALSE;
    }

    static gboolean onMessage(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply, gpointer data)
    {
        auto* self = static_cast<Engine*>(data);
        std::string origin;
        if (JSCValue* from = jsc_value_object_get_property(message, "origin")) {
            if (jsc_value_is_string(from)) {
                gchar* text = jsc_value_to_string(from);
                origin = text;
                g_free(text);
            }
            g_object_unref(from);
        }
        Value body;
        if (JSCValue* sent = jsc_value_object_get_property(message, "data")) {
            body = jsonOf(sent).value_or(Value());
            g_object_unref(sent);
        }
        // The reply may be called later or never; the engine rejects the page's promise if never.
        webkit_script_message_reply_ref(reply);
        auto context = std::shared_ptr<JSCContext>(
            JSC_CONTEXT(g_object_ref(jsc_value_get_context(message))), [](JSCContext* c) { g_object_unref(c); });
        auto held = std::shared_ptr<WebKitScriptMessageReply>(reply, webkit_script_message_reply_unref);
        auto answered = std::make_shared<bool>(false);
        Reply answer = [held, context, answered](const Value& value) {
            if (*answered)
                return;
            *answered = true;
            JSCValue* made = jsc_value_new_from_json(context.get(), value.dump().c_str());
            webkit_script_message_reply_return_value(held.get(), made);
            g_object_unref(made);
        };
        if (self->owner->messageHandler_)
            self->owner->messageHandler_(body, origin, std::move(answer));
        return TRUE;
    }
};

WebView::WebView(const Rect& frame) : View(frame)
{
    setBackgroundColor(Color{1, 1, 1, 1});
    if (!gtk::start())
        return;
    engine_ = std::make_shared<Engine>();
    engine_->owner = this;
    engine_->build(bounds().size);
}

WebView::~WebView() = default;

bool WebView::engineAvailable()
{
    return gtk::start();
}

void WebView::loadRequest(const URL& url)
{
    if (!engine_) {
        if (failureHandler_)
            failureHandler_(Error{kURLErrorDomain, -1, "没有显示器，无法打开网页"});
        return;
    }
    engine_->tellReplaced();
    engine_->asked = true;
    engine_->underWay.emplace(); // from the asking: the cookies go over first
    std::weak_ptr<Engine> weak = engine_;
    const std::string address = url.string();
    // The page must carry the cookies of the moment it is asked for.
    engine_->pendingLoad = web::mirrorCookies(sharedContext(), [weak, address] {
        if (auto engine = weak.lock())
            webkit_web_view_load_uri(engine->view, address.c_str());
    });
}

void WebView::stopLoading()
{
    if (!engine_)
        return;
    engine_->pendingLoad.cancel();
    webkit_web_view_stop_loading(engine_->view);
    engine_->tellReplaced();
}

bool WebView::isLoading() const
{
    return engine_ && webkit_web_view_is_loading(engine_->view);
}

std::string WebView::currentURL() const
{
    const gchar* uri = engine_ ? webkit_web_view_get_uri(engine_->view) : nullptr;
    return uri ? uri : "";
}

namespace {

struct ScriptCall {
    std::weak_ptr<void> alive;
    WebView::ScriptResult done;
};

void scriptFinished(GObject* source, GAsyncResult* result, gpointer data)
{
    std::unique_ptr<ScriptCall> call(static_cast<ScriptCall*>(data));
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
    if (call->alive.expired() || !call->done) {
        if (error)
            g_error_free(error);
        if (value)
            g_object_unref(value);
        return;
    }
    if (!value) {
        Error failed{"kit.web.script", error ? error->code : -1, error ? error->message : "script failed"};
        if (error)
            g_error_free(error);
        call->done(std::nullopt, failed);
        return;
    }
    auto json = jsonOf(value);
    g_object_unref(value);
    call->done(json, std::nullopt);
}

} // namespace

void WebView::evaluateJavaScript(const std::string& script, ScriptResult done)
{
    if (!engine_) {
        if (done)
            done(std::nullopt, Error{"kit.web.script", -1, "no web engine on this machine"});
        return;
    }
    webkit_web_view_evaluate_javascript(engine_->view, script.c_str(), gssize(script.size()), nullptr, nullptr,
        engine_->cancellable, scriptFinished, new ScriptCall{engine_, std::move(done)});
}

void WebView::runInBridgeWorld(const std::string& script, ScriptResult done)
{
    if (!engine_)
        return;
    webkit_web_view_evaluate_javascript(engine_->view, script.c_str(), gssize(script.size()), web::kBridgeWorld,
        nullptr, engine_->cancellable, scriptFinished, new ScriptCall{engine_, std::move(done)});
}

const Image& WebView::picture()
{
    if (pictureStale_ && engine_) {
        if (cairo_surface_t* surface = gtk_offscreen_window_get_surface(GTK_OFFSCREEN_WINDOW(engine_->window))) {
            const GtkAllocation size = [&] {
                GtkAllocation a;
                gtk_widget_get_allocation(engine_->window, &a);
                return a;
            }();
            picture_ = imageOf(surface, size.width, size.height);
        }
        pictureStale_ = false;
    }
    static const Image none;
    return picture_ ? *picture_ : none;
}

void WebView::draw(Canvas& canvas, const Rect& rect)
{
    View::draw(canvas, rect);
    const Image& page = picture();
    if (!page.isEmpty())
        canvas.drawImage(page, Rect{{0, 0}, page.size()});
}

void WebView::sizeDidChange(Size oldSize)
{
    View::sizeDidChange(oldSize);
    if (engine_)
        engine_->resize(bounds().size);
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
    std::weak_ptr<View> weak = weak_from_this();
    runInBridgeWorld(script, [weak](std::optional<Value> editable, std::optional<Error>) {
        auto self = weak.lock();
        if (self && editable && editable->is_boolean() && editable->get<bool>())
            self->becomeFirstResponder();
    });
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
