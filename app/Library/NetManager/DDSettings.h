#pragma once
// Constants of the program: where the service lives and what the device says about itself.
#include <string>
#include <string_view>
#include <vector>

namespace DDSettings {

// Plain HTTP, no trailing "/". Default: the local demo service; TILLORA_BASE_URL overrides.
std::string baseURL();
// The service's web pages; TILLORA_WEB_BASE_URL overrides.
std::string webBaseURL();
// The object store's endpoint; TILLORA_OSS_ENDPOINT overrides.
std::string ossEndpoint();
// The service's fixed bucket for pictures.
std::string ossBucket();

// The application bundle's facts.
std::string appShortVersion();
std::string appBuildVersion();
std::string executableName();

// The simulated phone's facts.
std::string systemVersion();
// The system version compared number by number with a dotted version ("10.0" is later than "8.0").
bool systemVersionAtLeast(std::string_view version);
std::string deviceModel();
double screenScale();
std::vector<std::string> preferredLanguages();

// The device's advertising identifier (kit::AdvertisingIdentifier): upper-case UUID text of 36 characters.
std::string advertisingIdentifier();

} // namespace DDSettings
