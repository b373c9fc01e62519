#pragma once
// The platform's readings of texts and JSON values as numbers and texts: the one set shared by the
// mapper, the models' derived values (uid, sex, talkcount, createtime) and the request layer's
// envelope ("errNo", "errmsg").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace TLNumbers {

// Leading integer of a text after leading blanks ("123abc" gives 123, "30.52" gives 30, "abc" gives 0);
// out-of-range values saturate.
std::int64_t integerValue(std::string_view text);

// Leading decimal number of a text after leading blanks; 0 without one.
double doubleValue(std::string_view text);

// A flag read from a text: true for a leading "t", "T", "y" or "Y", or a leading integer other than 0.
bool boolValue(std::string_view text);

// Integer reading of a JSON number, flag or text; none for null, objects, arrays and reals out of range.
std::optional<std::int64_t> jsonInteger(const nlohmann::json& value);
std::optional<double> jsonDouble(const nlohmann::json& value);
std::optional<bool> jsonBool(const nlohmann::json& value);

// Text reading of a JSON value: a string as it is, a number or flag as its JSON text ("id": 12 reads
// "12"); null, objects and arrays read empty.
std::string jsonText(const nlohmann::json& value);

} // namespace TLNumbers
