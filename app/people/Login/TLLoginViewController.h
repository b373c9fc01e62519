#pragma once
// The sign-in landing: the first screen of every sign-in, shown only by the sign-in gate. Its close
// button dismisses the sign-in stack and leaves the gate's pending action in place. While it is the
// screen in front it takes WeChat's authorisation answer and signs in with its code.
#include "app/Library/Base/DDBaseViewController.h"
#include "kit/foundation/ValueFwd.h"
#include "kit/services/WeChat.h"

class TLLoginViewController : public DDBaseViewController, public kit::WeChatDelegate {
public:
    void viewDidLoad() override;
    // The landing shows without the bar; the screens pushed from it have theirs.
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void closeAction();

    // An approved answer sends its code to "/user/sns/weixin"; a cancelled or denied one does nothing.
    void onAuthResponse(const kit::WeChatAuthResponse& response) override;

private:
    // The user of a sign-in answer becomes the current user and the gate's pending action runs; an
    // answer without one changes nothing.
    void signedIn(const kit::Value& payload);
};
