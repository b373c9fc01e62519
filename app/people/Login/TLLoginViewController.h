#pragma once
// The sign-in landing: the first screen of every sign-in, shown only by the sign-in gate. From here
// the user registers, signs in with phone and password, with WeChat or QQ through the social sheet,
// or calls the service. Its close button dismisses the sign-in stack and leaves the gate's pending
// action in place. While it is the screen in front it takes WeChat's answer to an authorisation it
// asked for.
#include "app/Library/Base/DDBaseViewController.h"
#include "app/Library/NetManager/DDWriteRequest.h"
#include "app/people/Login/TLThirdPartActionView.h"
#include "kit/foundation/ValueFwd.h"
#include "kit/services/WeChat.h"

#include <set>
#include <string>

namespace kit {
struct ShareUser;
}

class TLLoginViewController : public DDBaseViewController,
                              public TLThirdPartActionViewDelegate,
                              public kit::WeChatDelegate {
public:
    // The service's customer line, dialled as it stands and shown with a hyphen after three digits.
    static constexpr const char* kServicePhone = "4006171717";

    void viewDidLoad() override;
    // The landing shows without the bar; the screens pushed from it have theirs.
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void closeAction();
    void registAction();
    void loginWithPhoneAction();
    // The social sheet with the installed platforms; nothing when neither is installed.
    void thirdLogin();
    // The contact sheet; "呼叫…" opens the telephone link.
    void call();

    void actionViewDidSelectWeixinBtn(TLThirdPartActionView& sheet) override;
    void actionViewDidSelectQQBtn(TLThirdPartActionView& sheet) override;

    // Only the answer to an authorisation this landing asked for and still waits for counts (a link
    // could otherwise sign the user in to someone else's account); approved, it sends its code to
    // "/user/sns/weixin". A cancelled or denied one does nothing.
    void onAuthResponse(const kit::WeChatAuthResponse& response) override;

    // The "info" of the QQ sign-in: the credential's raw data with "pf" = "qzone", as JSON text.
    static std::string qqInfoText(const kit::Value& rawData);

private:
    void buildForm();
    void qqUserArrived(const kit::ShareUser& user);
    // The user of a social sign-in answer signs in; an answer without one says "登录失败".
    void socialSignIn(const std::string& path, const kit::Value& parameters);

    DDWriteRequest request_;
    // The random state of each WeChat authorisation asked for, until its answer.
    std::set<std::string> wechatStates_;
};
