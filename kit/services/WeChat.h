#pragma once
// The WeChat client: is WeChat installed, does it support the interface, and sign-in authorisation.
// Through the WeChat app the answer comes back as a call-back address "<appId>://oauth?code=..&state=.."
// that the application hands to handleOpenURL; through the library's web page (WeChat missing or too
// old) it goes to the delegate directly. The local phone reads {"wechat": {"installed": true,
// "apiSupported": true, "code": "..."}} from device.json, and the person's answer comes from the
// authoriser hook (the simulator's sheet, or a test); without one every request is approved with the
// code WeChat issued the phone's account ("code"; a random one when none is set).
#include <functional>
#include <memory>
#include <string>

namespace kit {

struct WeChatAuthRequest {
    std::string scope; // "snsapi_userinfo"
    std::string state;
};

enum WeChatErrorCode { WeChatSuccess = 0, WeChatErrorUserCancel = -2, WeChatErrorAuthDenied = -4 };

struct WeChatAuthResponse {
    int errCode = WeChatSuccess;
    std::string code; // only when approved
    std::string state;
    bool operator==(const WeChatAuthResponse&) const = default;
};

class WeChatDelegate {
public:
    virtual ~WeChatDelegate() = default;
    virtual void onAuthResponse(const WeChatAuthResponse& response) = 0;
};

class WeChatClient {
public:
    static std::shared_ptr<WeChatClient> current();
    static void setCurrent(std::shared_ptr<WeChatClient> client);

    virtual ~WeChatClient() = default;

    // The app's WeChat identifier, which is also the scheme of its call-back addresses.
    virtual void registerApp(const std::string& appId) = 0;
    virtual bool isInstalled() = 0;
    virtual bool isApiSupported() = 0;
    // Through the WeChat app when it is installed and supported, else through the web page answering
    // `webPageDelegate`. False (and nothing happens) before registerApp.
    virtual bool sendAuthRequest(const WeChatAuthRequest& request, std::weak_ptr<WeChatDelegate> webPageDelegate) = 0;
    // Reads an authorisation call-back address and tells the delegate at once; false for any other address.
    virtual bool handleOpenURL(const std::string& address, WeChatDelegate& delegate) = 0;
};

class LocalWeChatClient : public WeChatClient {
public:
    using Answer = std::function<void(WeChatAuthResponse)>;
    // Shows the request to the person; `viaWebPage` tells which way it went. Call `answer` once.
    using Authoriser = std::function<void(const WeChatAuthRequest&, bool viaWebPage, Answer answer)>;

    void registerApp(const std::string& appId) override { appId_ = appId; }
    bool isInstalled() override;
    bool isApiSupported() override;
    bool sendAuthRequest(const WeChatAuthRequest& request, std::weak_ptr<WeChatDelegate> webPageDelegate) override;
    bool handleOpenURL(const std::string& address, WeChatDelegate& delegate) override;

    void setAuthoriser(Authoriser authoriser) { authoriser_ = std::move(authoriser); }
    // Where the WeChat app's call-back addresses go: the application's open-URL entry.
    void setCallbackOpener(std::function<void(const std::string& address)> opener) { opener_ = std::move(opener); }

private:
    std::string appId_;
    Authoriser authoriser_;
    std::function<void(const std::string&)> opener_;
};

} // namespace kit
