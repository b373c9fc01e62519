/*
 * Reads settings from two places: environment variables, where an unset or empty variable yields
 * the fallback, and named text entries of keys.json in the data folder.
 */
#include "kit/foundation/Settings.h"

#include "kit/foundation/Log.h"
#include "kit/foundation/Paths.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>

namespace kit {

std::string environmentSetting(const char* variable, std::string_view fallback)
{
    if (const char* value = std::getenv(variable); value && *value)
        return value;
    return std::string(fallback);
}

std::optional<std::string> keySetting(std::string_view name)
{
    // The file is opened and parsed anew on every call, and dataHome() may end the process when
    // others may write to the folder.
    std::ifstream file(dataHome() / "keys.json", std::ios::binary);
    if (!file)
        return std::nullopt;
    // The parser's own messages quote the text they stopped at, which may be a secret: never log them.
    auto keys = nlohmann::json::parse(file, nullptr, false);
    if (keys.is_discarded() || !keys.is_object()) {
        log::warn("keys.json is not a JSON object of texts; outside-service keys are unavailable");
        return std::nullopt;
    }
    auto found = keys.find(std::string(name));
    // An absent key answers nullopt without a warning, unlike a malformed file or a value that is
    // not a text.
    if (found == keys.end())
        return std::nullopt;
    if (!found->is_string()) {
        log::warn("keys.json: the value of \"" + std::string(name) + "\" is not a text");
        return std::nullopt;
    }
    return found->get<std::string>();
}

} // namespace kit
