#pragma once
// The application's root screen: the tab bar of the storyboard "Main". Its slots come with the root
// tab bar's own work; for now it is the launched window's root on the theme's background.
#include "kit/ui/controllers/TabBarController.h"

class DDTabBarController : public kit::TabBarController, public kit::TabBarControllerDelegate {
public:
    kit::StatusBarStyle preferredStatusBarStyle() const override { return kit::StatusBarStyle::LightContent; }

protected:
    void viewDidLoad() override;
};
