/*
 * Checks the image helpers: the hairline width for each screen scale, solid colour images, pills,
 * round images, cards with hairline borders, centre-circle masks, faded and untinted copies, and
 * the default avatars. Pictures are probed by pixel at point positions through at, which
 * multiplies by the image's scale. They are compared with pixelOf, which rounds each colour
 * component to the nearest byte. Caching is checked by pointer identity: the same arguments must
 * return the same image, while any changed argument, or another screen scale, must return a new
 * one.
 */
#include "app/Library/Category/UIImage+Additions.h"

#include "app/Library/Category/UIColor+Hex.h"
#include "app/resources/DDImages.h"
#include "kit/graphics/Path.h"
#include "kit/ui/Screen.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace UIImage;

namespace {

// The pixel under a point given in points.
kit::Pixel at(const kit::Image& image, double x, double y)
{
    // Truncating to int picks the pixel whose square contains the point, so 0.2 on a scale-two
    // image reads pixel 0.
    return image.pixel(int(x * image.scale()), int(y * image.scale()));
}

kit::Pixel pixelOf(kit::Color c)
{
    // Adding 0.5 before truncating rounds to the nearest byte: 0.5 becomes 128.
    auto byte = [](double v) { return std::uint8_t(v * 255 + 0.5); };
    return {byte(c.red), byte(c.green), byte(c.blue), byte(c.alpha)};
}

const kit::Color red{1, 0, 0, 1};
const kit::Color blue{0, 0, 1, 1};
constexpr kit::Pixel clear{0, 0, 0, 0};
constexpr kit::Pixel white{255, 255, 255, 255};

} // namespace

TEST(UIImageAdditions, HairlineIsOneOverTheScaleToOneDecimal)
{
    // The hairline is 1 / scale kept to one decimal, so scale three gives 0.3 rather than a
    // repeating third.
    const std::pair<double, double> cases[] = {{1, 1.0}, {2, 0.5}, {3, 0.3}};
    for (auto [scale, hairline] : cases)
        EXPECT_EQ(dd_hairlineForScale(scale), hairline) << scale;
}

TEST(UIImageAdditions, SeparatorImageIsOneHairlineSquareAndKept)
{
    // On a scale-two main screen the hairline is half a point. The separator is then a single
    // pixel of the separator colour, returned as the same image on each call.
    ASSERT_EQ(kit::Screen::main().scale(), 2);
    auto line = dd_sepLineImage();
    EXPECT_EQ(dd_hairline(), 0.5);
    EXPECT_EQ(line->size(), (kit::Size{0.5, 0.5}));
    EXPECT_EQ(line->pixel(0, 0), pixelOf(UIColor::dd_separatorColor()));
    // Pointer equality shows that the separator, placeholder and gray avatar are each made once
    // and shared.
    EXPECT_EQ(dd_sepLineImage(), line);
    EXPECT_EQ(dd_placeHolderImg(), dd_placeHolderImg());
    EXPECT_EQ(dd_defaultGrayAvatar(), dd_defaultGrayAvatar());
}

TEST(UIImageAdditions, OnAScaleThreeScreenTheSeparatorIsPointThreeWide)
{
    // Selecting this device switches the main screen to scale three.
    ASSERT_TRUE(kit::Screen::main().selectDevice("iphone6plus"));
    EXPECT_EQ(dd_hairline(), 0.3);
    const kit::Size size = dd_sepLineImage()->size();
    EXPECT_DOUBLE_EQ(size.width, 0.3);
    EXPECT_DOUBLE_EQ(size.height, 0.3);
}

// A phone picked midway through a test gets its own hairline, so the cards it draws (kept for the
// process) have dark hairlines, not the faint ones of another scale.
TEST(UIImageAdditions, AnotherPhonePickedMidwayDrawsCardsWithItsOwnHairline)
{
    ASSERT_TRUE(kit::Screen::main().selectDevice("iphone6plus"));
    // The hairline follows the currently selected screen, so switching back to scale two gives 0.5
    // again.
    EXPECT_EQ(dd_hairline(), 0.3);
    ASSERT_TRUE(kit::Screen::main().selectDevice("iphone4"));
    EXPECT_EQ(dd_hairline(), 0.5);
    const kit::Color background{0.5, 0.5, 0.5, 1};
    // Insets {1, -1, 1, -1} push the sides off the canvas, leaving only the top and bottom
    // hairlines. The grey background sits outside the insets. Pixel (20, 2) at scale two is the
    // point (10, 1), which lies on the top hairline.
    auto card = dd_cardImageWithInsets({1, -1, 1, -1}, 0, std::nullopt, UIColor::dd_separatorColor(), background);
    // The top hairline (0xD8 on white) half covers the pixel row at one point: a 0.3-point line covered a third.
    EXPECT_LT(card->pixel(20, 2).red, 240);
}

TEST(UIImageAdditions, ColourImagesAreDrawnAtScaleOne)
{
    // A colour image is made at scale one, so points and pixels match: 3 × 2 points gives 3 × 2
    // pixels. With no size given, the image is 1 × 1.
    auto filled = dd_imageWithColor(red, {3, 2});
    EXPECT_EQ(filled->scale(), 1);
    EXPECT_EQ(filled->pixelWidth(), 3);
    EXPECT_EQ(filled->pixelHeight(), 2);
    EXPECT_EQ(filled->pixel(2, 1), pixelOf(red));
    EXPECT_EQ(dd_imageWithColor(blue)->size(), (kit::Size{1, 1}));
    EXPECT_EQ(dd_placeHolderImg()->pixel(0, 0), pixelOf(UIColor::dd_placeHolderColor()));
}

TEST(UIImageAdditions, PillIsTenWiderThanHighWithHalfCaps)
{
    // A pill of height 25 is 35 wide at scale two. Its caps are 18 and 13, half of each side
    // rounded up, so it stretches by its middle column and row.
    auto plain = dd_roundImageWithHeight(25, red, std::nullopt);
    auto bordered = dd_roundImageWithHeight(25, red, blue);
    for (auto& pill : {plain, bordered}) {
        EXPECT_EQ(pill->size(), (kit::Size{35, 25}));
        EXPECT_EQ(pill->scale(), 2);
        EXPECT_EQ(pill->leftCapWidth(), 18);
        EXPECT_EQ(pill->topCapHeight(), 13);
        EXPECT_EQ(at(*pill, 0.2, 0.2), clear); // rounded away
        EXPECT_EQ(at(*pill, 17.5, 12.5), pixelOf(red)); // filled
    }
    // The path lies one point inside; a border straddles it, none means fill up to it.
    EXPECT_EQ(at(*bordered, 17.5, 1.0), pixelOf(blue));
    // At scale two, 0.6 reads pixel row 1 and 1.0 reads row 2, so the plain pill's fill begins
    // exactly one point down.
    EXPECT_EQ(at(*plain, 17.5, 1.0), pixelOf(red));
    EXPECT_EQ(at(*plain, 17.5, 0.6), clear);
}

TEST(UIImageAdditions, RoundImageHasCapsOfHalfItsSide)
{
    // A corner radius of 5 gives a 12-point square, two more than the diameter, with caps at half
    // its side.
    auto round = dd_roundImageWithCornerRadios(5, red);
    EXPECT_EQ(round->size(), (kit::Size{12, 12}));
    EXPECT_EQ(round->leftCapWidth(), 6);
    EXPECT_EQ(round->topCapHeight(), 6);
    EXPECT_EQ(at(*round, 0.2, 0.2), clear);
    EXPECT_EQ(at(*round, 6, 0.2), pixelOf(red));
}

TEST(UIImageAdditions, CardDefaultsAndCaps)
{
    // With zero insets and no fill colour the card is 20 × 20 points, white inside, with caps of
    // 2. With insets {3, 4, 3, 4} the caps become 6 and 5, the left and top insets plus 2. The
    // area outside the insets takes the common background unless a background of std::nullopt
    // leaves it clear.
    auto card = dd_cardImageWithInsets({}, 0, std::nullopt);
    EXPECT_EQ(card->size(), (kit::Size{20, 20}));
    EXPECT_EQ(card->leftCapWidth(), 2);
    EXPECT_EQ(card->topCapHeight(), 2);
    EXPECT_EQ(at(*card, 10, 10), white);
    // The hairline border straddles the edge: its inner half darkens the outermost pixels.
    EXPECT_LT(at(*card, 10, 0.1).red, 250);
    EXPECT_LT(at(*card, 0.1, 10).red, 250);

    auto inset = dd_cardImageWithInsets({3, 4, 3, 4}, 0, blue, red);
    EXPECT_EQ(inset->leftCapWidth(), 6);
    EXPECT_EQ(inset->topCapHeight(), 5);
    EXPECT_EQ(at(*inset, 1, 1), pixelOf(UIColor::dd_commonBackGroundColor()));
    EXPECT_EQ(at(*inset, 10, 10), pixelOf(blue));

    auto noBackground = dd_cardImageWithInsets({3, 4, 3, 4}, 0, blue, std::nullopt, std::nullopt);
    EXPECT_EQ(at(*noBackground, 1, 1), clear);
    EXPECT_EQ(at(*noBackground, 4.1, 10), pixelOf(blue)); // no border drawn
}

TEST(UIImageAdditions, ACardIsDrawnOnceForEachLook)
{
    // Every row of the home feed asks for its cards as it is made.
    const kit::EdgeInsets insets{4, 7, 4, 7};
    // Identical arguments give the same pointer. Changing any single argument gives another image,
    // and the set check shows that none of the five variants share one.
    const auto card = dd_cardImageWithInsets(insets, 4, std::nullopt);
    EXPECT_EQ(dd_cardImageWithInsets(insets, 4, std::nullopt), card);
    const kit::ImagePtr others[] = {
        dd_cardImageWithInsets({4, 7, 4, 8}, 4, std::nullopt),
        dd_cardImageWithInsets(insets, 3, std::nullopt),
        dd_cardImageWithInsets(insets, 4, blue),
        dd_cardImageWithInsets(insets, 4, std::nullopt, red),
        dd_cardImageWithInsets(insets, 4, std::nullopt, UIColor::dd_separatorColor(), std::nullopt),
    };
    for (const auto& other : others)
        EXPECT_NE(other, card);
    EXPECT_EQ(std::set<kit::ImagePtr>(std::begin(others), std::end(others)).size(), std::size(others));
}

TEST(UIImageAdditions, FieldCardShowsOnlyTopAndBottomHairlines)
{
    // The card-styled text field's background: its sides lie outside the canvas.
    auto field = dd_cardImageWithInsets({1, -1, 1, -1}, 0, std::nullopt);
    EXPECT_EQ(field->leftCapWidth(), 1);
    EXPECT_EQ(field->topCapHeight(), 3);
    EXPECT_EQ(at(*field, 10, 0.2), pixelOf(UIColor::dd_commonBackGroundColor()));
    EXPECT_LT(at(*field, 10, 1.0).red, 250); // the top hairline
    EXPECT_EQ(at(*field, 0.2, 10), white); // no side line
    EXPECT_EQ(at(*field, 19.8, 10), white);
    EXPECT_EQ(at(*field, 10, 10), white);
}

TEST(UIImageAdditions, CenterCircleClearsTheMiddle)
{
    // The mask fills its square with the colour and clears a centred circle. A corner therefore
    // stays red, while the centre and a point one unit below the top are clear.
    auto mask = dd_centerCircleImageWithSize({20, 20}, red);
    EXPECT_EQ(mask->size(), (kit::Size{20, 20}));
    EXPECT_EQ(at(*mask, 0.2, 0.2), pixelOf(red));
    EXPECT_EQ(at(*mask, 10, 10), clear);
    EXPECT_EQ(at(*mask, 10, 1), clear); // just inside the top of the circle
}

TEST(UIImageAdditions, PillsAndCirclesAreDrawnOncePerArgumentsAndScreen)
{
    // Every row of a list asks for the same pill and circle: it gets the one picture, and any other
    // argument another picture.
    auto pill = [](double height, kit::Color color, std::optional<kit::Color> border, unsigned corners, double line) {
        return dd_roundImageWithHeight(height, color, border, corners, line);
    };
    const auto first = pill(25, red, std::nullopt, kit::RectCorner::All, 1);
    EXPECT_EQ(dd_roundImageWithHeight(25, red, std::nullopt), first);
    const kit::ImagePtr others[] = {pill(26, red, std::nullopt, kit::RectCorner::All, 1),
        pill(25, blue, std::nullopt, kit::RectCorner::All, 1), pill(25, red, red, kit::RectCorner::All, 1),
        pill(25, red, blue, kit::RectCorner::All, 1), pill(25, red, std::nullopt, kit::RectCorner::TopLeft, 1),
        pill(25, red, std::nullopt, kit::RectCorner::All, 2), dd_roundImageWithHeight(25, red, kit::Color{})};
    std::set<kit::ImagePtr> pills{first};
    for (const auto& other : others)
        pills.insert(other);
    // Eight distinct pointers are expected. A border of kit::Color{} is a different key from no
    // border, and a red border on a red pill differs from no border.
    EXPECT_EQ(pills.size(), std::size(others) + 1);

    const auto circle = dd_centerCircleImageWithSize({28, 28}, red);
    EXPECT_EQ(dd_centerCircleImageWithSize({28, 28}, red), circle);
    EXPECT_NE(dd_centerCircleImageWithSize({28, 28}, blue), circle);
    EXPECT_NE(dd_centerCircleImageWithSize({28, 30}, red), circle);

    // Another screen draws them anew, at its own scale.
    ASSERT_TRUE(kit::Screen::main().selectDevice("iphone6plus"));
    // After the switch to scale three the same arguments yield scale-three images, so the screen
    // scale is part of the cache key.
    EXPECT_EQ(dd_roundImageWithHeight(25, red, std::nullopt)->scale(), 3);
    EXPECT_EQ(dd_centerCircleImageWithSize({28, 28}, red)->scale(), 3);
}

TEST(UIImageAdditions, ImageWithAlphaKeepsSizeAndCaps)
{
    auto pill = dd_roundImageWithHeight(25, red, std::nullopt);
    // Fading keeps the size and caps. The middle pixel keeps red at 255 while its alpha drops to
    // 153, which is 0.6 of 255.
    auto faded = dd_imageWithAlpha(*pill, 0.6);
    EXPECT_EQ(faded->size(), pill->size());
    EXPECT_EQ(faded->capInsets(), pill->capInsets());
    const kit::Pixel middle = at(*faded, 17.5, 12.5);
    EXPECT_EQ(middle.red, 255);
    EXPECT_NEAR(middle.alpha, 153, 1);

    auto icon = dd_imageWithColor(red, {20, 20});
    EXPECT_EQ(dd_imageWithAlpha(*icon, 0.6)->size(), (kit::Size{20, 20}));
}

TEST(UIImageAdditions, OriginalImageIsNeverTinted)
{
    // The untinted copy uses the always-original rendering mode.
    auto original = dd_originalImage(*dd_imageWithColor(red));
    EXPECT_EQ(original->renderingMode(), kit::ImageRenderingMode::AlwaysOriginal);
}

TEST(UIImageAdditions, DefaultAvatarIsPickedAnewEachCall)
{
    // Two hundred calls must give more than one avatar and at most thirteen distinct pointers, and
    // never the gray one. So the pick varies per call, and each picture is made once.
    std::set<kit::ImagePtr> seen;
    for (int i = 0; i < 200; ++i)
        seen.insert(dd_defaultAvatar());
    EXPECT_GT(seen.size(), 1u);
    EXPECT_LE(seen.size(), 13u); // drawn once each, then shared
    EXPECT_EQ(seen.count(dd_defaultGrayAvatar()), 0u);
    for (auto& avatar : seen)
        EXPECT_FALSE(avatar->isEmpty());
}

TEST(UIImageAdditions, TheDefaultAvatarsAreTheImagesOfTheirNames)
{
    std::set<kit::ImagePtr> named;
    // default_avatar_1 to default_avatar_13 are thirteen distinct named images. Every pick from
    // dd_defaultAvatar must be one of those very pointers, and the gray avatar must be the named
    // gray image.
    for (int i = 1; i <= 13; ++i) {
        const auto avatar = DDImages::imageNamed("default_avatar_" + std::to_string(i));
        ASSERT_NE(avatar, nullptr) << i;
        named.insert(avatar);
    }
    EXPECT_EQ(named.size(), 13u);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(named.count(dd_defaultAvatar()), 1u);
    EXPECT_EQ(dd_defaultGrayAvatar(), DDImages::imageNamed("default_avatar_gray"));
    EXPECT_NE(dd_defaultGrayAvatar(), nullptr);
}
