#include "kit/net/FormEncoding.h"

#include "kit/foundation/PercentEscape.h"
#include "kit/foundation/Value.h"

#include <cmath>

namespace kit {
namespace {

// Besides letters and digits, values keep only these; keys also keep the brackets of nested names.
constexpr std::string_view kValueKeep = "-_.~";
constexpr std::string_view kKeyKeep = "-_.~[]";

// Booleans are numbers on the phone's platform, so they read "1" and "0"; whole floats lose ".0".
std::string scalarText(const Value& value)
{
    switch (value.type()) {
    case Value::value_t::string:
        return value.get_ref<const std::string&>();
    case Value::value_t::boolean:
        return value.get<bool>() ? "1" : "0";
    case Value::value_t::number_float: {
        double number = value.get<double>();
        if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 1e15)
            return std::to_string(static_cast<long long>(number));
        return value.dump();
    }
    default:
        return value.dump();
    }
}

void appendPair(std::string& body, const std::string& key, const Value& value)
{
    if (value.is_object()) {
        // nlohmann's object keeps its keys sorted, which is the order the body needs.
        for (const auto& [sub, element] : value.items())
            appendPair(body, key + "[" + sub + "]", element);
        return;
    }
    if (value.is_array()) {
        for (const auto& element : value)
            appendPair(body, key + "[]", element);
        return;
    }
    if (!body.empty())
        body += '&';
    body += percentEscape(key, kKeyKeep);
    if (value.is_null())
        return;
    body += '=';
    body += percentEscape(scalarText(value), kValueKeep);
}

} // namespace

std::string formEncode(const Value& parameters)
{
    std::string body;
    if (!parameters.is_object())
        return body;
    for (const auto& [key, value] : parameters.items())
        appendPair(body, key, value);
    return body;
}

} // namespace kit
