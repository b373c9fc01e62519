#pragma once
// The application's root screen: the tab bar of the storyboard "Main". For now it holds one slot,
// the newest questions; the other slots come with the root tab bar's own work.
#include "kit/ui/controllers/TabBarController.h"

class DDTabBarController : public kit::TabBarController, public kit::TabBarControllerDelegate {
public:
    kit::StatusBarStyle preferredStatusBarStyle() const override { return kit::StatusBarStyle::LightContent; }

protected:
    void viewDidLoad() override;
};
