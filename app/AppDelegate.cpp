/*
 * Launches the app and wires it to the platform. launch builds the window and installs weak
 * handlers for notification registration, received pushes and opened addresses, then runs
 * didFinishLaunchingWithOptions. That run registers the share platforms and WeChat with
 * credentials from keys.json, asks for remote notifications, and starts push and analytics. A
 * granted device token goes to the push service and subscribes a user observer that sets the push
 * alias. Opened addresses go through handelUrl, which sends WeChat call-backs to a sign-in screen
 * in front and opens tillor links as pushed screens.
 */
#include "app/AppDelegate.h"

#include "kit/foundation/AsciiCase.h"

#include "app/Library/DDResourceManager.h"
#include "app/Library/DDTopMostScreen.h"
#include "app/Library/DDUserManager.h"
#include "app/Library/Inline.h"
#include "app/Library/Model/DDUser.h"
#include "app/Library/NetManager/DDSettings.h"
#include "app/Library/Category/NSString+trim.h"
#include "app/people/Login/TLLoginViewController.h"
#include "app/people/Message/TLMessageController.h"
#include "app/people/UserCard/DDNormalUserCardController.h"
#include "app/questions/Detail/DDQbController.h"
#include "kit/foundation/BindWeak.h"
#include "kit/foundation/Format.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/Settings.h"
#include "kit/foundation/URL.h"
#include "kit/foundation/Value.h"
#include "kit/services/Analytics.h"
#include "kit/services/Push.h"
#include "kit/services/Share.h"
#include "kit/services/WeChat.h"
#include "kit/ui/controllers/NavigationController.h"
#include "kit/ui/controllers/Storyboard.h"
#include "kit/ui/controllers/TabBarController.h"
#include "kit/ui/controls/Keyboard.h"
#include "kit/ui/IncomingURL.h"
#include "kit/ui/Window.h"

#include <algorithm>

namespace {

// Both registration paths of applyToken use these types, so old and new systems ask for the same
// alert, badge and sound types.
constexpr unsigned kNotificationTypes =
    kit::NotificationTypeAlert | kit::NotificationTypeBadge | kit::NotificationTypeSound;
// Share library platform codes, registered in this order; 10 is registered without a client library.
constexpr int kShareCodes[] = {1, 997, 998, 10};

// The outside services' credentials live in keys.json, never in the program.
std::string credential(std::string_view name)
{
    // A key missing from the settings yields an empty string, and handelUrl checks for that before
    // it compares schemes.
    return kit::keySetting(name).value_or("");
}

// The share service calls this for each platform it sets up. Platforms other than these three
// leave info as the service passed it.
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

// The screen a "tillor" link opens, by its path; none for any other path. A link without "id" still
// opens its screen, with no id: the screen's own load shows what the service answers.
std::shared_ptr<kit::ViewController> linkedScreen(const std::string& path, const std::optional<std::string>& linkId)
{
    // An absent id becomes an empty Value and does not stop the link. Example: path /q with id=42
    // calls DDQbController::initWithQid with "42", while path /x returns null and opens nothing.
    const kit::Value id = linkId ? kit::Value(*linkId) : kit::Value();
    if (path == "/q")
        return DDQbController::initWithQid(id);
    if (path == "/u")
        return DDNormalUserCardController::initWithUid(id);
    return nullptr;
}

} // namespace

std::shared_ptr<AppDelegate> AppDelegate::launch(const kit::Value& launchOptions)
{
    // The phone's keyboard, before any field can take the focus.
    kit::Keyboard::shared();
    auto delegate = std::make_shared<AppDelegate>();
    delegate->window = std::make_shared<kit::Window>();
    delegate->window->setRootViewController(kit::Storyboard::named("Main").instantiateInitialViewController());
    delegate->window->makeKeyAndVisible();

    // The platform's callbacks do nothing once the application has gone.
    auto* app = delegate.get();
    // These are set before didFinishLaunchingWithOptions registers for notifications, so the
    // registration's answer finds them. Each handler holds the delegate weakly.
    kit::RemoteNotifications::current()->setHandlers({
        .registered = kit::weakCallback(app, &AppDelegate::didRegisterForRemoteNotificationsWithDeviceToken),
        .failed = kit::weakCallback(app, &AppDelegate::didFailToRegisterForRemoteNotificationsWithError),
        .received = kit::weakCallback(app, &AppDelegate::didReceiveRemoteNotification),
    });
    // Opened addresses reach openURL while the delegate lives. Once it is gone, the handler
    // answers false.
    kit::IncomingURL::setHandler(kit::bindWeakOr(
        app, false, [](AppDelegate& self, const std::string& address) { return self.openURL(address); }));
    // Only a local WeChat client gets this opener. Its call-back addresses go back through
    // IncomingURL and so reach handelUrl.
    if (auto wechat = std::dynamic_pointer_cast<kit::LocalWeChatClient>(kit::WeChatClient::current()))
        wechat->setCallbackOpener([](const std::string& address) { kit::IncomingURL::open(address); });
    delegate->didFinishLaunchingWithOptions(launchOptions);
    return delegate;
}

bool AppDelegate::didFinishLaunchingWithOptions(const kit::Value& launchOptions)
{
    // This is null when the storyboard's initial screen is not a tab bar controller.
    RootTabBarController = std::dynamic_pointer_cast<kit::TabBarController>(window->rootViewController());
    appSetupWithApplication(launchOptions);
    applyToken();

    auto push = kit::PushService::current();
    // One credential serves as both the push app key and the analytics app key.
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
    kit::WeChatClient::current()->registerApp(credential("wechat_app_id"));
}

void AppDelegate::applyToken()
{
    auto notifications = kit::RemoteNotifications::current();
    // Below 8.0 one call picks the types and registers. From 8.0 the types are set as user
    // notification settings first, and registration is a separate call.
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
    // Enough to tell devices apart in a log; whoever holds the whole token can push to the phone.
    kit::log::console(kit::format("token : %@", {convertTokenFromData(token).substr(0, 8) + "…"}));
    // The token is kept in aliasSubscriptions_ so the observation lasts. A null user changes
    // nothing, so the last alias set stays in place.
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
    // This drops the first and last characters of the description. Example: "<1a2b 3c4d>" becomes
    // "1a2b 3c4d", is trimmed, and becomes "1a2b3c4d" once spaces are erased. A description
    // shorter than two characters gives an empty string.
    text = text.size() >= 2 ? text.substr(1, text.size() - 2) : std::string();
    text = NSString::trim(text);
    std::erase(text, ' ');
    return text;
}

bool AppDelegate::openURL(const std::string& address)
{
    handelUrl(address);
    return true;
}

void AppDelegate::handelUrl(const std::string& address)
{
    auto url = kit::URL::parse(address);
    // An address that does not parse opens nothing.
    if (!url)
        return;
    const std::string wechatId = credential("wechat_app_id");
    // The empty check keeps a missing WeChat credential from matching an address with an empty
    // scheme. The scheme is compared without regard to ASCII case.
    if (!wechatId.empty() && kit::equalsIgnoringAsciiCase(url->scheme(), wechatId)) {
        auto top = DDTopMostScreen();
        // WeChat gets the call-back only when the top-most screen is the sign-in screen. Otherwise
        // it is dropped, and it is never treated as a tillor link.
        if (auto* login = dynamic_cast<TLLoginViewController*>(top.get()))
            kit::WeChatClient::current()->handleOpenURL(address, *login);
        return;
    }
    if (url->scheme() != "tillor")
        return;
    auto screen = linkedScreen(url->path(), valueWithUrlComponents(*url, "id"));
    if (!screen)
        return;
    // The navigation controller is looked up when the block runs, and with none the screen is
    // dropped. The capture keeps the screen alive until then.
    kit::dispatchAsyncMain([screen] {
        if (auto stack = CurrentNavigationController())
            stack->pushViewController(screen, true);
    }).detach();
}

std::optional<std::string> AppDelegate::valueWithUrlComponents(const kit::URL& components, const std::string& key)
{
    return components.queryItem(key);
}

void AppDelegate::didReceiveRemoteNotification(const kit::Value& payload)
{
    kit::PushService::current()->didReceiveRemoteNotification(payload);
    TLMessageController::sharedMessageController()->didReceiveRemotNotificationWithInfo(payload);
}
