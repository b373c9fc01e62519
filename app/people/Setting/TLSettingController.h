#pragma once
// The settings screen's sign-out: a confirmation sheet, then "/user/submit/logout"; only an accepted
// sign-out signs the user out here.
#include "app/Library/Base/DDBaseViewController.h"

class TLSettingController : public DDBaseViewController {
public:
    void viewDidLoad() override;

    // What a tap on the sign-out row does: asks "确认退出" first.
    void confirmLogOut();
    void logOut();
};
