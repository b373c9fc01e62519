/*
 * Checks that the highlight parser strips lowercase qem tags and colours each tagged span with the
 * palette's light green. The whole result must also take the given font, the first text colour and
 * tail truncation. greenRanges collects the ranges of runs whose foreground equals that green, so
 * each case compares the stripped string and the green UTF-16 ranges.
 */
#include "app/Library/Category/NSString+Highlight.h"
#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/Category/UIFont+customFontOfSize.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<kit::Range> greenRanges(const kit::AttributedString& s)
{
    std::vector<kit::Range> ranges;
    // Ranges come out in the order runs() yields them, and each case lists its expected ranges in
    // text order.
    for (const auto& run : s.runs())
        if (run.attributes.foregroundColor == UIColor::dd_lightGreenColor())
            ranges.push_back(run.range);
    return ranges;
}

} // namespace

TEST(NSStringHighlight, RemovesTagsAndColoursTaggedSpans)
{
    struct Case {
        const char* name;
        const char* text;
        const char* expected;
        std::vector<kit::Range> green; // UTF-16 ranges in the result
    };
    // Tags are removed even when unmatched. A span is coloured only when its opening tag meets a
    // closing tag on the same line, and the nearest one ends it. In "x<qem></qem>y</qem>z" the
    // span must hold at least one character, so the first closing tag counts as content and the
    // second ends the span. After stripping, only y at index 1 is green. The sprout emoji takes
    // two units, so "🌱b" gives {2, 3}.
    const Case cases[] = {
        {"one tagged word", "抗<qem>病毒</qem>剂", "抗病毒剂", {{1, 2}}},
        {"an opening tag alone", "抗<qem>病毒剂", "抗病毒剂", {}},
        {"a span across a line break", "抗<qem>病\n毒</qem>剂", "抗病\n毒剂", {}},
        {"a span across a line separator", "<qem>a\u2028b</qem>", "a\u2028b", {}},
        {"capitals are no tag", "<QEM>病毒</QEM>", "<QEM>病毒</QEM>", {}},
        {"an empty pair", "<qem></qem>", "", {}},
        {"a closing tag alone", "</qem>", "", {}},
        {"two spans with a surrogate pair", "<qem>a</qem>和<qem>🌱b</qem>", "a和🌱b", {{0, 1}, {2, 3}}},
        {"the nearest closing tag wins", "<qem>a</qem>b</qem>", "ab", {{0, 1}}},
        {"at least one character, even a tag", "x<qem></qem>y</qem>z", "xyz", {{1, 1}}},
        {"a line break ends only its own try", "<qem>\n<qem>c</qem>", "\nc", {{1, 1}}},
    };
    for (const auto& c : cases) {
        auto parsed = NSString::dd_parsedTagStrWithFont(c.text, UIFont::customFontOfSize(13));
        ASSERT_TRUE(parsed) << c.name;
        EXPECT_EQ(parsed->string(), c.expected) << c.name;
        EXPECT_EQ(greenRanges(*parsed), c.green) << c.name;
    }
}

TEST(NSStringHighlight, WholeTextTakesFontColourAndTailTruncation)
{
    auto parsed = NSString::dd_parsedTagStrWithFont("抗<qem>病毒</qem>剂", UIFont::customFontOfSize(15));
    ASSERT_TRUE(parsed);
    // Every UTF-16 index carries the same font and truncation, including the formerly tagged ones,
    // so highlighting changes only the colour.
    for (std::size_t i = 0; i < parsed->length(); ++i) {
        auto attributes = parsed->attributesAt(i);
        EXPECT_EQ(attributes.font, UIFont::customFontOfSize(15)) << i;
        EXPECT_EQ(attributes.lineBreakMode, kit::LineBreakMode::TruncateTail) << i;
    }
    // Indices 0 and 3 are the untagged characters before and after the span in "抗病毒剂".
    EXPECT_EQ(parsed->colorAt(0), UIColor::dd_textColorA());
    EXPECT_EQ(parsed->colorAt(3), UIColor::dd_textColorA());
}

TEST(NSStringHighlight, EmptyTextGivesNone)
{
    // Empty input gives std::nullopt, whereas "<qem></qem>" gives an empty attributed string.
    EXPECT_EQ(NSString::dd_parsedTagStrWithFont("", UIFont::customFontOfSize(13)), std::nullopt);
}
