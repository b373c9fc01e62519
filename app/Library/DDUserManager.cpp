#include "app/Library/DDUserManager.h"

#include "app/Library/DDFeatureScreens.h"
#include "app/Library/DDNavigationController.h"
#include "app/Library/DDTopMostScreen.h"
#include "app/Library/Inline.h"
#include "app/Library/Model/DDUser.h"
#include "app/Library/Model/TLAppInfoModel.h"
#include "app/Library/NetManager/DDCookieManager.h"
#include "app/Library/NetManager/DDLogoutNotification.h"
#include "app/Library/NetManager/DDNetManager.h"
#include "app/Library/NetManager/DDSettings.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/SharedState.h"
#include "kit/foundation/Value.h"
#include "kit/services/Push.h"
#include "kit/services/Share.h"
#include "kit/ui/controllers/TabBarController.h"

DDUserManager& DDUserManager::sharedInstance()
{
    // Lives for the process: observers and the pending action may be reached during exit.
    static auto* manager =
        new kit::Remade<DDUserManager>([] { return std::unique_ptr<DDUserManager>(new DDUserManager()); });
    return manager->get();
}

bool DDUserManager::hasLogin() const
{
    return user() && user()->uid() > 0;
}

kit::ObservationToken DDUserManager::observeUser(UserCallback callback)
{
    return user_.observe(std::move(callback));
}

kit::ObservationToken DDUserManager::observeAppinfo(AppInfoCallback callback)
{
    if (callback)
        callback(appinfo_);
    return {};
}

void DDUserManager::triggerUserKovWithUser(std::shared_ptr<DDUser> user)
{
    user_.set(std::move(user));
}

void DDUserManager::triggerUserChangeKvo()
{
    triggerUserKovWithUser(user());
}

void DDUserManager::operationAfterLogin(std::function<void()> action)
{
    if (hasLogin()) {
        if (action)
            action();
        return;
    }
    loginFinishBlock_ = std::move(action);
    presentLoginController();
}

void DDUserManager::operationAfterLoginWithUserBlock(UserCallback block)
{
    if (!block)
        return operationAfterLogin({});
    operationAfterLogin([block = std::move(block)] { block(DDUserManager::sharedInstance().user()); });
}

void DDUserManager::presentLoginController()
{
    auto top = DDTopMostScreen();
    if (!top)
        return;
    if (auto login = DDFeatureScreens::loginController())
        top->presentViewController(DDNavigationController::initWithRootViewController(login), true);
}

void DDUserManager::callLoginFinishBLock()
{
    auto root = RootTabBarController.lock();
    if (!root || !root->presentedViewController())
        return runPendingAction();
    root->dismissViewController(true, [] { DDUserManager::sharedInstance().runPendingAction(); });
}

void DDUserManager::runPendingAction()
{
    // Whatever the action needed a user for is still missing: it waits for the next sign-in.
    if (!hasLogin() || !loginFinishBlock_)
        return;
    auto action = std::move(loginFinishBlock_);
    loginFinishBlock_ = nullptr;
    action();
}

void DDUserManager::loadAppInfo()
{
    kit::Value parameters{{"aid", DDSettings::advertisingIdentifier()}};
    // Held by the manager: one made anew after a reset never takes an answer its predecessor asked for.
    appInfoRequest_ = DDNetManager::requestWithPath<TLAppInfoModel>(
        "/entrance", parameters, [this](std::shared_ptr<TLAppInfoModel> info) { appInfoArrived(info); }, {});
}

void DDUserManager::appInfoArrived(const std::shared_ptr<TLAppInfoModel>& info)
{
    // Somebody signed in while the answer was on its way: the answer's token and user are older
    // than that sign-in, and taking them would sign the user out again.
    if (hasLogin()) {
        appinfo_ = info;
        return;
    }
    DDCookieManager::sharedInstance().setCookieWithName("token", info->token);
    appinfo_ = info;
    triggerUserKovWithUser(info->userinfo);
    callLoginFinishBLock();
}

void DDUserManager::logout()
{
    std::shared_ptr<DDUser> leaving = user();
    kit::NotificationCenter::defaultCenter().post(kNotificatinLogoutSuccess);
    triggerUserKovWithUser(nullptr);
    if (auto root = RootTabBarController.lock())
        root->setSelectedIndex(0);
    auto share = kit::ShareService::current();
    share->cancelAuthorize(kit::SharePlatform::QQ);
    share->cancelAuthorize(kit::SharePlatform::Wechat);
    // The device would otherwise keep receiving the pushes of the user who left.
    if (leaving && leaving->uid() > 0)
        kit::PushService::current()->removeAlias(pushAlias(*leaving), kPushAliasType, {});
}

std::string DDUserManager::description() const
{
    auto yesNo = [](bool flag) { return flag ? "YES" : "NO"; };
    return std::string("<DDUserManager: signed in ") + yesNo(hasLogin()) + ", start-up answer " +
        yesNo(appinfo() != nullptr) + ", action waiting for sign-in " + yesNo(static_cast<bool>(loginFinishBlock_)) +
        ">";
}

std::string DDUserManager::pushAlias(const DDUser& user)
{
    return user.id.is_string() ? user.id.get<std::string>() : user.id.dump();
}
