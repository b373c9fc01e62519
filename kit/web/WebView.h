#pragma once
// A web page in a view: a real browser engine (WebKitGTK in an offscreen GTK window, drawn into this
// view) behind a small interface: load an address, hear of load events, failures and the title,
// answer the page's bridge messages, and pass taps, drags and typing on to the page.
//
// The page bridge: the main frame of every page gets `window.tillora.postMessage(data[, callback])`,
// which sends a text or a JSON object and answers a promise (and calls the callback) with the app's
// reply; frames inside a page get no bridge. Each message reaches the handler with the origin of
// the page that sent it, read by the engine's own script, which pages cannot change. Pages are
// drawn at the screen's scale. Cookies of kit's CookieStore are copied into the engine before
// every load and kept in step while pages are shown.
//
// Nothing of the machine shows: the app's own loads are of http and https addresses alone; a page
// and its frames go to the web and to documents the page makes itself (data:, blob:, about:), never
// to the machine's files (file:, resource:...) nor to another application's scheme; and nothing a
// page answers is saved as a file (downloads, attachments, types the engine does not show). Main
// thread only.
#include "kit/foundation/Error.h"
#include "kit/foundation/Value.h"
#include "kit/graphics/Image.h"
#include "kit/ui/View.h"
#include "kit/ui/controls/TextInput.h"
#include "kit/web/WebEngine.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kit {

class URL;

class WebView : public View, public TextInput {
public:
    using Reply = std::function<void(const Value& answer)>;
    // The data as the page sent it (a text, a number, an object...), the sending page's origin
    // ("http://host:port"), and the reply, which answers the page's promise once.
    using MessageHandler = std::function<void(const Value& data, const std::string& origin, Reply reply)>;
    using ScriptResult = web::ScriptDone;

    explicit WebView(const Rect& frame = {});
    ~WebView() override;

    // True once the engine runs (loading it on first call); false where it cannot start (no display):
    // loads then fail.
    static bool engineAvailable();

    void loadRequest(const URL& url);
    void stopLoading();
    bool isLoading() const;
    // The address shown now, "" before the first load.
    std::string currentURL() const;
    const std::string& title() const { return title_; }

    // A failed load reports Error{kURLErrorDomain, code, description} and no Finished event; a load
    // replaced by another or stopped (by the app or by the page) reports kWebLoadCancelled, once.
    // An address that is no web page is refused at once (kWebAddressRefused), and the page shown
    // stays; a page's own link to a place it may not go does nothing.
    void setLoadHandler(std::function<void(WebLoadEvent)> handler) { loadHandler_ = std::move(handler); }
    void setFailureHandler(std::function<void(const Error&)> handler) { failureHandler_ = std::move(handler); }
    void setTitleHandler(std::function<void(const std::string&)> handler) { titleHandler_ = std::move(handler); }
    void setMessageHandler(MessageHandler handler) { messageHandler_ = std::move(handler); }
    // The page drew something new into the view.
    void setPictureHandler(std::function<void()> handler) { pictureHandler_ = std::move(handler); }

    // Runs a script in the page's own world; the result comes back as JSON.
    void evaluateJavaScript(const std::string& script, ScriptResult done);

    void draw(Canvas& canvas, const Rect& rect) override;
    void touchesBegan(const Touches& touches) override;
    void touchesMoved(const Touches& touches) override;
    void touchesEnded(const Touches& touches) override;
    bool canBecomeFirstResponder() override { return true; }
    void insertText(std::string_view text) override;
    void deleteBackward() override;
    bool hasText() const override { return true; }

protected:
    void sizeDidChange(Size oldSize) override;

private:
    struct PageState;
    friend struct PageState;
    void runInBridgeWorld(const std::string& script, ScriptResult done);

    std::shared_ptr<PageState> page_;
    std::string title_;
    Point lastTouch_;
    bool dragged_ = false;
    std::function<void(WebLoadEvent)> loadHandler_;
    std::function<void(const Error&)> failureHandler_;
    std::function<void(const std::string&)> titleHandler_;
    MessageHandler messageHandler_;
    std::function<void()> pictureHandler_;
};

} // namespace kit
