/*
 * Shows one address in a web view that fills the screen and passes each page message through an
 * origin check before handelJSBridgeWithData. viewDidLoad attaches the load, failure and message
 * handlers to the screen, records the opened origin and starts the load. firstPageCommitted
 * records the landed origin once, and the finish and failure paths both clear the waiting flag and
 * hide the loading state. Refused messages are counted and logged in batches, and the static
 * helpers turn messages into text, query values and log lines.
 */
#include "app/discovery/DDWebViewController.h"

#include "app/Library/Category/NSString+Additions.h"
#include "app/Library/NetManager/DDSettings.h"
#include "app/Library/NetManager/NSError+dd.h"
#include "app/Library/DDFeatureScreens.h"
#include "kit/foundation/BindWeak.h"
#include "kit/foundation/Format.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/PercentEscape.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/URL.h"
#include "kit/net/HttpClient.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/web/WebEngine.h"
#include "kit/web/WebView.h"

#include <cstdint>
#include <cstdio>
#include <utility>

namespace {

// An address that does not parse gives an empty origin, and an empty origin never matches below.
std::string originOf(const std::string& address)
{
    auto url = kit::URL::parse(address);
    return url ? url->origin() : std::string();
}

// The service's own pages, and the activity's (it may be hosted anywhere): the page the screen was
// opened with and the one its first load ended at after the server's redirects. A page the view was
// led to afterwards (a link, a script, a meta refresh, a later load) commands nothing.
bool isTrustedOrigin(const std::string& origin, const std::string& opened, const std::string& landed)
{
    // The empty check comes first, so an unset opened or landed origin never accepts a message
    // whose origin is also empty.
    return !origin.empty() &&
        (origin == opened || origin == landed || origin == originOf(DDSettings::webBaseURL()) ||
            origin == originOf(DDSettings::baseURL()));
}

// A page may send without end; the log tells of refused messages once in this many seconds at most.
constexpr double kRefusalLineInterval = 60;

} // namespace

std::shared_ptr<DDWebViewController> DDWebViewController::initWithUrl(std::string url, std::string title)
{
    return make<DDWebViewController>(std::move(url), std::move(title));
}

void DDWebViewController::viewDidLoad()
{
    DDBaseViewController::viewDidLoad();
    setTitle(titleStr_);
    auto& root = view();
    webView_ = std::make_shared<kit::WebView>(root->bounds());
    root->addSubview(webView_);
    kit::makeConstraints(*webView_, [&](kit::ConstraintMaker& make) { make.edges().equalTo(root); });

    // Committed and Finished are tested separately, and only the first commit after loadRequest
    // records anything.
    webView_->setLoadHandler(kit::bindWeak(this, [](DDWebViewController& self, kit::WebLoadEvent event) {
        if (event == kit::WebLoadEvent::Committed)
            self.firstPageCommitted();
        if (event == kit::WebLoadEvent::Finished)
            self.webViewDidFinishLoad();
    }));
    webView_->setFailureHandler(kit::weakCallback(this, &DDWebViewController::didFailLoadWithError));
    webView_->setMessageHandler(kit::bindWeak(this,
        [](DDWebViewController& self, const kit::Value& data, const std::string& origin, kit::WebView::Reply reply) {
            // The check runs before the virtual handler, so a subclass such as the shop only ever
            // sees messages that passed it.
            if (!isTrustedOrigin(origin, self.openedOrigin_, self.landedOrigin_)) {
                self.refuseMessageFrom(origin);
                return;
            }
            self.handelJSBridgeWithData(data, std::move(reply));
        }));

    showLoading(true);
    auto address = NSString::converToURL(url_);
    // An address that cannot be converted goes through the normal failure path, which hides the
    // loading state and shows the tip. The early return leaves both origins empty, so no message
    // is taken.
    if (!address) {
        didFailLoadWithError(kit::Error{kit::kURLErrorDomain, -1000, "网址无效"});
        return;
    }
    // Set before the load starts, so the opened page can send messages during its first load.
    openedOrigin_ = address->origin();
    awaitingFirstPage_ = true;
    webView_->loadRequest(*address);
}

void DDWebViewController::firstPageCommitted()
{
    // std::exchange returns the old flag and clears it, so only the first commit after the request
    // records a landed origin.
    if (!std::exchange(awaitingFirstPage_, false))
        return;
    // Only the server's redirects come before the first page shows; whatever leads the view on
    // comes after it.
    const std::string address = webView_->currentURL();
    // A commit at an address that is not a web address leaves landedOrigin_ empty.
    if (kit::web::isWebAddress(address))
        landedOrigin_ = originOf(address);
}

void DDWebViewController::webViewDidFinishLoad()
{
    // Cleared even if no commit came first, so a later navigation's commit is not taken for the
    // first page.
    awaitingFirstPage_ = false;
    showLoading(false);
}

void DDWebViewController::didFailLoadWithError(const kit::Error& error)
{
    awaitingFirstPage_ = false;
    showLoading(false);
    // A load that was stopped or that another took over is no failure the user needs to hear of.
    if (error.domain == kit::kURLErrorDomain && error.code == kit::kWebLoadCancelled)
        return;
    NSError::dd_showHudTip(error);
}

void DDWebViewController::refuseMessageFrom(const std::string& origin)
{
    ++refused_;
    const double now = kit::RunLoop::main().now();
    // For example, the first refusal at now=5 logs a count of 1 and sets the next line to 65.
    // Refusals between 10 and 64 are only counted, and one at 70 logs all of them together with
    // itself.
    if (now < nextRefusalLine_)
        return;
    kit::log::warn(kit::format(
        "web page messages ignored: %d, the last from %@", {std::int64_t(refused_), logLineOfMessage(origin)}));
    refused_ = 0;
    nextRefusalLine_ = now + kRefusalLineInterval;
}

void DDWebViewController::handelJSBridgeWithData(const kit::Value& data, CallBackBlock callBackBlock)
{
    // The reply is sent before any checks, so it is also sent for objects and for messages that
    // are ignored.
    if (callBackBlock)
        callBackBlock(kit::Value("data recived"));
    if (data.is_object())
        return;
    const std::string text = textOfMessage(data);
    kit::log::error(kit::format("webpage handel url :%@", {logLineOfMessage(text)}));
    auto components = kit::URL::parse(text);
    // Only an address whose host is "share" opens the sheet; any other text is logged and dropped.
    if (!components || components->host() != "share")
        return;
    auto h = valueWithUrlComponents(*components, "h");
    auto t = valueWithUrlComponents(*components, "t");
    auto p = valueWithUrlComponents(*components, "p");
    auto link = valueWithUrlComponents(*components, "url");
    kit::ShareImage image;
    if (p)
        image = *p;
    // A missing t, h or url becomes an empty string, and a missing p leaves the default image.
    DDFeatureScreens::showShareSheet(*view(), t.value_or(""), h.value_or(""), link.value_or(""), image);
}

std::optional<std::string> DDWebViewController::valueWithUrlComponents(
    const kit::URL& components, const std::string& key)
{
    // The first item with a matching name wins, even if its value is empty.
    for (const auto& [name, value] : components.queryItems())
        if (name == key)
            return kit::percentUnescape(value);
    return std::nullopt;
}

std::string DDWebViewController::textOfMessage(const kit::Value& data)
{
    if (data.is_string())
        return data.get<std::string>();
    // Anything that is not a string, such as the number 42, becomes its JSON text, here "42".
    return data.dump();
}

std::string DDWebViewController::logLineOfMessage(const std::string& text)
{
    std::string line;
    // Unescaping first means an encoded control character is escaped too: "%0A" becomes a newline
    // and is then written as "\n".
    for (unsigned char c : kit::percentUnescape(text)) {
        if (c == '\n')
            line += "\\n";
        else if (c == '\r')
            line += "\\r";
        else if (c == '\t')
            line += "\\t";
        else if (c == '\\')
            line += "\\\\";
        else if (c < 0x20 || c == 0x7f) {
            // "\x1F" is four characters plus the terminator, which fits five bytes exactly because
            // c is below 0x80.
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", c);
            line += escape;
        } else
            line += char(c);
    }
    return line;
}
