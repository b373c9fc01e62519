#include "app/AppDelegate.h"

#include "app/Library/DDResourceManager.h"
#include "app/Library/DDUserManager.h"
#include "app/Library/Inline.h"
#include "app/Library/Model/DDUser.h"
#include "app/Library/NetManager/DDSettings.h"
#include "app/Library/Category/NSString+trim.h"
#include "kit/foundation/Format.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/Settings.h"
#include "kit/foundation/Value.h"
#include "kit/services/Analytics.h"
#include "kit/services/Push.h"
#include "kit/services/Share.h"
#include "kit/ui/controllers/Storyboard.h"
#include "kit/ui/controllers/TabBarController.h"
#include "kit/ui/Window.h"

#include <algorithm>

namespace {

constexpr unsigned kNotificationTypes =
    kit::NotificationTypeAlert | kit::NotificationTypeBadge | kit::NotificationTypeSound;
// Share library platform codes, registered in this order; 10 is registered without a client library.
constexpr int kShareCodes[] = {1, 997, 998, 10};

// The outside services' credentials live in keys.json, never in the program.
std::string credential(std::string_view name)
{
    return kit::keySetting(name).value_or("");
}

void configureSharePlatform(kit::SharePlatform platform, kit::ShareAppInfo& info)
{
    switch (platform) {
    case kit::SharePlatform::QQ:
        info.appId = credential("qq_app_id");
        info.appKey = credential("qq_app_key");
        info.authType = "both";
        break;
    case kit::SharePlatform::Wechat:
        info.appId = credential("wechat_app_id");
        info.appSecret = credential("wechat_app_secret");
        break;
    case kit::SharePlatform::SinaWeibo:
        info.appKey = credential("weibo_app_key");
        info.appSecret = credential("weibo_app_secret");
        info.redirectUri = credential("weibo_redirect_uri");
        info.authType = "both";
        break;
    default:
        break;
    }
}

} // namespace

std::shared_ptr<AppDelegate> AppDelegate::launch(const kit::Value& launchOptions)
{
    auto delegate = std::make_shared<AppDelegate>();
    delegate->window = std::make_shared<kit::Window>();
    delegate->window->setRootViewController(kit::Storyboard::named("Main").instantiateInitialViewController());
    delegate->window->makeKeyAndVisible();

    std::weak_ptr<AppDelegate> weak = delegate;
    kit::RemoteNotifications::current()->setHandlers({
        .registered =
            [weak](const kit::DeviceToken& token) {
                if (auto self = weak.lock())
                    self->didRegisterForRemoteNotificationsWithDeviceToken(token);
            },
        .failed =
            [weak](const kit::Error& error) {
                if (auto self = weak.lock())
                    self->didFailToRegisterForRemoteNotificationsWithError(error);
            },
        .received = nullptr,
    });
    delegate->didFinishLaunchingWithOptions(launchOptions);
    return delegate;
}

bool AppDelegate::didFinishLaunchingWithOptions(const kit::Value& launchOptions)
{
    RootTabBarController = std::dynamic_pointer_cast<kit::TabBarController>(window->rootViewController());
    appSetupWithApplication(launchOptions);
    applyToken();

    auto push = kit::PushService::current();
    const std::string analyticsKey = credential("analytics_push_app_key");
    push->start(analyticsKey, launchOptions);
    push->setAutoAlert(false);
    kit::Analytics::current()->start({
        .appKey = analyticsKey,
        .reportPolicy = 0,
        .channel = "",
        .version = DDSettings::appShortVersion(),
        .logEnabled = false,
    });
    return true;
}

void AppDelegate::appSetupWithApplication(const kit::Value&)
{
    // The status bar is always shown here; its light style comes from the root screens. The logging
    // facility writes to the system log and the console from the start.
    DDUserManager::sharedInstance().loadAppInfo();
    DDResourceManager::sharedInstance().loadCrops();

    std::vector<kit::SharePlatform> platforms;
    for (int code : kShareCodes)
        platforms.push_back(static_cast<kit::SharePlatform>(code));
    kit::ShareService::current()->registerApp(credential("share_app_key"), platforms, configureSharePlatform);
}

void AppDelegate::applyToken()
{
    auto notifications = kit::RemoteNotifications::current();
    if (!DDSettings::systemVersionAtLeast("8.0")) {
        notifications->registerForRemoteNotificationTypes(kNotificationTypes);
        return;
    }
    notifications->registerUserNotificationSettings(kNotificationTypes);
    notifications->registerForRemoteNotifications();
}

void AppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(const kit::DeviceToken& token)
{
    kit::PushService::current()->registerDeviceToken(token);
    auto& users = DDUserManager::sharedInstance();
    users.triggerUserChangeKvo();
    kit::log::console(kit::format("token : %@", {convertTokenFromData(token)}));
    aliasSubscriptions_.push_back(users.observeUser([](const std::shared_ptr<DDUser>& user) {
        if (user)
            kit::PushService::current()->setAlias(
                DDUserManager::pushAlias(*user), DDUserManager::kPushAliasType, nullptr);
    }));
}

void AppDelegate::didFailToRegisterForRemoteNotificationsWithError(const kit::Error& error)
{
    kit::log::error(kit::format("*******tokenFaild****%@", {error.description}));
}

std::string AppDelegate::convertTokenFromData(const kit::DeviceToken& token)
{
    std::string text = kit::tokenDescription(token);
    text = text.size() >= 2 ? text.substr(1, text.size() - 2) : std::string();
    text = NSString::trim(text);
    std::erase(text, ' ');
    return text;
}
