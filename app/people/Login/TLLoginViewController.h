#pragma once
// The sign-in landing: the first screen of every sign-in, shown only by the sign-in gate. Its close
// button dismisses the sign-in stack and leaves the gate's pending action in place.
#include "app/Library/Base/DDBaseViewController.h"

class TLLoginViewController : public DDBaseViewController {
public:
    void viewDidLoad() override;
    // The landing shows without the bar; the screens pushed from it have theirs.
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void closeAction();
};
