/*
 * Reads one section of device.json in the data home on each call and offers typed reads of its
 * entries. A missing file, bad JSON, a top level that is not an object, or a missing or non-object
 * section each give an empty object, so the flag and text readers then answer their fallbacks.
 */
#include "kit/device/DeviceSettings.h"

#include "kit/foundation/Log.h"
#include "kit/foundation/Paths.h"
#include "kit/foundation/Value.h"

#include <fstream>

namespace kit {

kit::Value deviceSettings(std::string_view section)
{
    std::ifstream file(dataHome() / "device.json", std::ios::binary);
    if (!file)
        return kit::Value::object();
    // Exceptions are off here, and bad JSON is caught through is_discarded() below.
    auto all = kit::Value::parse(file, nullptr, false);
    if (all.is_discarded() || !all.is_object()) {
        log::warn("device.json is not a JSON object; the phone keeps its defaults");
        return kit::Value::object();
    }
    auto found = all.find(std::string(section));
    if (found == all.end() || !found->is_object())
        return kit::Value::object();
    return *found;
}

bool deviceFlag(const kit::Value& section, const char* key, bool fallback)
{
    auto found = section.find(key);
    return found != section.end() && found->is_boolean() ? found->get<bool>() : fallback;
}

std::string deviceText(const kit::Value& section, const char* key, std::string_view fallback)
{
    auto found = section.find(key);
    return found != section.end() && found->is_string() ? found->get<std::string>() : std::string(fallback);
}

} // namespace kit
