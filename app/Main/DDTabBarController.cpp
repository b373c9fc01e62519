#include "app/Main/DDTabBarController.h"

#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/DDNavigationController.h"
#include "app/questions/Home/TLHomeController.h"

void DDTabBarController::viewDidLoad()
{
    kit::TabBarController::viewDidLoad();
    view()->setBackgroundColor(UIColor::dd_commonBackGroundColor());
    setDelegate(this);

    auto home = DDNavigationController::initWithRootViewController(std::make_shared<TLHomeController>());
    home->tabBarItem().setTitle("问答");
    setViewControllers({home});
}
