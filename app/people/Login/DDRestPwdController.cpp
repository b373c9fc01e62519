/*
 * Titles the reset step once the base code step has loaded.
 */
#include "app/people/Login/DDRestPwdController.h"

void DDRestPwdController::viewDidLoad()
{
    TLRegistBController::viewDidLoad();
    setTitle("重置密码");
}
