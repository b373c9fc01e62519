/*
 * Reports QQ as installed unless the "qq" section of the device settings marks it otherwise.
 */
#include "kit/services/QQ.h"

#include "kit/device/DeviceSettings.h"
#include "kit/foundation/Value.h"

namespace kit::QQApi {

bool isQQInstalled()
{
    return deviceFlag(deviceSettings("qq"), "installed", true);
}

} // namespace kit::QQApi
