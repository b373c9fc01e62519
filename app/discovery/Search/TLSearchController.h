#pragma once
// The search tab's screen. For now only the screen with its title "搜索", keeping the tab bar shown;
// the search field and its results come with the search screen's own work.
#include "app/Library/Base/DDBaseViewController.h"

class TLSearchController : public DDBaseViewController {
public:
    TLSearchController();
    void viewDidLoad() override;
};
