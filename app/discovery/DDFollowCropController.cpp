#include "app/discovery/DDFollowCropController.h"

void DDFollowCropController::viewDidLoad()
{
    DDBaseViewController::viewDidLoad();
    setTitle("关注作物");
}
