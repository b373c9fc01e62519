#include "app/Library/NetManager/DDSettings.h"

#include "kit/foundation/Log.h"
#include "kit/foundation/Paths.h"
#include "kit/foundation/Settings.h"

#include <openssl/rand.h>

#include <cstdio>
#include <fstream>
#include <mutex>

namespace DDSettings {
namespace {

constexpr const char* kDemoService = "http://127.0.0.1:8642";

std::string withoutTrailingSlash(std::string address)
{
    while (!address.empty() && address.back() == '/')
        address.pop_back();
    return address;
}

bool isUpperCaseUUID(const std::string& text)
{
    if (text.size() != 36)
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}

// A random (version 4) UUID.
std::string makeUUID()
{
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1)
        kit::log::error("no random bytes for the advertising identifier");
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    char text[37];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", bytes[0],
                  bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
                  bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

std::string loadOrMakeIdentifier()
{
    auto file = kit::dataHome() / "advertising-identifier";
    std::string stored;
    if (std::ifstream in(file); in)
        std::getline(in, stored);
    if (isUpperCaseUUID(stored))
        return stored;

    std::string made = makeUUID();
    auto temporary = file;
    temporary += ".tmp";
    std::error_code error;
    if (std::ofstream out(temporary); out << made << '\n')
        std::filesystem::rename(temporary, file, error);
    else
        error = std::make_error_code(std::errc::io_error);
    if (error)
        kit::log::warn("could not keep the advertising identifier; it will change at the next launch");
    return made;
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
    return "9.3";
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
    static std::once_flag once;
    static std::string identifier;
    std::call_once(once, [] { identifier = loadOrMakeIdentifier(); });
    return identifier;
}

} // namespace DDSettings
