#include "kit/ui/controls/Label.h"

#include "kit/graphics/Canvas.h"
#include "kit/graphics/TextSizeCache.h"
#include "kit/ui/Rendering.h"
#include "kit/ui/Screen.h"

#include "tests/kit/ui/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace kit;
using namespace kit::test;

namespace {

const std::string longText = "农作物病虫害防治需要结合当地气候条件和作物生长阶段，科学合理地选择农药和施用时机。";

double lineHeight(const Font& font)
{
    return measureTextBox(AttributedString("农"), TextStyle{font}, 1e9).height;
}

bool isWholePixel(double v)
{
    return std::abs(v * Screen::main().scale() - std::round(v * Screen::main().scale())) < 1e-9;
}

// Rows of the picture (in points) that hold any ink at all.
std::pair<double, double> inkRows(const Image& image)
{
    int first = -1, last = -1;
    for (int y = 0; y < image.pixelHeight(); ++y)
        for (int x = 0; x < image.pixelWidth(); ++x)
            if (image.pixel(x, y).alpha > 0) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
    return {first / image.scale(), (last + 1) / image.scale()};
}

// A label in 15 points that lays its lines out itself: no size measured before is kept.
std::shared_ptr<Label> freshLabel(
    const std::string& text, int lines, TextAlignment alignment, LineBreakMode mode = LineBreakMode::TruncateTail)
{
    TextSizeCache::shared().clear();
    auto label = std::make_shared<Label>();
    label->setFont(Font::systemFont(15));
    label->setNumberOfLines(lines);
    label->setLineBreakMode(mode);
    label->setTextAlignment(alignment);
    label->setText(text);
    return label;
}

// Whether the label shows what its box lays out anew.
bool drawsAsLaidOutAfresh(Label& label)
{
    const Image drawn = snapshot(label);
    Canvas fresh(label.bounds().size, drawn.scale());
    const TextStyle style{
        label.font(), label.textColor(), label.textAlignment(), label.numberOfLines(), label.lineBreakMode()};
    fresh.drawText(AttributedString(label.text()), label.textRect(), style);
    return fresh.image().rgba() == drawn.rgba();
}

} // namespace

TEST(Label, PlatformDefaults)
{
    Label label;
    EXPECT_EQ(label.font(), Font::systemFont(17));
    EXPECT_EQ(label.textColor(), (Color{0, 0, 0, 1}));
    EXPECT_EQ(label.numberOfLines(), 1);
    EXPECT_EQ(label.lineBreakMode(), LineBreakMode::TruncateTail);
    EXPECT_FALSE(label.isUserInteractionEnabled());
    EXPECT_EQ(label.intrinsicContentSize(), (Size{0, 0}));
}

TEST(Label, TextAndAttributedTextReplaceEachOther)
{
    Label label;
    AttributedString styled("病毒");
    styled.addColor({0, 1}, {1, 0, 0, 1});
    label.setAttributedText(styled);
    EXPECT_EQ(label.text(), "病毒");
    ASSERT_TRUE(label.attributedText());
    label.setText("抗病毒剂");
    EXPECT_FALSE(label.attributedText());
}

TEST(Label, NaturalSizeIsOneLineInWholePixels)
{
    Label label;
    label.setFont(Font::systemFont(15));
    label.setText(longText);
    const Size size = label.intrinsicContentSize();
    const Size raw = measureTextBox(AttributedString(longText), TextStyle{Font::systemFont(15)}, 1e9);
    EXPECT_GE(size.width, raw.width);
    EXPECT_LT(size.width - raw.width, 0.5);
    EXPECT_TRUE(isWholePixel(size.width) && isWholePixel(size.height));
    EXPECT_NEAR(size.height, lineHeight(Font::systemFont(15)), 0.5);
    // A one-line label ignores its width.
    label.setFrame({0, 0, 50, 20});
    EXPECT_EQ(label.intrinsicContentSize(), size);
}

TEST(Label, MultiLineHeightFollowsTheWidth)
{
    auto label = std::make_shared<Label>();
    label->setFont(Font::systemFont(15));
    label->setText(longText);
    label->setNumberOfLines(0);
    const double line = lineHeight(Font::systemFont(15));

    label->setFrame({0, 0, 100, 20});
    const Size narrow = label->intrinsicContentSize();
    EXPECT_LE(narrow.width, 100);
    EXPECT_GT(narrow.height, 3 * line);
    label->setFrame({0, 0, 300, 20});
    const Size wide = label->intrinsicContentSize();
    EXPECT_LT(wide.height, narrow.height);
    // A preferred width wins over the current one.
    label->setPreferredMaxLayoutWidth(100);
    EXPECT_EQ(label->intrinsicContentSize(), narrow);
    // A line limit caps the height.
    label->setNumberOfLines(2);
    EXPECT_NEAR(label->intrinsicContentSize().height, 2 * line, 0.5);
    EXPECT_NEAR(label->sizeThatFits({100, 1000}).height, 2 * line, 0.5);
}

TEST(Label, ChangesOfTextOrStyleAreMeasuredAfresh)
{
    // A label that measured itself once at a width must not answer that size again after a change.
    struct Case {
        const char* name;
        std::function<void(Label&)> change;
    };
    const Case cases[] = {
        {"text", [](Label& l) { l.setText(longText + longText); }},
        {"attributed text",
            [](Label& l) {
                AttributedString text(longText);
                text.setAttributes({0, 3}, {std::nullopt, Font::systemFont(40), {}});
                l.setAttributedText(text);
            }},
        {"font", [](Label& l) { l.setFont(Font::systemFont(22)); }},
        {"line limit", [](Label& l) { l.setNumberOfLines(2); }},
    };
    const auto multiLine = [] {
        auto label = std::make_shared<Label>();
        label->setFont(Font::systemFont(15));
        label->setText(longText);
        label->setNumberOfLines(0);
        return label;
    };
    for (const Case& c : cases) {
        auto label = multiLine();
        const double before = label->intrinsicHeightForWidth(100);
        c.change(*label);
        auto fresh = multiLine();
        c.change(*fresh);
        EXPECT_EQ(label->intrinsicHeightForWidth(100), fresh->intrinsicHeightForWidth(100)) << c.name;
        EXPECT_NE(label->intrinsicHeightForWidth(100), before) << c.name;
        EXPECT_EQ(label->sizeThatFits({100, 1000}), fresh->sizeThatFits({100, 1000})) << c.name;
    }
}

TEST(Label, WidthChangesOfMultiLineLabelsAskForNewNaturalSize)
{
    auto superview = std::make_shared<View>();
    auto label = std::make_shared<Label>(Rect{0, 0, 100, 20});
    superview->addSubview(label);
    // Whether the change made the label ask its superview for a layout, as a new natural size does.
    // Sizes change through the bounds, so the centre stays and only the size speaks.
    const auto asksForLayout = [&](const std::function<void()>& change) {
        superview->layoutIfNeeded();
        change();
        return superview->needsLayout();
    };
    EXPECT_TRUE(asksForLayout([&] { label->setText("x"); }));
    EXPECT_FALSE(asksForLayout([&] { label->setBounds({0, 0, 200, 20}); })); // one line: the width does not matter
    EXPECT_TRUE(asksForLayout([&] { label->setNumberOfLines(0); }));
    EXPECT_TRUE(asksForLayout([&] { label->setBounds({0, 0, 150, 20}); }));
    EXPECT_FALSE(asksForLayout([&] { label->setBounds({0, 0, 150, 40}); })); // only the height changed
}

TEST(Label, DrawsItsLinesCentredVertically)
{
    auto label = std::make_shared<Label>(Rect{0, 0, 200, 100});
    label->setFont(Font::systemFont(20));
    label->setText("农业问答");
    const auto [top, bottom] = inkRows(snapshot(*label));
    const double line = lineHeight(Font::systemFont(20));
    ASSERT_GE(top, 0);
    EXPECT_GE(top, 50 - line / 2 - 0.5);
    EXPECT_LE(bottom, 50 + line / 2 + 0.5);
    EXPECT_NEAR((top + bottom) / 2, 50, line / 4);

    // Two lines at most, however much text.
    label->setText(longText + longText);
    label->setNumberOfLines(2);
    const auto [top2, bottom2] = inkRows(snapshot(*label));
    EXPECT_LE(bottom2 - top2, 2 * line + 1);
    EXPECT_GT(bottom2 - top2, line);
}

TEST(Label, ColoursOfTheTextAndOfItsRuns)
{
    auto label = std::make_shared<Label>(Rect{0, 0, 200, 40});
    label->setFont(Font::systemFont(30));
    label->setTextColor({0, 0, 1, 1});
    AttributedString text("■■");
    text.addColor({1, 1}, {1, 0, 0, 1});
    label->setAttributedText(text);
    Image image = snapshot(*label);
    bool blue = false, red = false;
    for (int y = 0; y < image.pixelHeight(); ++y)
        for (int x = 0; x < image.pixelWidth(); ++x) {
            const Pixel p = image.pixel(x, y);
            blue = blue || p == bluePixel;
            red = red || p == redPixel;
        }
    EXPECT_TRUE(blue);
    EXPECT_TRUE(red);
}

TEST(Label, CharacterUnderAPointFollowsTheDrawnLines)
{
    Label label({0, 0, 110, 60});
    label.setFont(Font::systemFont(20));
    label.setNumberOfLines(0);
    label.setTextAlignment(TextAlignment::Center);
    label.setText("农民种地六七八九"); // 20 points a character: five on the first line, three on the second
    const Rect box = label.textRect();
    const double line = box.height() / 2;
    struct Case {
        Point point;
        std::optional<std::size_t> index;
    } cases[] = {
        {{box.minX() + 10, box.minY() + line / 2}, 0}, {{box.minX() + 55, box.minY() + line / 2}, 2},
        {{box.midX(), box.minY() + line * 1.5}, 6}, // the short last line is centred
        {{box.minX() + 2, box.minY() + line * 1.5}, std::nullopt}, // beside it
        {{box.minX() + 5, box.minY() - 1}, std::nullopt}, // above the lines
    };
    for (auto& c : cases)
        EXPECT_EQ(label.characterIndexAtPoint(c.point), c.index) << c.point.x << ", " << c.point.y;
    label.setText("");
    EXPECT_EQ(label.characterIndexAtPoint({5, 30}), std::nullopt);
}

TEST(Label, DrawsTheLinesItMeasuredAsTheyWouldBeLaidOutAfresh)
{
    // A label that measured itself at its width keeps those lines to draw; what shows must be what
    // the box lays out anew, the last line's ellipsis in a low box included.
    struct Case {
        const char* name;
        int lines;
        LineBreakMode mode;
        TextAlignment alignment;
        double height; // 0: as high as the lines
    };
    const Case cases[] = {
        {"all lines, as high as they are", 0, LineBreakMode::TruncateTail, TextAlignment::Natural, 0},
        {"all lines, a box too low cuts the last with an ellipsis", 0, LineBreakMode::TruncateTail,
            TextAlignment::Natural, 30},
        {"two lines at most", 2, LineBreakMode::TruncateTail, TextAlignment::Center, 0},
        {"word wrap in a low box", 0, LineBreakMode::WordWrap, TextAlignment::Right, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto label = freshLabel(longText + longText, c.lines, c.alignment, c.mode);
        const double width = 120;
        const double height = c.height > 0 ? c.height : label->sizeThatFits({width, 0}).height;
        label->setFrame({0, 0, width, height});
        label->intrinsicContentSize(); // measured at its width, as a layout does
        EXPECT_TRUE(drawsAsLaidOutAfresh(*label));
    }
}

TEST(Label, LinesMeasuredWithoutWrappingDrawInAWiderBoxWithoutMeasuringAgain)
{
    // A tab title or a count is measured at no width for its natural size and then shown in a box
    // at least that wide: the lines are the same, and they must show as the box lays them out anew.
    struct Case {
        const char* name;
        std::string text;
        int lines;
        TextAlignment alignment;
    };
    const Case cases[] = {
        {"one line", "问答", 1, TextAlignment::Natural},
        {"one line centred", "问答", 1, TextAlignment::Center},
        {"one line to the right", "个回答", 1, TextAlignment::Right},
        {"right to left", "שלום עולם", 1, TextAlignment::Natural},
        {"two paragraphs", "第一行\n第二行比较长", 0, TextAlignment::Left},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto label = freshLabel(c.text, c.lines, c.alignment);
        const Size natural = label->intrinsicContentSize();
        const std::size_t measured = TextSizeCache::shared().bytes();
        label->setFrame({0, 0, natural.width + 30, natural.height});
        EXPECT_TRUE(drawsAsLaidOutAfresh(*label));
        EXPECT_EQ(TextSizeCache::shared().bytes(), measured) << "measured again to be drawn";
    }
}
