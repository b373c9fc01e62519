/*
 * Implements WeChat sign-in for the local phone. sendAuthRequest chooses the app route or the
 * web-page route from the device settings, lets the authoriser hook or a default approval answer,
 * and posts the result to the main loop. The web route calls the delegate. The app route builds a
 * call-back address for the opener, which the application passes to handleOpenURL to read back
 * into a response.
 */
#include "kit/services/WeChat.h"

#include "kit/foundation/AsciiCase.h"
#include "kit/device/Current.h"
#include "kit/device/DeviceSettings.h"
#include "kit/device/PersistedText.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/PercentEscape.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/URL.h"
#include "kit/foundation/Value.h"

#include <algorithm>

namespace kit {
namespace {

Current<WeChatClient>& slot()
{
    static Current<WeChatClient> current([] { return std::make_shared<LocalWeChatClient>(); });
    return current;
}

std::string callbackAddress(const std::string& appId, const WeChatAuthResponse& response)
{
    // A success carries only the escaped code, and anything else only the number, for example
    // "errCode=-2" for a cancel. The escaped state is appended either way.
    std::string query = response.errCode == WeChatSuccess ? "code=" + percentEscape(response.code, "-._~")
                                                          : "errCode=" + std::to_string(response.errCode);
    return appId + "://oauth?" + query + "&state=" + percentEscape(response.state, "-._~");
}

// The code WeChat issues this phone's account: the one device.json names, else one no service knows.
std::string issuedCode()
{
    std::string code = deviceText(deviceSettings("wechat"), "code");
    return code.empty() ? hexText(randomBytes(16), false) : code;
}

} // namespace

std::shared_ptr<WeChatClient> WeChatClient::current()
{
    return slot().get();
}

void WeChatClient::setCurrent(std::shared_ptr<WeChatClient> client)
{
    slot().set(std::move(client));
}

bool LocalWeChatClient::isInstalled()
{
    return deviceFlag(deviceSettings("wechat"), "installed", true);
}

bool LocalWeChatClient::isApiSupported()
{
    return isInstalled() && deviceFlag(deviceSettings("wechat"), "apiSupported", true);
}

bool LocalWeChatClient::sendAuthRequest(const WeChatAuthRequest& request, std::weak_ptr<WeChatDelegate> webPageDelegate)
{
    if (appId_.empty()) {
        log::warn("WeChat: authorisation asked before the app was registered");
        return false;
    }
    // The web-page route is taken whenever WeChat is missing or lacks API support, because
    // isApiSupported already requires isInstalled.
    bool viaWebPage = !isApiSupported();
    auto answered = std::make_shared<bool>(false);
    Answer answer = [opener = opener_, appId = appId_, state = request.state, viaWebPage, webPageDelegate, answered](
                        WeChatAuthResponse response) {
        // Only the first answer counts. The request's state replaces whatever the hook set, and a
        // failure's code is cleared so that only approvals carry one.
        if (*answered)
            return;
        *answered = true;
        response.state = state;
        if (response.errCode != WeChatSuccess)
            response.code.clear();
        RunLoop::main().post([opener, appId, viaWebPage, webPageDelegate, response] {
            if (viaWebPage) {
                // The delegate is held weakly; if it has gone by the time the post runs, the
                // answer is dropped.
                if (auto delegate = webPageDelegate.lock())
                    delegate->onAuthResponse(response);
            } else if (opener) {
                opener(callbackAddress(appId, response));
            } else {
                log::warn("WeChat: no one takes the call-back address");
            }
        });
    };
    if (authoriser_)
        authoriser_(request, viaWebPage, answer);
    else
        answer({WeChatSuccess, issuedCode(), {}});
    return true;
}

bool LocalWeChatClient::handleOpenURL(const std::string& address, WeChatDelegate& delegate)
{
    auto url = URL::parse(address);
    // The scheme must match the registered app id ignoring ASCII case, and the host must be
    // exactly "oauth".
    if (!url || appId_.empty() || !equalsIgnoringAsciiCase(url->scheme(), appId_) || url->host() != "oauth")
        return false;
    WeChatAuthResponse response;
    response.state = url->queryItem("state").value_or("");
    // An empty code counts as absent. Then only an errCode of -4 reads as denied, and any other
    // value, or none, reads as a user cancel.
    if (auto code = url->queryItem("code"); code && !code->empty()) {
        response.code = *code;
    } else {
        auto errCode = url->queryItem("errCode").value_or("");
        response.errCode =
            errCode == std::to_string(WeChatErrorAuthDenied) ? WeChatErrorAuthDenied : WeChatErrorUserCancel;
    }
    delegate.onAuthResponse(response);
    return true;
}

} // namespace kit
