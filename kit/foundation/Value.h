#pragma once
// JSON values travel through the kit and the app as nlohmann::json.
#include <nlohmann/json.hpp>

namespace kit {
using Value = nlohmann::json;
}
