#include "app/Library/Model/TLNumbers.h"

#include <gtest/gtest.h>

#include <limits>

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
    for (const auto& c : flags)
        EXPECT_EQ(TLNumbers::boolValue(c.text), c.expected) << c.text;
}
