#pragma once
// The form on which a user composes a question and sends it. For now only the screen with its
// title and "取消"; the fields, photos and sending come with the form's own work.
#include "app/Library/Base/DDBaseViewController.h"

class TLAskController : public DDBaseViewController {
public:
    void viewDidLoad() override;

private:
    void cancel();
};
