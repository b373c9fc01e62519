#include "app/Library/NetManager/DDSettings.h"

#include "kit/device/AdvertisingIdentifier.h"
#include "kit/device/DeviceSettings.h"
#include "kit/foundation/Settings.h"
#include "kit/foundation/Value.h"

namespace DDSettings {
namespace {

constexpr const char* kDemoService = "http://127.0.0.1:8642";

std::string withoutTrailingSlash(std::string address)
{
    while (!address.empty() && address.back() == '/')
        address.pop_back();
    return address;
}

} // namespace

std::string baseURL()
{
    return withoutTrailingSlash(kit::environmentSetting("TILLORA_BASE_URL", kDemoService));
}

std::string webBaseURL()
{
    return withoutTrailingSlash(kit::environmentSetting("TILLORA_WEB_BASE_URL", kDemoService));
}

std::string ossEndpoint()
{
    return withoutTrailingSlash(kit::environmentSetting("TILLORA_OSS_ENDPOINT", kDemoService));
}

std::string ossBucket()
{
    return "tillora-pics";
}

std::string appShortVersion()
{
    return "1.0.0";
}

std::string appBuildVersion()
{
    return "1";
}

std::string executableName()
{
    return "Tillora";
}

std::string systemVersion()
{
    // device.json may say {"system": {"version": "7.1"}} to play an older phone.
    return kit::deviceText(kit::deviceSettings("system"), "version", "9.3");
}

std::string deviceModel()
{
    return "iPhone";
}

double screenScale()
{
    return 2;
}

std::vector<std::string> preferredLanguages()
{
    return {"zh-Hans-CN", "en-CN"};
}

std::string advertisingIdentifier()
{
    return kit::AdvertisingIdentifier::current()->uuidString();
}

} // namespace DDSettings
