/*
 * Checks kit::measureText and kit::measureTextBox against known sizes and against the Pango layout
 * that measuring leaves on the calling thread. Every test uses the 13-point system font. Widths
 * are compared in points, single-line heights against the font's lineHeight, and wrapped heights
 * against twice a one-line height. One test reads the thread's PangoLayout directly after
 * measuring, so it depends on that layout still holding exactly the text just measured. Others
 * check that attributed runs use their own fonts, that threads agree, and that a one-line box
 * leaves nothing behind for the next measurement.
 */
#include "kit/graphics/TextMeasure.h"

#include "kit/graphics/PangoText.h"
#include "kit/graphics/TextBox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {
// Shared by all tests; its lineHeight, ascender and descender are the yardsticks that the height
// checks compare against.
const kit::Font font13 = kit::Font::systemFont(13);
}

TEST(TextMeasure, EmptyTextIsZeroByZero)
{
    // Both overloads, plain and attributed, must report zero height as well, not the height of one
    // empty line.
    EXPECT_EQ(kit::measureText("", font13, 100), (kit::Size{0, 0}));
    EXPECT_EQ(kit::measureText(kit::AttributedString(""), font13, 100), (kit::Size{0, 0}));
}

TEST(TextMeasure, PointSizeIsInPoints)
{
    // Chinese glyphs of this face are one em wide: two of them in 13 points are 26 points.
    EXPECT_NEAR(kit::measureText("农业", font13, 1000).width, 26, 0.01);
    // Doubling the point size doubles the width: 2 glyphs x 26 points = 52.
    EXPECT_NEAR(kit::measureText("农业", kit::Font::systemFont(26), 1000).width, 52, 0.01);
}

TEST(TextMeasure, MetricsMatchOneMeasuredLine)
{
    double line = font13.lineHeight();
    EXPECT_GT(font13.ascender(), 0);
    EXPECT_LT(font13.descender(), 0);
    // The descender is negative, so ascender minus descender is the full glyph extent; lineHeight
    // may be larger, but one unwrapped line must measure exactly lineHeight.
    EXPECT_GE(line, font13.ascender() - font13.descender());
    EXPECT_NEAR(kit::measureText("Tillora 农业", font13, 375).height, line, 0.01);
}

TEST(TextMeasure, ShortWordReportsItsOwnWidth)
{
    kit::Size wide = kit::measureText("Hello", font13, 375);
    EXPECT_GT(wide.width, 10);
    EXPECT_LT(wide.width, 60);
    // 1e12 stands for an unbounded width, and the result must equal the 375-wide one exactly, not
    // approximately.
    EXPECT_EQ(wide, kit::measureText("Hello", font13, 1e12)) << "an unlimited box changes nothing";
}

TEST(TextMeasure, WrappingAddsLinesWithinTheWidth)
{
    struct Case {
        const char* name;
        const char* text;
    };
    // Covers both kinds of break: spaces between words, and ideographs with no spaces, where a
    // line may break between characters.
    for (Case c : {Case{"words", "farmers ask questions and experts answer them"},
             Case{"Chinese without spaces", "农业问答农业问答农业问答农业问答"}}) {
        kit::Size oneLine = kit::measureText(c.text, font13, 10000);
        kit::Size wrapped = kit::measureText(c.text, font13, 100);
        EXPECT_GT(oneLine.width, 100) << c.name;
        EXPECT_LE(wrapped.width, 100) << c.name;
        // Wrapping at 100 needs at least two lines; the 0.01 allows for rounding in the summed
        // line heights.
        EXPECT_GE(wrapped.height, 2 * oneLine.height - 0.01) << c.name;
    }
}

// A run of Latin letters too long for the line breaks between two letters, as a phone breaks it,
// without a hyphen drawn at the end of the line: every line shapes exactly its own characters.
TEST(TextMeasure, ALongLatinRunBreaksWithoutAnAddedHyphen)
{
    // The alphabet twice over is one unbroken Latin run far wider than 100 points, and it sits
    // between ideographs.
    const std::string text = "玉米叶子ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ发黄";
    const kit::TextStyle style{font13};
    struct Case {
        const char* way;
        std::function<void()> layOut; // leaves the text in the thread's layout
    } cases[] = {
        {"measured", [&] { kit::measureText(text, font13, 100); }},
        {"measured with attributes", [&] { kit::measureText(kit::AttributedString(text), font13, 100); }},
        {"in a box, as labels draw",
            [&] { kit::pango::layoutTextBox(kit::AttributedString(text), style, 100, INFINITY); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        // The lambda returns nothing useful; only the layout it leaves in the thread's layout is
        // examined.
        c.layOut();
        PangoLayout* layout = kit::pango::threadLayout();
        ASSERT_STREQ(pango_layout_get_text(layout), text.c_str());
        ASSERT_GE(pango_layout_get_line_count(layout), 3);
        for (GSList* each = pango_layout_get_lines_readonly(layout); each; each = each->next) {
            auto* line = static_cast<PangoLayoutLine*>(each->data);
            // start_index and length are byte offsets into the UTF-8 text, so each line is sliced
            // by bytes and then counted in characters with g_utf8_strlen.
            const std::string shown(text, std::size_t(line->start_index), std::size_t(line->length));
            int glyphs = 0;
            for (GSList* run = line->runs; run; run = run->next)
                glyphs += static_cast<PangoGlyphItem*>(run->data)->glyphs->num_glyphs;
            // An added hyphen would be one glyph more than the line's own characters, so the
            // counts would differ.
            EXPECT_EQ(glyphs, g_utf8_strlen(shown.data(), long(shown.size()))) << shown;
        }
    }
}

TEST(TextMeasure, AttributedRunsUseTheirOwnFonts)
{
    kit::AttributedString text("农业问答");
    EXPECT_NEAR(kit::measureText(text, font13, 1000).width, 52, 0.01) << "the fallback font";
    // Location 2, length 2 puts the last two characters in 26 points while the first two fall back
    // to font13: 2 x 13 + 2 x 26 = 78. The larger run also makes the line taller than a 13-point
    // line.
    text.setAttributes({2, 2}, {std::nullopt, kit::Font::systemFont(26)});
    EXPECT_NEAR(kit::measureText(text, font13, 1000).width, 26 + 52, 0.01);
    EXPECT_GT(kit::measureText(text, font13, 1000).height, font13.lineHeight() + 1);
}

TEST(TextMeasure, ThreadsMeasureAlike)
{
    const char* text = "农业问答 farmers ask, experts answer 农业问答农业问答";
    // Measured once on this thread first; then four threads measure the same text twenty times
    // each. Each thread writes only its own slot of results, so the vector is not shared between
    // writers.
    kit::Size expected = kit::measureText(text, font13, 120);
    std::vector<kit::Size> results(4);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < results.size(); ++i)
        threads.emplace_back([&, i] {
            for (int k = 0; k < 20; ++k)
                results[i] = kit::measureText(text, font13, 120);
        });
    for (auto& t : threads)
        t.join();
    for (const auto& r : results)
        EXPECT_EQ(r, expected);
}

TEST(TextMeasure, WrapsAfterAOneLineTextBoxMeasuredOnTheSameThread)
{
    const std::string text = "玉米叶子从下往上发黄，边缘干枯，最近雨水多，地里有积水";
    // The wrapped height is taken before the one-line, tail-truncating box is measured on this
    // thread. This lets the last check show that the box's line limit does not carry over into the
    // next plain measurement.
    const double wrapped = kit::measureText(text, font13, 100).height;
    ASSERT_GT(wrapped, font13.lineHeight() * 2);
    kit::TextStyle oneLine;
    oneLine.numberOfLines = 1;
    oneLine.lineBreakMode = kit::LineBreakMode::TruncateTail;
    kit::measureTextBox(kit::AttributedString(text), oneLine, 100);
    EXPECT_EQ(kit::measureText(text, font13, 100).height, wrapped);
}
