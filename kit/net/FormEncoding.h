#pragma once
// The body of a form POST ("application/x-www-form-urlencoded").
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace kit {

// Pairs "key=value" joined by "&", sorted by key. Arrays give "key[]" pairs, dictionaries
// "key[sub]" pairs (nested, sorted), null the bare key, an empty text "key=". Null or an empty
// object gives the empty body.
std::string formEncode(const nlohmann::json& parameters);

} // namespace kit
