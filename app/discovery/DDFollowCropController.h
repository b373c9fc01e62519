#pragma once
// The crop picker, in its least version: a screen titled "关注作物" with nothing to pick yet. The
// home feed's header opens it; the picking and saving come later.
#include "app/Library/Base/DDBaseViewController.h"

class DDFollowCropController : public DDBaseViewController {
public:
    void viewDidLoad() override;
};
