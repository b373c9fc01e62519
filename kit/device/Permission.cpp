/*
 * Reads a permission's stored status from its device.json section on each call and keeps the
 * person's answer in memory under a mutex, so ask() changes what status() reports for the rest of
 * the run.
 */
#include "kit/device/Permission.h"

#include "kit/device/DeviceSettings.h"
#include "kit/foundation/Value.h"

namespace kit {
namespace {

Authorization authorizationNamed(const std::string& name)
{
    if (name == "notDetermined")
        return Authorization::NotDetermined;
    if (name == "restricted")
        return Authorization::Restricted;
    if (name == "denied")
        return Authorization::Denied;
    // Any name not listed above, "granted" included, means Authorized.
    return Authorization::Authorized;
}

} // namespace

Permission::Permission(std::string section) : section_(std::move(section))
{
}

Authorization Permission::status()
{
    auto stored = authorizationNamed(deviceText(deviceSettings(section_), "authorization", "authorized"));
    std::lock_guard lock(mutex_);
    // The remembered answer counts only while the file still says notDetermined; a file changed to
    // "denied" wins over it.
    return stored == Authorization::NotDetermined && answered_ ? *answered_ : stored;
}

Authorization Permission::ask()
{
    if (status() != Authorization::NotDetermined)
        return status();
    // Any answer but "denied" grants.
    bool denied = deviceText(deviceSettings(section_), "answer", "authorized") == "denied";
    std::lock_guard lock(mutex_);
    answered_ = denied ? Authorization::Denied : Authorization::Authorized;
    return *answered_;
}

} // namespace kit
