#include "app/Main/DDTabBarController.h"

#include "app/Library/Category/UIColor+Hex.h"

void DDTabBarController::viewDidLoad()
{
    kit::TabBarController::viewDidLoad();
    view()->setBackgroundColor(UIColor::dd_commonBackGroundColor());
    setDelegate(this);
}
