#pragma once
// The share and social sign-in library: registered once with its app key, the platform list and
// each platform's credentials; shares a record to one target; signs a user in on a platform; keeps
// and cancels the platforms' authorisations. The local phone's outcomes come from hooks (the
// simulator's sheet, or a test); without them every share succeeds and a sign-in answers the user of
// the platform's section of device.json, e.g. {"qq": {"uid": "...", "rawData": {...}}}.
#include "kit/foundation/Error.h"
#include "kit/foundation/Value.h"
#include "kit/graphics/Image.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace kit {

// Platform codes as the app registers them; the five share targets are the sub-targets.
enum class SharePlatform : int {
    SinaWeibo = 1,
    QZone = 6,
    WechatSession = 22,
    WechatTimeline = 23,
    QQFriend = 24,
    Wechat = 997,
    QQ = 998,
};

// The registered platform a target belongs to.
SharePlatform sharePlatformGroup(SharePlatform target);

enum class ShareState { Begin = 0, Success = 1, Fail = 2, Cancel = 3 };
enum class ShareContentType { Auto = 0, Text = 1, Image = 2, WebPage = 3 };

// A picture given as an image, or as its address text.
using ShareImage = std::variant<std::monostate, ImagePtr, std::string>;

struct ShareContent {
    std::string text;
    std::string title;
    std::optional<std::string> url;
    ShareImage image;
    ShareImage thumbnail;
    ShareContentType type = ShareContentType::Auto;
    double latitude = 0;
    double longitude = 0;
};

// What the app configures for a platform (from kit::keySetting, never literals).
struct ShareAppInfo {
    std::string appId;
    std::string appKey;
    std::string appSecret;
    std::string redirectUri;
    std::string authType; // "both", "sso", "web"
};

struct ShareCredential {
    std::string uid;
    std::string token;
    kit::Value rawData; // the platform's answer as it came
};

struct ShareUser {
    std::string uid;
    std::string nickname;
    std::optional<ShareCredential> credential;
};

class ShareService {
public:
    using Configure = std::function<void(SharePlatform, ShareAppInfo&)>;
    // Failures carry the reason to show in the error's description.
    using ShareCallback = std::function<void(ShareState, std::optional<Error>)>;
    using UserCallback = std::function<void(ShareState, std::optional<ShareUser>, std::optional<Error>)>;

    static std::shared_ptr<ShareService> current();
    static void setCurrent(std::shared_ptr<ShareService> service);

    virtual ~ShareService() = default;

    // `configure` is called for each platform, in order, to fill its credentials.
    virtual void registerApp(
        const std::string& appKey, const std::vector<SharePlatform>& platforms, Configure configure) = 0;
    // Reports on the main loop. A target whose platform was not registered fails.
    virtual void share(SharePlatform target, const ShareContent& content, ShareCallback done) = 0;
    // Signs the person in on the platform; a success keeps the authorisation. Reports on the main loop.
    virtual void getUserInfo(SharePlatform platform, UserCallback done) = 0;
    virtual bool hasAuthorized(SharePlatform platform) = 0;
    virtual void cancelAuthorize(SharePlatform platform) = 0;
};

class LocalShareService : public ShareService {
public:
    using ShareAnswer = std::function<void(ShareState, std::optional<Error>)>;
    using ShareAnswerer = std::function<void(SharePlatform target, const ShareContent&, ShareAnswer)>;
    using UserAnswer = std::function<void(ShareState, std::optional<ShareUser>, std::optional<Error>)>;
    using UserAnswerer = std::function<void(SharePlatform, UserAnswer)>;

    void registerApp(
        const std::string& appKey, const std::vector<SharePlatform>& platforms, Configure configure) override;
    void share(SharePlatform target, const ShareContent& content, ShareCallback done) override;
    void getUserInfo(SharePlatform platform, UserCallback done) override;
    bool hasAuthorized(SharePlatform platform) override { return authorized_->contains(platform); }
    void cancelAuthorize(SharePlatform platform) override { authorized_->erase(platform); }

    void setShareAnswerer(ShareAnswerer answerer) { shareAnswerer_ = std::move(answerer); }
    void setUserAnswerer(UserAnswerer answerer) { userAnswerer_ = std::move(answerer); }

    // What the app registered, in its order, and each platform's credentials.
    const std::vector<SharePlatform>& registeredPlatforms() const { return platforms_; }
    std::optional<ShareAppInfo> appInfo(SharePlatform platform) const;
    bool isRegistered() const { return !appKey_.empty(); }

private:
    bool isConfigured(SharePlatform target) const;

    std::string appKey_;
    std::vector<SharePlatform> platforms_;
    std::map<SharePlatform, ShareAppInfo> appInfo_;
    // Shared with answers that may come after the service has gone.
    std::shared_ptr<std::set<SharePlatform>> authorized_ = std::make_shared<std::set<SharePlatform>>();
    ShareAnswerer shareAnswerer_;
    UserAnswerer userAnswerer_;
};

} // namespace kit
