/*
 * Checks that format fills printf-style placeholders: %@ takes a string, %lu and %d take integers,
 * %0.2f takes a double and %% prints a literal percent sign. A placeholder with no argument left
 * prints nothing.
 */
#include "kit/foundation/Format.h"

#include <gtest/gtest.h>

TEST(Format, FillsPlatformPlaceholders)
{
    struct Case {
        const char* pattern;
        std::initializer_list<kit::FormatArg> args;
        const char* expected;
    };
    const Case cases[] = {
        {"Request failed: %@ (%lu)", {std::string("not found"), std::uint64_t(404)}, "Request failed: not found (404)"},
        {"%@个回答", {std::string("12")}, "12个回答"},
        {"Scale/%0.2f", {2.0}, "Scale/2.00"},
        {"%d%%", {std::int64_t(-5)}, "-5%"},
        {"%@=%@", {std::string("a")}, "a="},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kit::format(c.pattern, c.args), c.expected) << c.pattern;
}
