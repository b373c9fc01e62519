#pragma once
// Sets the simulated phone up the way a person would: device.json and files under TILLORA_HOME.
#include "kit/device/VCard.h"
#include "kit/foundation/Paths.h"
#include "kit/foundation/Value.h"

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string_view>

inline void writeDeviceJson(const kit::Value& settings)
{
    std::ofstream(kit::dataHome() / "device.json", std::ios::binary) << settings.dump();
}

inline void writeFile(const std::filesystem::path& file, std::string_view content)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(content.data(), static_cast<std::streamsize>(content.size()));
}

namespace kit {

// A contact as text in a failed expectation, instead of its bytes.
inline void PrintTo(const Contact& contact, std::ostream* out)
{
    *out << "{\"" << contact.compositeName << "\", \"" << contact.lastName << "\", \"" << contact.firstName << "\", {";
    for (const auto& phone : contact.phones)
        *out << " \"" << phone << "\"";
    *out << " }}";
}

} // namespace kit
