/*
 * Walks the pattern once, copying plain text and putting the next argument, in order, in place of
 * each placeholder it knows. Flags and length letters are skipped, and a precision is read for %f
 * alone; %@, %d, %i and %u print the argument as text, %f prints it with fixed decimals. Other
 * conversions are copied as written and take no argument.
 */
#include "kit/foundation/Format.h"

#include <cstdio>
#include <vector>

namespace kit {
namespace {

std::string asText(const FormatArg& arg)
{
    struct Visitor {
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(std::int64_t v) const { return std::to_string(v); }
        std::string operator()(std::uint64_t v) const { return std::to_string(v); }
        std::string operator()(double v) const
        {
            char buf[64];
            // %g keeps up to six significant digits, so 3.14159265 prints as 3.14159.
            std::snprintf(buf, sizeof buf, "%g", v);
            return buf;
        }
    };
    return std::visit(Visitor{}, arg);
}

std::string asFixed(const FormatArg& arg, int precision)
{
    double v = std::visit(
        [](const auto& x) -> double {
            // A string argument is read as a number by strtod; text that is not numeric gives 0.
            if constexpr (std::is_same_v<std::decay_t<decltype(x)>, std::string>)
                return std::strtod(x.c_str(), nullptr);
            else
                return static_cast<double>(x);
        },
        arg);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", precision, v);
    return buf;
}

} // namespace

std::string format(std::string_view pattern, std::initializer_list<FormatArg> args)
{
    std::vector<const FormatArg*> list;
    for (const auto& a : args)
        list.push_back(&a);
    size_t next = 0;
    std::string out;
    out.reserve(pattern.size() + 16);
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        // A lone % at the very end of the pattern is copied as it is.
        if (c != '%' || i + 1 >= pattern.size()) {
            out += c;
            continue;
        }
        size_t j = i + 1;
        if (pattern[j] == '%') {
            out += '%';
            i = j;
            continue;
        }
        // Optional flags/width/precision as in "%0.2f".
        int precision = 6;
        while (j < pattern.size() && (pattern[j] == '0' || pattern[j] == '-' || pattern[j] == '+'))
            ++j;
        if (j < pattern.size() && pattern[j] == '.') {
            ++j;
            precision = 0;
            while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9')
                precision = precision * 10 + (pattern[j++] - '0');
        }
        while (j < pattern.size() && (pattern[j] == 'l' || pattern[j] == 'z' || pattern[j] == 'q'))
            ++j;
        // A placeholder cut off by the end of the pattern, such as "%.2", is copied as written.
        if (j >= pattern.size()) {
            out.append(pattern.substr(i));
            break;
        }
        char conv = pattern[j];
        const FormatArg* arg = next < list.size() ? list[next] : nullptr;
        switch (conv) {
        case '@':
        case 'd':
        case 'i':
        case 'u':
            if (arg)
                out += asText(*arg);
            // The index moves on even when no argument is left, so every later placeholder also
            // stays empty.
            ++next;
            break;
        case 'f':
            if (arg)
                out += asFixed(*arg, precision);
            ++next;
            break;
        default:
            // An unknown conversion such as "%s" is copied whole, from its % through the letter.
            out.append(pattern.substr(i, j - i + 1));
            break;
        }
        i = j;
    }
    return out;
}

} // namespace kit
