// WebKitGTK behind kit/web/WebEngine.h: one engine context for the process, each page a WebKit view
// in an offscreen GTK window.
#include "kit/net/HttpClient.h"
#include "kit/web/BridgeScripts.h"
#include "kit/web/WebEngine.h"
#include "kit/webengine/GtkPump.h"

#include <gdk/gdkx.h>
#include <webkit2/webkit2.h>
// X11 defines a macro None, which the cookies' SameSite::None also names.
#undef None

#include <algorithm>
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>

namespace kit::web {
namespace {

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

// Any frame may go to the web or to a document of the page's own making, and nowhere else.
bool staysInThePage(WebKitNavigationPolicyDecision* decision)
{
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(decision);
    const gchar* address = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    return address && isPageAddress(address);
}

// An answer the engine shows in its frame, rather than one it would save as a file: a type it
// shows, and no attachment (judged as the engine does: the disposition's first word).
bool isShown(WebKitResponsePolicyDecision* decision)
{
    if (!webkit_response_policy_decision_is_mime_type_supported(decision))
        return false;
    SoupMessageHeaders* headers =
        webkit_uri_response_get_http_headers(webkit_response_policy_decision_get_response(decision));
    const char* disposition = headers ? soup_message_headers_get_one(headers, "Content-Disposition") : nullptr;
    if (!disposition)
        return true;
    gchar* kind = g_strstrip(g_strndup(disposition, std::strcspn(disposition, ";")));
    const bool attachment = g_ascii_strcasecmp(kind, "attachment") == 0;
    g_free(kind);
    return !attachment;
}

gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer)
{
    const bool allowed = type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE
        ? isShown(WEBKIT_RESPONSE_POLICY_DECISION(decision))
        : staysInThePage(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    if (allowed)
        return FALSE; // the engine's own handling
    // A refused answer of the main frame ends its load as failed.
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

// Nothing is ever saved: the engine would write it into the home folder, silently and whole.
void refuseDownload(WebKitWebContext*, WebKitDownload* download, gpointer)
{
    webkit_download_cancel(download);
}

struct ScriptCall {
    std::weak_ptr<const bool> alive;
    ScriptDone done;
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

// Signal handlers get the page; it disconnects them before it goes. Async calls hold a weak
// reference to `alive_`, so a page gone meanwhile is never called back.
class WebKitPage final : public Page {
public:
    WebKitPage(PageListener& listener, WebKitWebContext* context, int width, int height) : listener_(listener)
    {
        WebKitUserContentManager* content = webkit_user_content_manager_new();
        // The bridge is the main frame's alone: a frame inside it, from wherever, cannot speak for the page.
        WebKitUserScript* page = webkit_user_script_new(kPageScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
            WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        WebKitUserScript* world = webkit_user_script_new_for_world(kWorldScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
            WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kBridgeWorld, nullptr, nullptr);
        webkit_user_content_manager_add_script(content, page);
        webkit_user_content_manager_add_script(content, world);
        webkit_user_script_unref(page);
        webkit_user_script_unref(world);
        // A phone shows no scroll bar beside a page at rest.
        WebKitUserStyleSheet* style = webkit_user_style_sheet_new(
            kNoScrollBars, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES, WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr);
        webkit_user_content_manager_add_style_sheet(content, style);
        webkit_user_style_sheet_unref(style);
        const std::string signal = std::string("script-message-with-reply-received::") + kBridgeHandler;
        g_signal_connect(content, signal.c_str(), G_CALLBACK(onMessage), this);
        webkit_user_content_manager_register_script_message_handler_with_reply(content, kBridgeHandler, kBridgeWorld);

        view_ = WEBKIT_WEB_VIEW(
            g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content, nullptr));
        g_object_unref(content);
        webkit_settings_set_hardware_acceleration_policy(
            webkit_web_view_get_settings(view_), WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
        window_ = gtk_offscreen_window_new();
        resize(width, height);
        gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
        gtk_widget_realize(window_);
        g_signal_connect(gtk_widget_get_window(window_), "create-surface", G_CALLBACK(makeSurface), nullptr);
        gtk_widget_show_all(window_);
        g_signal_connect(view_, "load-changed", G_CALLBACK(onLoadChanged), this);
        g_signal_connect(view_, "load-failed", G_CALLBACK(onLoadFailed), this);
        g_signal_connect(view_, "notify::title", G_CALLBACK(onTitle), this);
        g_signal_connect(view_, "notify::is-loading", G_CALLBACK(onLoadingChanged), this);
        g_signal_connect(view_, "decide-policy", G_CALLBACK(onDecidePolicy), nullptr);
        g_signal_connect(view_, "web-process-terminated", G_CALLBACK(onProcessEnded), this);
        g_signal_connect(window_, "damage-event", G_CALLBACK(onDamage), this);
    }

    ~WebKitPage() override
    {
        if (endCheck_)
            g_source_remove(endCheck_);
        g_cancellable_cancel(cancellable_);
        g_object_unref(cancellable_);
        g_signal_handlers_disconnect_by_data(view_, this);
        g_signal_handlers_disconnect_by_data(webkit_web_view_get_user_content_manager(view_), this);
        g_signal_handlers_disconnect_by_data(window_, this);
        gtk_widget_destroy(window_);
    }

    void load(const std::string& address) override
    {
        superseded_ = std::exchange(requested_, address);
        untold_ = false; // the view speaks for a load this one replaces
        webkit_web_view_load_uri(view_, address.c_str());
    }
    void stop() override { webkit_web_view_stop_loading(view_); }
    bool isLoading() const override { return webkit_web_view_is_loading(view_); }

    std::string address() const override
    {
        const gchar* uri = webkit_web_view_get_uri(view_);
        return uri ? uri : "";
    }

    void resize(int width, int height) override
    {
        gtk_window_set_default_size(GTK_WINDOW(window_), width, height);
        gtk_window_resize(GTK_WINDOW(window_), width, height);
    }

    void evaluate(const std::string& script, bool inBridgeWorld, ScriptDone done) override
    {
        webkit_web_view_evaluate_javascript(view_, script.c_str(), gssize(script.size()),
            inBridgeWorld ? kBridgeWorld : nullptr, nullptr, cancellable_, scriptFinished,
            new ScriptCall{alive_, std::move(done)});
    }

    bool showPicture(const PictureShow& show) override
    {
        cairo_surface_t* surface = gtk_offscreen_window_get_surface(GTK_OFFSCREEN_WINDOW(window_));
        if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
            return false;
        cairo_surface_flush(surface);
        double scale = 1;
        cairo_surface_get_device_scale(surface, &scale, nullptr);
        show(cairo_image_surface_get_data(surface), cairo_image_surface_get_width(surface),
            cairo_image_surface_get_height(surface), cairo_image_surface_get_stride(surface), scale);
        return true;
    }

private:
    static void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data)
    {
        auto* self = static_cast<WebKitPage*>(data);
        switch (event) {
        case WEBKIT_LOAD_STARTED:
            self->untold_ = true;
            self->listener_.loadChanged(WebLoadEvent::Started);
            break;
        case WEBKIT_LOAD_COMMITTED:
            self->listener_.loadChanged(WebLoadEvent::Committed);
            break;
        case WEBKIT_LOAD_FINISHED:
            if (std::exchange(self->finishOfSuperseded_, false))
                break;
            self->untold_ = false;
            self->listener_.loadChanged(WebLoadEvent::Finished);
            break;
        default:
            break;
        }
    }

    static gboolean onLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* failingAddress, GError* error, gpointer data)
    {
        auto* self = static_cast<WebKitPage*>(data);
        const Error failure = errorOf(error);
        // A busy engine may tell the start of a load after another has replaced it, then its cancel:
        // neither it nor the "finished" that comes right after it are the new load's, which starts
        // after them and is told from its own start.
        const std::string failing = failingAddress ? failingAddress : "";
        if (failure.code == kWebLoadCancelled && failing == self->superseded_ && failing != self->requested_) {
            self->finishOfSuperseded_ = true;
            self->untold_ = false;
            return TRUE;
        }
        self->untold_ = false;
        self->listener_.loadFailed(failure);
        // Handled: the listener says what failed. The engine's own error page would be a load of
        // its own, racing (and sometimes swallowing) the load asked for next.
        return TRUE;
    }

    // The engine drops some loads without a word (one sent on to an address it will not follow).
    // It tells the end of a load in the same turn as it stops loading, so a load still untold in
    // the next turn is ended here, as failed.
    static void onLoadingChanged(GObject*, GParamSpec*, gpointer data)
    {
        auto* self = static_cast<WebKitPage*>(data);
        if (!webkit_web_view_is_loading(self->view_) && !self->endCheck_)
            self->endCheck_ = g_idle_add(endUntold, self);
    }

    static gboolean endUntold(gpointer data)
    {
        auto* self = static_cast<WebKitPage*>(data);
        self->endCheck_ = 0;
        if (self->untold_ && !webkit_web_view_is_loading(self->view_)) {
            self->untold_ = false;
            self->listener_.loadFailed(Error{kURLErrorDomain, -1, "网页未能打开"});
            self->listener_.loadChanged(WebLoadEvent::Finished);
        }
        return G_SOURCE_REMOVE;
    }

    // The engine ends a page's process it takes as misbehaving (a frame sent on to a file of the
    // machine, which no policy hears of first). A load under way is told as failed by endUntold; a
    // page that had loaded is gone all the same, and says so.
    static void onProcessEnded(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer data)
    {
        auto* self = static_cast<WebKitPage*>(data);
        if (!self->untold_)
            self->listener_.loadFailed(Error{kURLErrorDomain, -1, "网页已停止运行"});
    }

    static void onTitle(GObject*, GParamSpec*, gpointer data)
    {
        auto* self = static_cast<WebKitPage*>(data);
        const gchar* title = webkit_web_view_get_title(self->view_);
        self->listener_.titleChanged(title ? title : "");
    }

    // The page is drawn into our own memory, where the view reads it as it is, rather than into an
    // X server pixmap that each picture would be fetched back from; at the window's scale, in pixels.
    static cairo_surface_t* makeSurface(GdkWindow* window, int width, int height, gpointer)
    {
        const int scale = gdk_window_get_scale_factor(window);
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width * scale, height * scale);
        cairo_surface_set_device_scale(surface, scale, scale);
        return surface;
    }

    static gboolean onDamage(GtkWidget*, GdkEvent*, gpointer data)
    {
        static_cast<WebKitPage*>(data)->listener_.damaged();
        return FALSE;
    }

    static gboolean onMessage(
        WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply, gpointer data)
    {
        auto* self = static_cast<WebKitPage*>(data);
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
        self->listener_.message(body, origin, [held, context, answered](const Value& value) {
            if (*answered)
                return;
            *answered = true;
            JSCValue* made = jsc_value_new_from_json(context.get(), value.dump().c_str());
            webkit_script_message_reply_return_value(held.get(), made);
            g_object_unref(made);
        });
        return TRUE;
    }

    PageListener& listener_;
    GtkWidget* window_ = nullptr;
    WebKitWebView* view_ = nullptr;
    // The address last asked for, the one asked for before it, and whether the next "finished"
    // ends that earlier load.
    std::string requested_;
    std::string superseded_;
    bool finishOfSuperseded_ = false;
    // The load under way has started and the engine has told neither its finish nor its failure;
    // the check for one it dropped, when due.
    bool untold_ = false;
    guint endCheck_ = 0;
    GCancellable* cancellable_ = g_cancellable_new();
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

SoupSameSitePolicy sameSitePolicyOf(SameSite sameSite)
{
    switch (sameSite) {
    case SameSite::Strict:
        return SOUP_SAME_SITE_POLICY_STRICT;
    case SameSite::Lax:
        return SOUP_SAME_SITE_POLICY_LAX;
    case SameSite::None:
    case SameSite::Unset:
        break;
    }
    return SOUP_SAME_SITE_POLICY_NONE;
}

// GLib's dates end with the year 9999 (it has none for a later time): a cookie lasting longer lasts
// until then.
constexpr double kLastEngineDate = 253402300799; // Fri, 31 Dec 9999 23:59:59 GMT

SoupCookie* soupCookieOf(const Cookie& cookie)
{
    // Without an expiry, a session cookie, as the app's own are.
    SoupCookie* made =
        soup_cookie_new(cookie.name.c_str(), cookie.value.c_str(), cookie.domain.c_str(), cookie.path.c_str(), -1);
    if (cookie.expires) {
        GDateTime* expires =
            g_date_time_new_from_unix_utc(static_cast<gint64>(std::min(*cookie.expires, kLastEngineDate)));
        soup_cookie_set_expires(made, expires);
        g_date_time_unref(expires);
    }
    soup_cookie_set_secure(made, cookie.secure);
    soup_cookie_set_http_only(made, cookie.httpOnly);
    soup_cookie_set_same_site_policy(made, sameSitePolicyOf(cookie.sameSite));
    return made;
}

// A cookie the engine could not take is left out; the page then goes without it.
void cookieAdded(GObject* source, GAsyncResult* result, gpointer data)
{
    std::unique_ptr<std::function<void()>> done(static_cast<std::function<void()>*>(data));
    GError* error = nullptr;
    webkit_cookie_manager_add_cookie_finish(WEBKIT_COOKIE_MANAGER(source), result, &error);
    g_clear_error(&error);
    if (*done)
        (*done)();
}

void cookieDeleted(GObject* source, GAsyncResult* result, gpointer data)
{
    std::unique_ptr<std::function<void()>> done(static_cast<std::function<void()>*>(data));
    GError* error = nullptr;
    webkit_cookie_manager_delete_cookie_finish(WEBKIT_COOKIE_MANAGER(source), result, &error);
    g_clear_error(&error);
    if (*done)
        (*done)();
}

class WebKitEngine final : public Engine {
public:
    // One context for the process, kept in memory only, so runs leave no web data behind.
    WebKitEngine()
    {
        WebKitWebsiteDataManager* data = webkit_website_data_manager_new_ephemeral();
        context_ = webkit_web_context_new_with_website_data_manager(data);
        g_object_unref(data);
        g_signal_connect(context_, "download-started", G_CALLBACK(refuseDownload), nullptr);
        webkit_web_context_set_cache_model(context_, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
        cookies_ =
            webkit_website_data_manager_get_cookie_manager(webkit_web_context_get_website_data_manager(context_));
    }

    std::unique_ptr<Page> makePage(PageListener& listener, int width, int height, int scale) override
    {
        // GTK 3 gives a window the scale of its display, and only X11 lets a program choose it.
        GdkDisplay* display = gdk_display_get_default();
        if (GDK_IS_X11_DISPLAY(display))
            gdk_x11_display_set_window_scale(display, scale);
        return std::make_unique<WebKitPage>(listener, context_, width, height);
    }

    void setCookie(const Cookie& cookie, std::function<void()> done) override
    {
        SoupCookie* soup = soupCookieOf(cookie);
        webkit_cookie_manager_add_cookie(
            cookies_, soup, nullptr, cookieAdded, new std::function<void()>(std::move(done)));
        soup_cookie_free(soup);
    }

    void deleteCookie(const Cookie& cookie, std::function<void()> done) override
    {
        SoupCookie* soup = soupCookieOf(cookie);
        webkit_cookie_manager_delete_cookie(
            cookies_, soup, nullptr, cookieDeleted, new std::function<void()>(std::move(done)));
        soup_cookie_free(soup);
    }

private:
    WebKitWebContext* context_ = nullptr;
    WebKitCookieManager* cookies_ = nullptr;
};

} // namespace
} // namespace kit::web

extern "C" __attribute__((visibility("default"))) kit::web::Engine* tillora_start_web_engine(
    const kit::web::PostToMain& post)
{
    if (!kit::gtk::start(post))
        return nullptr;
    // Lives for the process, as GTK does once started.
    return new kit::web::WebKitEngine();
}
static_assert(std::is_same_v<decltype(tillora_start_web_engine), kit::web::EngineEntry>);
