#include "kit/graphics/TextMeasure.h"

#include "kit/graphics/TextBox.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {
const kit::Font font13 = kit::Font::systemFont(13);
}

TEST(TextMeasure, EmptyTextIsZeroByZero)
{
    EXPECT_EQ(kit::measureText("", font13, 100), (kit::Size{0, 0}));
    EXPECT_EQ(kit::measureText(kit::AttributedString(""), font13, 100), (kit::Size{0, 0}));
}

TEST(TextMeasure, PointSizeIsInPoints)
{
    // Chinese glyphs of this face are one em wide: two of them in 13 points are 26 points.
    EXPECT_NEAR(kit::measureText("农业", font13, 1000).width, 26, 0.01);
    EXPECT_NEAR(kit::measureText("农业", kit::Font::systemFont(26), 1000).width, 52, 0.01);
}

TEST(TextMeasure, MetricsMatchOneMeasuredLine)
{
    double line = font13.lineHeight();
    EXPECT_GT(font13.ascender(), 0);
    EXPECT_LT(font13.descender(), 0);
    EXPECT_GE(line, font13.ascender() - font13.descender());
    EXPECT_NEAR(kit::measureText("Tillora 农业", font13, 375).height, line, 0.01);
}

TEST(TextMeasure, ShortWordReportsItsOwnWidth)
{
    kit::Size wide = kit::measureText("Hello", font13, 375);
    EXPECT_GT(wide.width, 10);
    EXPECT_LT(wide.width, 60);
    EXPECT_EQ(wide, kit::measureText("Hello", font13, 1e12)) << "an unlimited box changes nothing";
}

TEST(TextMeasure, WrappingAddsLinesWithinTheWidth)
{
    struct Case {
        const char* name;
        const char* text;
    };
    for (Case c : {Case{"words", "farmers ask questions and experts answer them"},
             Case{"Chinese without spaces", "农业问答农业问答农业问答农业问答"}}) {
        kit::Size oneLine = kit::measureText(c.text, font13, 10000);
        kit::Size wrapped = kit::measureText(c.text, font13, 100);
        EXPECT_GT(oneLine.width, 100) << c.name;
        EXPECT_LE(wrapped.width, 100) << c.name;
        EXPECT_GE(wrapped.height, 2 * oneLine.height - 0.01) << c.name;
    }
}

TEST(TextMeasure, AttributedRunsUseTheirOwnFonts)
{
    kit::AttributedString text("农业问答");
    EXPECT_NEAR(kit::measureText(text, font13, 1000).width, 52, 0.01) << "the fallback font";
    text.setAttributes({2, 2}, {std::nullopt, kit::Font::systemFont(26)});
    EXPECT_NEAR(kit::measureText(text, font13, 1000).width, 26 + 52, 0.01);
    EXPECT_GT(kit::measureText(text, font13, 1000).height, font13.lineHeight() + 1);
}

TEST(TextMeasure, ThreadsMeasureAlike)
{
    const char* text = "农业问答 farmers ask, experts answer 农业问答农业问答";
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
    const double wrapped = kit::measureText(text, font13, 100).height;
    ASSERT_GT(wrapped, font13.lineHeight() * 2);
    kit::TextStyle oneLine;
    oneLine.numberOfLines = 1;
    oneLine.lineBreakMode = kit::LineBreakMode::TruncateTail;
    kit::measureTextBox(kit::AttributedString(text), oneLine, 100);
    EXPECT_EQ(kit::measureText(text, font13, 100).height, wrapped);
}
