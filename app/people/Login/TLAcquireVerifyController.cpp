/*
 * Titles the binding code step after its base code step loads.
 */
#include "app/people/Login/TLAcquireVerifyController.h"

void TLAcquireVerifyController::viewDidLoad()
{
    TLRegistBController::viewDidLoad();
    setTitle("获取验证码");
}
