#pragma once
// The one keeper of who is signed in: the current user (announced under "user"), the start-up answer
// of this run ("appinfo"), the start-up request, sign-out, and the sign-in gate that holds one action
// until somebody signs in. Main thread only.
#include "kit/foundation/Cancellable.h"
#include "kit/foundation/Observable.h"

#include <functional>
#include <memory>
#include <string>

class DDUser;
class TLAppInfoModel;

class DDUserManager {
public:
    using UserCallback = std::function<void(const std::shared_ptr<DDUser>&)>;
    using AppInfoCallback = std::function<void(const std::shared_ptr<TLAppInfoModel>&)>;

    static DDUserManager& sharedInstance();

    // None when signed out.
    const std::shared_ptr<DDUser>& user() const { return user_.get(); }
    // The start-up answer of this run; none until it arrives.
    const std::shared_ptr<TLAppInfoModel>& appinfo() const { return appinfo_; }
    // A user is there and its uid is above 0.
    bool hasLogin() const;

    // "user": the current value at once, then every announcement, until the token goes.
    kit::ObservationToken observeUser(UserCallback callback);
    // "appinfo": the current start-up answer at once. A newer answer replaces it without announcing
    // it, so an observer keeps what was there when it started observing.
    kit::ObservationToken observeAppinfo(AppInfoCallback callback);

    // The only way the current user changes; every call is announced, the same user again included.
    void triggerUserKovWithUser(std::shared_ptr<DDUser> user);
    // Announces the current user again after a local edit of its fields.
    void triggerUserChangeKvo();

    // The gate: runs the action at once when signed in; otherwise it becomes the one pending action
    // (replacing any earlier one; an empty action clears it) and the sign-in screen is shown.
    void operationAfterLogin(std::function<void()> action);
    // The gate with an action that receives the current user of the moment it runs.
    void operationAfterLoginWithUserBlock(UserCallback block);
    // The sign-in screen in a new navigation stack, presented over the top-most screen.
    void presentLoginController();
    // Closes every screen presented over the tabs, then runs the pending action once if somebody is
    // signed in; with nobody signed in the action stays pending.
    void callLoginFinishBLock();

    // "/entrance" with the advertising identifier; called once at launch.
    void loadAppInfo();
    // Signs out locally after the service accepted the sign-out; posts kNotificatinLogoutSuccess
    // (DDLogoutNotification.h) first.
    void logout();

    // What the manager holds, for the console: whether somebody is signed in, whether the start-up
    // answer is in and whether an action waits for sign-in. Never a token, a name, a number or an id.
    std::string description() const;

    // The push alias under which the service reaches a user's devices: the user's id as text.
    static std::string pushAlias(const DDUser& user);
    static constexpr const char* kPushAliasType = "iosnuid";

private:
    DDUserManager() = default;
    void runPendingAction();
    void appInfoArrived(const std::shared_ptr<TLAppInfoModel>& info);

    kit::Observable<std::shared_ptr<DDUser>> user_;
    std::shared_ptr<TLAppInfoModel> appinfo_;
    std::function<void()> loginFinishBlock_;
    kit::Cancellable appInfoRequest_;
};
