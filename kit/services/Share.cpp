/*
 * Implements the share and sign-in library for the local phone. A share or sign-in is allowed only
 * when the app key is set and the target's group platform was registered. The hooks supply
 * outcomes when they are set; otherwise a share succeeds and a sign-in reads the device settings.
 * Each request wraps its callback so that only the first answer counts and it arrives through the
 * main loop.
 */
#include "kit/services/Share.h"

#include "kit/device/Current.h"
#include "kit/device/DeviceSettings.h"
#include "kit/foundation/RunLoop.h"

#include <utility>

namespace kit {
namespace {

Current<ShareService>& slot()
{
    static Current<ShareService> current([] { return std::make_shared<LocalShareService>(); });
    return current;
}

// Picks the settings section by group, so anything outside the QQ and WeChat groups, such as
// SinaWeibo, reads "weibo".
const char* sectionName(SharePlatform platform)
{
    switch (sharePlatformGroup(platform)) {
    case SharePlatform::QQ:
        return "qq";
    case SharePlatform::Wechat:
        return "wechat";
    default:
        return "weibo";
    }
}

// The account the person set up for a platform on this phone.
void answerFromSettings(SharePlatform platform, const LocalShareService::UserAnswer& answer)
{
    auto section = deviceSettings(sectionName(platform));
    auto uid = deviceText(section, "uid");
    if (uid.empty()) {
        answer(ShareState::Fail, std::nullopt, Error{"kit.share", 204, "这台设备上没有该平台的帐号"});
        return;
    }
    // A missing "rawData" gives an empty object. The token is "access_token" only when that entry
    // is a string, and is empty otherwise.
    auto raw = section.value("rawData", kit::Value::object());
    std::string token = raw.is_object() && raw.contains("access_token") && raw["access_token"].is_string()
        ? raw["access_token"].get<std::string>()
        : "";
    answer(ShareState::Success, ShareUser{uid, deviceText(section, "nickname"), ShareCredential{uid, token, raw}},
        std::nullopt);
}

} // namespace

// For example, WechatTimeline (23) maps to Wechat (997) and QZone (6) maps to QQ (998). SinaWeibo
// and the group codes map to themselves.
SharePlatform sharePlatformGroup(SharePlatform target)
{
    switch (target) {
    case SharePlatform::WechatSession:
    case SharePlatform::WechatTimeline:
        return SharePlatform::Wechat;
    case SharePlatform::QQFriend:
    case SharePlatform::QZone:
        return SharePlatform::QQ;
    default:
        return target;
    }
}

std::shared_ptr<ShareService> ShareService::current()
{
    return slot().get();
}

void ShareService::setCurrent(std::shared_ptr<ShareService> service)
{
    slot().set(std::move(service));
}

void LocalShareService::registerApp(
    const std::string& appKey, const std::vector<SharePlatform>& platforms, Configure configure)
{
    appKey_ = appKey;
    platforms_ = platforms;
    // Clearing first means a later registration replaces the earlier platform set rather than
    // adding to it. Without configure, each platform gets an empty ShareAppInfo.
    appInfo_.clear();
    for (auto platform : platforms) {
        ShareAppInfo info;
        if (configure)
            configure(platform, info);
        appInfo_[platform] = info;
    }
}

std::optional<ShareAppInfo> LocalShareService::appInfo(SharePlatform platform) const
{
    auto found = appInfo_.find(platform);
    return found == appInfo_.end() ? std::nullopt : std::optional(found->second);
}

bool LocalShareService::isConfigured(SharePlatform target) const
{
    // An empty app key counts as unregistered, so shares and sign-ins fail even for platforms that
    // were configured.
    return isRegistered() && appInfo_.contains(sharePlatformGroup(target));
}

void LocalShareService::share(SharePlatform target, const ShareContent& content, ShareCallback done)
{
    auto answered = std::make_shared<bool>(false);
    ShareAnswer answer = [done = std::move(done), answered](ShareState state, std::optional<Error> error) {
        // std::exchange marks the answer as given and returns the earlier flag, so a hook that
        // answers twice reaches the app only once.
        if (std::exchange(*answered, true))
            return;
        RunLoop::main().post([done, state, error] {
            if (done)
                done(state, error);
        });
    };
    if (!isConfigured(target))
        answer(ShareState::Fail, Error{"kit.share", 200, "分享平台尚未注册"});
    else if (shareAnswerer_)
        shareAnswerer_(target, content, answer);
    else
        answer(ShareState::Success, std::nullopt);
}

void LocalShareService::getUserInfo(SharePlatform platform, UserCallback done)
{
    auto answered = std::make_shared<bool>(false);
    // The authorisation is kept when the answer is given, so it is there before the app hears of it.
    UserAnswer answer = [authorized = authorized_, platform, done = std::move(done), answered](
                            ShareState state, std::optional<ShareUser> user, std::optional<Error> error) {
        if (std::exchange(*answered, true))
            return;
        // A failed or cancelled sign-in leaves any earlier authorisation for the platform in
        // place.
        if (state == ShareState::Success)
            authorized->insert(platform);
        RunLoop::main().post([done, state, user, error] {
            if (done)
                done(state, user, error);
        });
    };
    if (!isConfigured(platform))
        answer(ShareState::Fail, std::nullopt, Error{"kit.share", 200, "分享平台尚未注册"});
    else if (userAnswerer_)
        userAnswerer_(platform, answer);
    else
        answerFromSettings(platform, answer);
}

} // namespace kit
