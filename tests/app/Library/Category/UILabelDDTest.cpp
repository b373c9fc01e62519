/*
 * Tests the label helpers. dd_labelWithFontSize builds a 40 × 22 label showing "NULL" with the
 * given color, custom font size and line count, and its template argument picks the label class
 * returned. ddCopy makes a new label of the same class with the frame, colors, font, lines,
 * alignment and text of the source. It leaves line breaking at its default and keeps the copy
 * outside any view.
 */
#include "app/Library/Category/UILabel+DD.h"

#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/Category/UIFont+customFontOfSize.h"

#include <gtest/gtest.h>

namespace {

// A subclass so the typed factory and the copy can be shown to return that class rather than a
// plain label.
struct TagLabel : kit::Label {
    using kit::Label::Label;
};

} // namespace

TEST(UILabelDD, FactoryLabelShowsNullUntilTold)
{
    auto label = UILabel::dd_labelWithFontSize(15, UIColor::dd_textColorA(), 0);
    EXPECT_EQ(label->frame(), (kit::Rect{0, 0, 40, 22}));
    EXPECT_EQ(label->text(), "NULL");
    EXPECT_EQ(label->textColor(), UIColor::dd_textColorA());
    EXPECT_EQ(label->font(), UIFont::customFontOfSize(15));
    EXPECT_EQ(label->numberOfLines(), 0);

    std::shared_ptr<TagLabel> tag = UILabel::dd_labelWithFontSize<TagLabel>(12, UIColor::dd_textColorB(), 1);
    EXPECT_EQ(tag->numberOfLines(), 1);
    EXPECT_EQ(tag->text(), "NULL");
}

TEST(UILabelDD, CopyRepeatsTheLookAndTextOnly)
{
    auto parent = std::make_shared<kit::View>(kit::Rect{0, 0, 320, 100});
    auto label = UILabel::dd_labelWithFontSize<TagLabel>(13, UIColor::dd_textBlueColor(), 2);
    parent->addSubview(label);
    label->setFrame({5, 6, 70, 30});
    label->setBackgroundColor(UIColor::dd_highLightColor());
    label->setTextAlignment(kit::TextAlignment::Center);
    label->setLineBreakMode(kit::LineBreakMode::WordWrap);
    label->setText("专家");

    // The source sits in a parent; the copy must not.
    std::shared_ptr<TagLabel> copy = UILabel::ddCopy(*label);
    EXPECT_EQ(copy->frame(), label->frame());
    EXPECT_EQ(copy->textColor(), UIColor::dd_textBlueColor());
    EXPECT_EQ(copy->font(), UIFont::customFontOfSize(13));
    EXPECT_EQ(copy->numberOfLines(), 2);
    EXPECT_EQ(copy->backgroundColor(), UIColor::dd_highLightColor());
    EXPECT_EQ(copy->textAlignment(), kit::TextAlignment::Center);
    EXPECT_EQ(copy->text(), "专家");
    EXPECT_EQ(copy->lineBreakMode(), kit::Label().lineBreakMode()); // not copied
    EXPECT_EQ(copy->superview(), nullptr);
}

TEST(UILabelDD, CopyOfAnAttributedTextKeepsThePlainText)
{
    auto label = UILabel::dd_labelWithFontSize(14, UIColor::dd_textColorA(), 1);
    kit::AttributedString text("共3个回答");
    label->setAttributedText(text);
    // Only the plain string comes over, and the copy holds no attributed text.
    auto copy = UILabel::ddCopy(*label);
    EXPECT_EQ(copy->text(), "共3个回答");
    EXPECT_FALSE(copy->attributedText());
}
