/*
 * Checks that text size is the raw kit::measureText result with the width capped at the box and
 * both sides rounded up to whole points, and that empty text measures zero. heightWithMaxWidth
 * must agree with sizeWithMaxWidth's height. The expected values are recomputed from the same raw
 * measurement, so the test pins down the rounding and capping rather than any font metrics.
 */
#include "app/Library/Category/NSString+Measure.h"
#include "app/Library/Category/UIFont+customFontOfSize.h"
#include "kit/graphics/TextMeasure.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
const kit::Font font = UIFont::customFontOfSize(13);
}

TEST(NSStringMeasure, EmptyTextIsZero)
{
    EXPECT_EQ(NSString::sizeWithMaxWidth("", 200, font), (kit::Size{0, 0}));
    EXPECT_EQ(NSString::heightWithMaxWidth("", 200, font), 0);
}

TEST(NSStringMeasure, RoundsUpToWholePointsAndCapsTheWidth)
{
    struct Case {
        const char* name;
        const char* text;
        double maxWidth;
    };
    for (Case c :
        {Case{"a short word", "Tillora", 200}, Case{"wrapped Chinese", "玉米叶子发黄是什么原因，怎么治疗？", 100.5},
            Case{"a box narrower than one character", "农", 5}}) {
        kit::Size raw = kit::measureText(c.text, font, c.maxWidth);
        kit::Size size = NSString::sizeWithMaxWidth(c.text, c.maxWidth, font);
        // The cap comes before the ceiling. With a 100.5 box the width is at most 101, and a
        // 5-point box narrower than one glyph gives exactly 5.
        EXPECT_EQ(size.width, std::ceil(std::min(raw.width, c.maxWidth))) << c.name;
        EXPECT_EQ(size.height, std::ceil(raw.height)) << c.name;
        EXPECT_EQ(NSString::heightWithMaxWidth(c.text, c.maxWidth, font), size.height) << c.name;
    }
    EXPECT_LT(NSString::sizeWithMaxWidth("Tillora", 200, font).width, 200) << "its own width, not the box";
    EXPECT_EQ(NSString::sizeWithMaxWidth("农", 5, font).width, 5) << "capped at the box";
}
