#include "app/questions/Ask/TLAskController.h"

#include "kit/foundation/BindWeak.h"

void TLAskController::viewDidLoad()
{
    DDBaseViewController::viewDidLoad();
    setTitle("提问");
    addLeftItemWithTitle("取消", kit::weakCallback(this, &TLAskController::cancel));
}

void TLAskController::cancel()
{
    dismissViewController(true);
}
