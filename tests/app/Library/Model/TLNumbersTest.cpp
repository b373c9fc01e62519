/*
 * Checks how TLNumbers reads texts and JSON values. It covers a leading integer that saturates at
 * the int64 limits, a leading double, a yes/no reading of texts, and the integer and text forms of
 * every JSON value kind.
 */
#include "app/Library/Model/TLNumbers.h"

#include "kit/foundation/Value.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

TEST(TLNumbers, IntegerValueReadsTheLeadingIntegerOfAText)
{
    struct Case {
        const char* text;
        std::int64_t expected;
    } cases[] = {
        {"123", 123},
        {"  42abc", 42},
        {"-7", -7},
        {"+5", 5},
        {"30.52", 30},
        {"abc", 0},
        {"", 0},
        {"99999999999999999999", std::numeric_limits<std::int64_t>::max()},
        {"-99999999999999999999", std::numeric_limits<std::int64_t>::min()},
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
    };
    // Leading blanks and a sign are read, and the digits stop at the first other character, so
    // "30.52" gives 30; an overflow clamps, so twenty nines give the int64 maximum.
    for (const auto& c : cases)
        EXPECT_EQ(TLNumbers::integerValue(c.text), c.expected) << c.text;
}

TEST(TLNumbers, DoubleAndBoolValuesOfTexts)
{
    EXPECT_DOUBLE_EQ(TLNumbers::doubleValue(" 3.5kg"), 3.5);
    EXPECT_DOUBLE_EQ(TLNumbers::doubleValue("1e3"), 1000);
    EXPECT_DOUBLE_EQ(TLNumbers::doubleValue("x"), 0);

    struct Case {
        const char* text;
        bool expected;
    } flags[] = {{"true", true}, {"YES", true}, {"  t", true}, {"2", true}, {"-1", true}, {"false", false},
        {"no", false}, {"0", false}, {"0.5", false}, {"", false}};
    // As the cases show, words starting with t or y read true whatever their case, and a number
    // reads true when its integer part is nonzero, so "0.5" is false while "-1" is true.
    for (const auto& c : flags)
        EXPECT_EQ(TLNumbers::boolValue(c.text), c.expected) << c.text;
}

// The one reading of JSON values that the mapper and the request layer's envelope share.
TEST(TLNumbers, JsonValuesAsIntegersAndTexts)
{
    struct Case {
        const char* json;
        std::optional<std::int64_t> integer;
        const char* text;
    } cases[] = {
        {R"("12")", 12, "12"},
        {R"("abc")", 0, "abc"},
        {R"("")", 0, ""},
        {"12.7", 12, "12.7"},
        {"-12.7", -12, "-12.7"},
        {"true", 1, "true"},
        {"false", 0, "false"},
        {"null", std::nullopt, ""},
        {"[1]", std::nullopt, ""},
        {R"({"a":1})", std::nullopt, ""},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max(), "9223372036854775807"},
        {R"("99999999999999999999")", std::numeric_limits<std::int64_t>::max(), "99999999999999999999"},
        {"18446744073709551615", -1, "18446744073709551615"}, // wraps like the platform's conversion
        {"1e30", std::nullopt, "1e+30"},
    };
    // Numbers convert by truncation toward zero, so -12.7 gives -12. Containers and null have no
    // integer and give an empty text. 1e30 is too large for int64, so it has no integer either,
    // but it still prints as "1e+30".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const kit::Value value = kit::Value::parse(c.json);
        EXPECT_EQ(TLNumbers::jsonInteger(value), c.integer);
        EXPECT_EQ(TLNumbers::jsonText(value), c.text);
    }
}
