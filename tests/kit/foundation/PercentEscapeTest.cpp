/*
 * Checks percentEscape, which writes each byte other than letters, digits and the given keep
 * characters as % and two uppercase hex digits. Also checks percentUnescape, which turns each such
 * triple back into its byte.
 */
#include "kit/foundation/PercentEscape.h"

#include <gtest/gtest.h>

TEST(PercentEscape, EscapesAllButLettersDigitsAndKeptCharacters)
{
    struct Case {
        const char* text;
        const char* keep;
        const char* expected;
    };
    const Case cases[] = {
        {"a b&c=d", "", "a%20b%26c%3Dd"},
        {"x[]y.z", "[].", "x[]y.z"},
        {"玉米", "", "%E7%8E%89%E7%B1%B3"},
        {"100%", "%", "100%"},
        {"", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kit::percentEscape(c.text, c.keep), c.expected) << c.text;
}

TEST(PercentEscape, UnescapeRoundTripsAndLeavesStrayPercentSigns)
{
    EXPECT_EQ(kit::percentUnescape("%E7%8E%89%E7%B1%B3"), "玉米");
    // A percent sign not followed by two hex digits is left as written, whether the input is cut
    // short or the characters are not hex.
    EXPECT_EQ(kit::percentUnescape("a%2"), "a%2");
    EXPECT_EQ(kit::percentUnescape("50%zz"), "50%zz");
    EXPECT_EQ(kit::percentUnescape("%41"), "A");
}
