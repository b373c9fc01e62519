#include "app/discovery/Search/TLSearchController.h"

TLSearchController::TLSearchController()
{
    setHidesBottomBarWhenPushed(false);
}

void TLSearchController::viewDidLoad()
{
    DDBaseViewController::viewDidLoad();
    setTitle("搜索");
}
