#pragma once
// kit::Value by name only, for headers that do not need the whole JSON library.
#include <nlohmann/json_fwd.hpp>

namespace kit {
using Value = nlohmann::json;
}
