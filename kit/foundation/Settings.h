#pragma once
// Settings of the program: addresses from the environment, outside-service keys from keys.json.
#include <optional>
#include <string>
#include <string_view>

namespace kit {

// The environment variable's value when set and not empty, else the fallback.
std::string environmentSetting(const char* variable, std::string_view fallback);

// The text under `name` in $TILLORA_HOME/keys.json, a flat JSON object of texts. A missing file or
// key answers nullopt; a malformed file logs a warning (never its content) and answers nullopt.
std::optional<std::string> keySetting(std::string_view name);

} // namespace kit
