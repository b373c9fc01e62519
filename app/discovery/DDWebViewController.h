#pragma once
// The in-app web page: one address full size in the kit's web view, with the page bridge. Every
// page message passes through handelJSBridgeWithData, which subclasses replace (the shop) or keep
// (the activity page). Messages are taken only from the service's own pages (the origins of its web
// and service addresses), from the origin of the address the screen was opened with, and from the
// origin its first load ended at after the server's redirects, whatever page the view has come to
// show; others are ignored, and said so in the log at most once a minute.
// The loading state shows until the first load ends, however it ends; a failure shows its tip, a
// load stopped or replaced by another shows nothing. Main thread only.
#include "app/Library/Base/DDBaseViewController.h"
#include "kit/foundation/Value.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kit {
class URL;
class WebView;
struct Error;
} // namespace kit

class DDWebViewController : public DDBaseViewController {
public:
    using CallBackBlock = std::function<void(const kit::Value&)>;

    static std::shared_ptr<DDWebViewController> initWithUrl(std::string url, std::string title);

    void viewDidLoad() override;

    const std::string& titleStr() const { return titleStr_; }
    void setTitleStr(std::string title) { titleStr_ = std::move(title); }
    const std::string& url() const { return url_; }
    void setUrl(std::string url) { url_ = std::move(url); }
    std::shared_ptr<kit::WebView> webView() const { return webView_; }

    // Answers "data recived", logs a message that is not a JSON object, and opens the share sheet
    // for a "share" address.
    virtual void handelJSBridgeWithData(const kit::Value& data, CallBackBlock callBackBlock);

    // The first query item of that name, percent-unescaped once more; none without one.
    static std::optional<std::string> valueWithUrlComponents(const kit::URL& components, const std::string& key);
    // A message's text form: a text unchanged, a number in decimal, anything else as JSON.
    static std::string textOfMessage(const kit::Value& data);
    // The log line of a message text: unescaped once, control characters written as escapes so a
    // page cannot forge or break log lines.
    static std::string logLineOfMessage(const std::string& text);

protected:
    template <typename Screen> static std::shared_ptr<Screen> make(std::string url, std::string title)
    {
        auto screen = std::make_shared<Screen>();
        screen->url_ = std::move(url);
        screen->titleStr_ = std::move(title);
        return screen;
    }

private:
    void firstPageCommitted();
    void webViewDidFinishLoad();
    void didFailLoadWithError(const kit::Error& error);
    void refuseMessageFrom(const std::string& origin);

    std::string titleStr_;
    std::string url_;
    std::shared_ptr<kit::WebView> webView_;
    // Where the screen was opened, and where its first load showed its page: their pages' messages
    // are heard, wherever they are hosted.
    std::string openedOrigin_;
    std::string landedOrigin_;
    // From the first request until its page commits or the load ends.
    bool awaitingFirstPage_ = false;
    // Refused messages since the last line that told of them, and when the next line may be written.
    int refused_ = 0;
    double nextRefusalLine_ = 0;
};
