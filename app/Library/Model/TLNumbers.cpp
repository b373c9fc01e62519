/*
 * Reads texts and JSON values as numbers, flags and texts, the way the platform does. The text
 * parsers skip leading blanks, take whatever leading part they can and fall back to 0 instead of
 * failing. The json readers choose by JSON type and hand strings to those parsers. jsonInteger,
 * jsonDouble and jsonBool give no value for null, objects and arrays, which the mapper treats as a
 * failed field.
 */
#include "app/Library/Model/TLNumbers.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "kit/foundation/Value.h"

namespace TLNumbers {

namespace {

std::string_view skipBlanks(std::string_view text)
{
    std::size_t start = 0;
    // Blanks are the space and the characters from tab through carriage return.
    while (start < text.size() && (text[start] == ' ' || (text[start] >= '\t' && text[start] <= '\r')))
        ++start;
    return text.substr(start);
}

} // namespace

std::int64_t integerValue(std::string_view text)
{
    text = skipBlanks(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // Accumulate towards the sign so that the lowest value is reachable, saturating like the platform.
    constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t highest = std::numeric_limits<std::int64_t>::max();
    std::int64_t result = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        int digit = c - '0';
        if (negative) {
            // The bound is checked before multiplying, so nothing overflows. For
            // "-9223372036854775808" the last step has result -922337203685477580 and digit 8; the
            // bound equals that result, so the step lands exactly on the lowest value, and one
            // more digit would saturate.
            if (result < (lowest + digit) / 10)
                return lowest;
            result = result * 10 - digit;
        } else {
            if (result > (highest - digit) / 10)
                return highest;
            result = result * 10 + digit;
        }
    }
    return result;
}

double doubleValue(std::string_view text)
{
    text = skipBlanks(text);
    // from_chars accepts a leading '-' but not '+', so '+' is dropped here; "+-1" then fails and
    // reads 0.
    if (!text.empty() && text[0] == '+')
        text.remove_prefix(1);
    double result = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result, std::chars_format::general);
    // A text with no leading number, one out of range, or one reading infinity or NaN gives 0.
    if (error != std::errc() || !std::isfinite(result))
        return 0;
    return result;
}

bool boolValue(std::string_view text)
{
    std::string_view rest = skipBlanks(text);
    // "yes" and "True" read true; "no" reads as the integer 0 and so false; " 2" reads true.
    if (!rest.empty() && (rest[0] == 't' || rest[0] == 'T' || rest[0] == 'y' || rest[0] == 'Y'))
        return true;
    return integerValue(rest) != 0;
}

std::optional<std::int64_t> jsonInteger(const nlohmann::json& value)
{
    switch (value.type()) {
    case kit::Value::value_t::number_integer:
        return value.get<std::int64_t>();
    case kit::Value::value_t::number_unsigned:
        // Values above the int64 range wrap to negative here.
        return static_cast<std::int64_t>(value.get<std::uint64_t>());
    case kit::Value::value_t::number_float: {
        double real = value.get<double>();
        // Whole numbers only: a fraction is dropped; a real beyond the integer range cannot be held.
        if (!(real > -9.2233720368547758e18 && real < 9.2233720368547758e18))
            return std::nullopt;
        // The cast drops the fraction towards zero: 3.9 gives 3 and -3.9 gives -3.
        return static_cast<std::int64_t>(real);
    }
    case kit::Value::value_t::boolean:
        return value.get<bool>() ? 1 : 0;
    case kit::Value::value_t::string:
        return integerValue(value.get_ref<const std::string&>());
    default:
        return std::nullopt;
    }
}

std::optional<double> jsonDouble(const nlohmann::json& value)
{
    if (value.is_number())
        return value.get<double>();
    if (value.is_boolean())
        return value.get<bool>() ? 1.0 : 0.0;
    if (value.is_string())
        return doubleValue(value.get_ref<const std::string&>());
    return std::nullopt;
}

std::optional<bool> jsonBool(const nlohmann::json& value)
{
    if (value.is_boolean())
        return value.get<bool>();
    // Any non-zero number is true, 0.5 included.
    if (value.is_number())
        return value.get<double>() != 0;
    if (value.is_string())
        return boolValue(value.get_ref<const std::string&>());
    return std::nullopt;
}

std::string jsonText(const nlohmann::json& value)
{
    if (value.is_string())
        return value.get<std::string>();
    // dump gives the value's JSON text, so true becomes "true".
    if (value.is_number() || value.is_boolean())
        return value.dump();
    return {};
}

} // namespace TLNumbers
