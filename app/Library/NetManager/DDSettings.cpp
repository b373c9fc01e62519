/*
 * Gives the service, web and object store addresses from environment settings with any trailing
 * slashes cut off, plus fixed bundle and device facts and the system version from the device
 * settings. systemVersionAtLeast walks both dotted versions together, reading one leading number
 * from each side per step.
 */
#include "app/Library/NetManager/DDSettings.h"

#include <charconv>

#include "kit/device/AdvertisingIdentifier.h"
#include "kit/device/DeviceSettings.h"
#include "kit/foundation/Settings.h"
#include "kit/foundation/Value.h"

namespace DDSettings {
namespace {

constexpr const char* kDemoService = "http://127.0.0.1:8642";

std::string withoutTrailingSlash(std::string address)
{
    // Cuts every trailing slash, so "a//" becomes "a"; a value of slashes only becomes empty.
    while (!address.empty() && address.back() == '/')
        address.pop_back();
    return address;
}

} // namespace

std::string baseURL()
{
    // The environment value wins over the built-in default, and either one loses its trailing
    // slashes.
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

bool systemVersionAtLeast(std::string_view version)
{
    // Example: a system of "9.3" against "10.0" compares 9 with 10 and answers false. Against "9"
    // it compares 9 with 9, then 3 with the 0 read from the used-up side, and answers true. A
    // missing part counts as zero, so "9" equals "9.0".
    const std::string system = systemVersion();
    std::string_view a = system, b = version;
    auto next = [](std::string_view& text) {
        long value = 0;
        // When no digits lead the text, from_chars consumes nothing and the value stays 0. The
        // check below then clears the text, so a suffix such as "b1" in "9.3b1" is ignored.
        auto end = std::from_chars(text.data(), text.data() + text.size(), value).ptr;
        text.remove_prefix(static_cast<std::size_t>(end - text.data()));
        if (!text.empty() && text.front() == '.')
            text.remove_prefix(1);
        else
            text = {}; // anything but a dot ends the comparable part
        return value;
    };
    while (!a.empty() || !b.empty()) {
        const long x = next(a), y = next(b);
        if (x != y)
            return x > y;
    }
    // Every compared number was equal, so equal versions count as at least.
    return true;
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
