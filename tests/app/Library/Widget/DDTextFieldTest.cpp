/*
 * Tests DDTextField's defaults and that its text, editing and placeholder rects are the bounds
 * inset by contentEdgeInsets. It also checks by snapshot that the field draws a white card between
 * two hairlines on a light grey ground, with its ink kept inside the insets. inkColumns scans
 * every pixel of a snapshot for the leftmost and rightmost dark columns.
 */
#include "app/Library/Widget/DDTextField.h"

#include "kit/ui/Rendering.h"

#include <gtest/gtest.h>

namespace {

constexpr kit::Pixel white{255, 255, 255, 255};
constexpr kit::Pixel background{0xEE, 0xEE, 0xEE, 255};

// The leftmost and rightmost pixel columns holding ink (text or placeholder, not the hairlines).
std::pair<int, int> inkColumns(const kit::Image& shot)
{
    // With no ink the result stays {width, -1}.
    int first = shot.pixelWidth(), last = -1;
    for (int y = 0; y < shot.pixelHeight(); ++y)
        for (int x = 0; x < shot.pixelWidth(); ++x)
            if (shot.pixel(x, y).red < 0xC8) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

} // namespace

TEST(DDTextField, TextSitsInsideTheContentInsets)
{
    DDTextField field({0, 0, 320, 48});
    EXPECT_EQ(field.contentEdgeInsets(), (kit::EdgeInsets{0, 18, 0, 10}));
    EXPECT_EQ(field.borderStyle(), kit::TextBorderStyle::None);
    EXPECT_EQ(field.font().pointSize, 15);

    struct Case {
        kit::EdgeInsets insets;
        kit::Rect text;
    };
    const Case cases[] = {
        {{0, 18, 0, 10}, {18, 0, 292, 48}},
        {{4, 30, 6, 0}, {30, 4, 290, 38}},
    };
    for (const auto& c : cases) {
        field.setContentEdgeInsets(c.insets);
        EXPECT_EQ(field.textRectForBounds(field.bounds()), c.text);
        EXPECT_EQ(field.editingRectForBounds(field.bounds()), c.text);
        EXPECT_EQ(field.placeholderRectForBounds(field.bounds()), c.text);
    }
}

TEST(DDTextField, DrawsAWhiteCardBetweenHairlinesWithTheTextInset)
{
    DDTextField field({0, 0, 320, 48});
    field.setText("中文中文中文中文中文中文中文中文中文中文中文中文中文中文中文中文");
    const kit::Image shot = kit::snapshot(field);
    const int scale = int(shot.scale());
    // Reads the middle column and the last pixel row.
    const int x = 160 * scale, bottom = 48 * scale - 1;
    EXPECT_EQ(shot.pixel(x, 0), background) << "above the card";
    EXPECT_EQ(shot.pixel(x, bottom), background) << "below the card";
    // The hairlines lie one point in from the top and bottom edges, darker than both neighbours.
    EXPECT_LT(shot.pixel(x, scale).red, background.red);
    EXPECT_LT(shot.pixel(x, bottom - scale).red, background.red);
    EXPECT_EQ(shot.pixel(x, 2 * scale), white);
    EXPECT_EQ(shot.pixel(x, bottom - 2 * scale), white);
    EXPECT_EQ(shot.pixel(4 * scale, 24 * scale), white) << "no vertical line, no text at the left";

    auto [first, last] = inkColumns(shot);
    // The first ink falls between 18 and 22 points, which is the inset plus the first glyph's side
    // space.
    EXPECT_GE(first, 18 * scale);
    EXPECT_LT(first, 22 * scale);
    EXPECT_LE(last, (320 - 10) * scale);
    EXPECT_GT(last, (320 - 30) * scale) << "a long text runs up to the right inset";
}

TEST(DDTextField, PlaceholderShowsInsideTheInsetsToo)
{
    DDTextField field({0, 0, 320, 48});
    field.setPlaceholder("您的邮箱或手机号");
    const kit::Image shot = kit::snapshot(field);
    auto [first, last] = inkColumns(shot);
    EXPECT_GE(first, 18 * int(shot.scale()));
    EXPECT_LT(first, 22 * int(shot.scale()));
    EXPECT_GT(last, first);
}
