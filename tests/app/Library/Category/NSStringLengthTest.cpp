/*
 * Checks that length is counted in UTF-16 units and that cutting to a maximum keeps whole
 * user-perceived characters. Each case also asserts that the kept prefix fits the maximum. A
 * grapheme that would cross the maximum is dropped whole: "ab👍🏽c" cut at 4 keeps only "ab",
 * because the thumb with its tone needs four units after those two.
 */
#include "app/Library/Category/NSString+Length.h"

#include <gtest/gtest.h>

TEST(NSStringLength, CountsUtf16UnitsAndCutsOnlyBetweenWholeCharacters)
{
    struct Case {
        const char* text;
        std::size_t max;
        const char* kept;
    };
    // 😀 is two units; 👍🏽 (thumb and skin tone) four; 🇨🇳 (two regional letters) four.
    const Case cases[] = {
        {"玉米叶子", 4, "玉米叶子"},
        {"玉米叶子发黄", 4, "玉米叶子"},
        {"abc😀", 4, "abc"},
        {"abc😀", 5, "abc😀"},
        {"ab👍🏽c", 4, "ab"},
        {"ab👍🏽c", 6, "ab👍🏽"},
        {"🇨🇳🇨🇳", 6, "🇨🇳"},
        {"a\r\nb", 2, "a"}, // CR LF is one character
        {"", 0, ""},
        {"玉", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NSString::dd_prefixWithinLength(c.text, c.max), c.kept);
        EXPECT_LE(NSString::dd_length(NSString::dd_prefixWithinLength(c.text, c.max)), c.max);
    }
    // 1 + 1 + 4 + 1 units, with the skin-toned thumb counting four.
    EXPECT_EQ(NSString::dd_length("ab👍🏽c"), 7u);
    EXPECT_EQ(NSString::dd_length("玉米"), 2u);
}
