// Intrinsic sizes in the layout: hugging against compression resistance, text whose height follows
// its width, and the compressed fitting size rows are measured with.
#include "kit/graphics/TextSizeCache.h"
#include "kit/ui/constraints/ConstraintLayout.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/controls/Label.h"
#include "kit/ui/Screen.h"
#include "tests/kit/ui/LayoutFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kit;
using kit::test::add;
using kit::test::Box;
using kit::test::Paragraph;

TEST(IntrinsicSize, HuggingAndCompressionDecideWhichOfTwoNeighboursGivesWay)
{
    // a (natural 80) and b (natural 60) side by side fill a row of the given width.
    struct Case {
        const char* name;
        double row;
        float aHug, bHug, aResist, bResist;
        double aWidth, bWidth;
    };
    const Case cases[] = {
        {"room to spare goes to the weaker hugger", 200, 250, 251, 750, 750, 140, 60},
        {"the other way round", 200, 251, 250, 750, 750, 80, 120},
        {"a shortage squeezes the weaker resister", 100, 250, 250, 750, 749, 80, 20},
        {"the other way round", 100, 250, 250, 749, 750, 40, 60},
        {"a view marked stronger keeps its natural width", 100, 1000, 250, 1000, 750, 80, 20},
        {"exact fit", 140, 250, 250, 750, 750, 80, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto root = std::make_shared<View>(Rect{0, 0, c.row, 100});
        auto a = add<Box>(*root, Size{80, 20});
        auto b = add<Box>(*root, Size{60, 20});
        a->setContentHuggingPriority(c.aHug, LayoutAxis::Horizontal);
        b->setContentHuggingPriority(c.bHug, LayoutAxis::Horizontal);
        a->setContentCompressionResistancePriority(c.aResist, LayoutAxis::Horizontal);
        b->setContentCompressionResistancePriority(c.bResist, LayoutAxis::Horizontal);
        makeConstraints(*a, [&](ConstraintMaker& make) { make.left().top().equalTo(root); });
        makeConstraints(*b, [&](ConstraintMaker& make) {
            make.left().equalTo(a->rightAnchor());
            make.right().top().equalTo(root);
        });
        root->layoutIfNeeded();
        EXPECT_NEAR(a->frame().width(), c.aWidth, 1e-6);
        EXPECT_NEAR(b->frame().width(), c.bWidth, 1e-6);
        EXPECT_NEAR(b->frame().minX(), c.aWidth, 1e-6);
        EXPECT_NEAR(a->frame().height(), 20, 1e-6);
    }
}

TEST(IntrinsicSize, AViewWeaklyHeldAtNothingGivesWayNoFurtherThanNothing)
{
    // a (natural 80, resisting at 750) then, 10 further, b (no content, held at 0 by 300) end at the
    // root's far edge along an axis; a shortage squeezes a, however strongly it resists.
    struct Case {
        LayoutAxis axis;
        double length;
        double aLength;
    };
    const Case cases[] = {
        {LayoutAxis::Horizontal, 200, 190}, // room to spare: a hugs more weakly than b is held
        {LayoutAxis::Horizontal, 60, 50},
        {LayoutAxis::Vertical, 60, 50},
        {LayoutAxis::Vertical, 10, 0},
    };
    for (const Case& c : cases) {
        const bool across = c.axis == LayoutAxis::Horizontal;
        SCOPED_TRACE((across ? "across " : "down ") + std::to_string(c.length));
        auto root = std::make_shared<View>(across ? Rect{0, 0, c.length, 100} : Rect{0, 0, 100, c.length});
        auto a = add<Box>(*root, Size{80, 80});
        auto b = add(*root);
        makeConstraints(*a, [&](ConstraintMaker& make) { make.left().top().equalTo(root); });
        makeConstraints(*b, [&](ConstraintMaker& make) {
            if (across) {
                make.left().equalTo(a->rightAnchor()).offset(10);
                make.right().top().equalTo(root);
                make.width().equalTo(0).priority(300);
            } else {
                make.top().equalTo(a->bottomAnchor()).offset(10);
                make.bottom().left().equalTo(root);
                make.height().equalTo(0).priority(300);
            }
        });
        root->layoutIfNeeded();
        const Rect first = a->frame();
        const Rect second = b->frame();
        EXPECT_NEAR(across ? first.width() : first.height(), c.aLength, 1e-6);
        EXPECT_NEAR(across ? second.minX() : second.minY(), c.length, 1e-6);
        EXPECT_NEAR(across ? second.width() : second.height(), 0, 1e-6);
    }
}

TEST(IntrinsicSize, WrappingTextGivesWayToAStrongerNeighbourWhateverWidthItHadBefore)
{
    // A one-line title and a wrapping text (both resisting at 750) end 10 before a picture that
    // keeps its 58 at 999 and ends at the root's right edge; without content the picture takes no
    // room. The text wraps instead of holding the width of its last layout against the picture.
    struct Case {
        double width;
        bool emptyFirst;
    };
    const Case cases[] = {{320, false}, {320, true}, {375, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + (c.emptyFirst ? " after a row without picture" : ""));
        auto root = std::make_shared<View>(Rect{0, 0, c.width, 400});
        auto title = add<Box>(*root, Size{1000, 20});
        auto text = add<Paragraph>(*root, 100);
        auto picture = add<Box>(*root, c.emptyFirst ? Size{NoIntrinsicMetric, NoIntrinsicMetric} : Size{58, 58});
        for (auto axis : {LayoutAxis::Horizontal, LayoutAxis::Vertical}) {
            picture->setContentHuggingPriority(999, axis);
            picture->setContentCompressionResistancePriority(999, axis);
        }
        makeConstraints(*picture, [&](ConstraintMaker& make) {
            make.right().top().equalTo(root);
            make.width().equalTo(0).priority(300);
        });
        makeConstraints(*title, [&](ConstraintMaker& make) {
            make.left().top().equalTo(root);
            make.right().lessThanOrEqualTo(picture->leftAnchor()).offset(-10);
        });
        makeConstraints(*text, [&](ConstraintMaker& make) {
            make.left().equalTo(root);
            make.top().equalTo(title->bottomAnchor());
            make.right().equalTo(picture->leftAnchor()).offset(-10);
        });
        root->layoutIfNeeded();
        picture->natural = {58, 58};
        picture->invalidateIntrinsicContentSize();
        root->layoutIfNeeded();
        const double column = c.width - 58 - 10;
        EXPECT_NEAR(picture->frame().minX(), column + 10, 1e-6);
        EXPECT_NEAR(picture->frame().width(), 58, 1e-6);
        EXPECT_NEAR(title->frame().width(), column, 1e-6);
        EXPECT_NEAR(text->frame().width(), column, 1e-6);
        EXPECT_NEAR(text->frame().height(), std::ceil(100 / std::floor(column / 10)) * 20, 1e-6);
    }
}

TEST(IntrinsicSize, ANewIntrinsicSizeReachesTheNextLayout)
{
    auto root = std::make_shared<View>(Rect{0, 0, 375, 667});
    auto box = add<Box>(*root, Size{50, 20});
    makeConstraints(*box, [&](ConstraintMaker& make) { make.center().equalTo(root); });
    root->layoutIfNeeded();
    EXPECT_EQ(box->frame(), (Rect{162.5, 323.5, 50, 20}));
    box->natural = {100, 40};
    box->invalidateIntrinsicContentSize();
    root->layoutIfNeeded();
    EXPECT_EQ(box->frame(), (Rect{137.5, 313.5, 100, 40}));
}

namespace {

// A card like a row's: text 17 from the sides and 10 from the top, optionally a picture below it.
struct Card {
    std::shared_ptr<View> card = std::make_shared<View>();
    std::shared_ptr<Paragraph> text;
    std::shared_ptr<View> picture;
    std::shared_ptr<MadeConstraint> pictureGap, pictureHeight;

    explicit Card(int characters)
    {
        text = add<Paragraph>(*card, characters);
        picture = add(*card);
        makeConstraints(*text, [&](ConstraintMaker& make) {
            make.left().equalTo(card).offset(17);
            make.right().equalTo(card).offset(-17);
            make.top().equalTo(card).offset(10);
        });
        makeConstraints(*picture, [&](ConstraintMaker& make) {
            pictureGap = make.top().equalTo(text->bottomAnchor()).offset(10);
            make.left().equalTo(text);
            make.width().equalTo(80);
            pictureHeight = make.height().equalTo(80);
            make.bottom().equalTo(card).offset(-10);
        });
    }
};

} // namespace

TEST(IntrinsicSize, FittingHeightFollowsTheTextWrappedAtTheWidth)
{
    struct Case {
        double width;
        int characters;
        double height; // 10 + lines × 20 + 10 + 80 + 10
    };
    const Case cases[] = {
        {375, 100, 170}, // 341 wide: 34 a line, 3 lines
        {200, 100, 250}, // 166 wide: 16 a line, 7 lines
        {375, 34, 130}, // exactly one line
        {375, 35, 150}, // one character over
        {44, 3, 170}, // 10 wide: one character a line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " / " + std::to_string(c.characters));
        Card row(c.characters);
        const Size size = systemLayoutSizeFittingSize(*row.card, c.width);
        EXPECT_NEAR(size.width, c.width, 1e-6);
        EXPECT_NEAR(size.height, c.height, 1e-6);
    }
}

TEST(IntrinsicSize, OneTemplateMeasuresRowAfterRowWithoutCarryOver)
{
    Card row(100);
    row.card->setFrame({0, 0, 375, 44});
    EXPECT_NEAR(systemLayoutSizeFittingSize(*row.card, 375).height, 170, 1e-6);

    // The next record: a shorter text and no picture (gap and height constants set to 0).
    row.text->characters = 10;
    row.text->invalidateIntrinsicContentSize();
    row.pictureGap->offset(0);
    row.pictureHeight->offset(0);
    EXPECT_NEAR(systemLayoutSizeFittingSize(*row.card, 375).height, 40, 1e-6);

    // And back to the first record, at another width.
    row.text->characters = 100;
    row.text->invalidateIntrinsicContentSize();
    row.pictureGap->offset(10);
    row.pictureHeight->offset(80);
    EXPECT_NEAR(systemLayoutSizeFittingSize(*row.card, 375).height, 170, 1e-6);
    EXPECT_NEAR(systemLayoutSizeFittingSize(*row.card, 200).height, 250, 1e-6);

    // Measuring changes no frame.
    EXPECT_EQ(row.card->frame(), (Rect{0, 0, 375, 44}));
}

TEST(IntrinsicSize, FittingLeavesOutTheViewsOwnSuperviewAndKeepsItsSizeConstraints)
{
    auto root = std::make_shared<View>(Rect{0, 0, 375, 667});
    Card row(100);
    root->addSubview(row.card);
    makeConstraints(*row.card, [&](ConstraintMaker& make) {
        make.left().right().top().equalTo(root);
        make.bottom().equalTo(root).priorityMedium();
    });
    EXPECT_NEAR(systemLayoutSizeFittingSize(*row.card, 375).height, 170, 1e-6);

    // In the tree, the medium-priority bottom stretches the card, and the text, whose hugging
    // (250) is weaker, takes up the room.
    root->layoutIfNeeded();
    EXPECT_EQ(row.card->frame(), (Rect{0, 0, 375, 667}));
    EXPECT_NEAR(row.text->frame().height(), 557, 1e-6);
    EXPECT_NEAR(row.picture->frame().minY(), 577, 1e-6);

    makeConstraints(*row.card, [&](ConstraintMaker& make) { make.height().lessThanOrEqualTo(150); });
    // 150 cannot hold the content: the required picture height and gaps win over the text's
    // compression resistance.
    EXPECT_NEAR(systemLayoutSizeFittingSize(*row.card, 375).height, 150, 1e-6);
}

TEST(IntrinsicSize, TextInATreeTakesItsHeightAtTheWidthItGets)
{
    auto root = std::make_shared<View>(Rect{0, 0, 375, 667});
    Card row(100);
    root->addSubview(row.card);
    makeConstraints(*row.card, [&](ConstraintMaker& make) { make.left().right().top().equalTo(root); });
    root->layoutIfNeeded();
    EXPECT_EQ(row.card->frame(), (Rect{0, 0, 375, 170}));
    EXPECT_EQ(row.text->frame(), (Rect{17, 10, 341, 60}));

    root->setFrame({0, 0, 200, 667});
    root->layoutIfNeeded();
    EXPECT_EQ(row.card->frame(), (Rect{0, 0, 200, 250}));
}

TEST(IntrinsicSize, AMultiLineLabelIsMeasuredAtTheWidthItGets)
{
    auto card = std::make_shared<View>();
    auto label = add<Label>(*card);
    label->setNumberOfLines(0);
    label->setFont(Font::systemFont(15));
    label->setText("玉米叶片发黄可能是缺氮，也可能是根系受损。建议先看新叶还是老叶发黄：老叶先黄多为缺氮，"
                   "可以追施尿素；新叶发黄则要检查土壤是否过湿，排水后再观察几天。");
    makeConstraints(*label, [&](ConstraintMaker& make) { make.edges().equalTo(card).insets({10, 17, 10, 17}); });
    const double oneLine = label->sizeThatFits({0, 0}).height;
    const double wrapped = label->sizeThatFits({341, 0}).height;
    ASSERT_GT(wrapped, 2 * oneLine); // several lines at 341 points
    EXPECT_NEAR(systemLayoutSizeFittingSize(*card, 375).height, wrapped + 20, 1e-9);

    // In a tree, the label gets the same lines at the width the layout gives it.
    auto root = std::make_shared<View>(Rect{0, 0, 375, 667});
    root->addSubview(card);
    makeConstraints(*card, [&](ConstraintMaker& make) { make.left().right().top().equalTo(root); });
    root->layoutIfNeeded();
    EXPECT_NEAR(label->frame().width(), 341, 1e-9);
    EXPECT_NEAR(label->frame().height(), wrapped, 1e-9);
    EXPECT_NEAR(card->frame().height(), wrapped + 20, 1e-9);

    // A preferred width decides the wrapping instead.
    label->setPreferredMaxLayoutWidth(200);
    EXPECT_NEAR(systemLayoutSizeFittingSize(*card, 375).height, label->sizeThatFits({200, 0}).height + 20, 1e-9);
}

TEST(IntrinsicSize, ANewTextOfAMeasuredRowIsShapedOnlyAtTheWidthItGets)
{
    // A template row measured again and again with new texts never has its frames set, so its
    // label's bounds are not the width it gets: the text must not be shaped at them as well.
    auto card = std::make_shared<View>(Rect{0, 0, 375, 44});
    auto label = add<Label>(*card);
    label->setNumberOfLines(0);
    label->setFont(Font::systemFont(15));
    label->setFrame({0, 0, 40, 20});
    label->setText("玉米叶片发黄可能是缺氮。");
    makeConstraints(*label, [&](ConstraintMaker& make) { make.edges().equalTo(card).insets({10, 17, 10, 17}); });
    systemLayoutSizeFittingSize(*card, 375);

    TextSizeCache::shared().clear();
    const std::string text = "也可能是根系受损。建议先看新叶还是老叶发黄：老叶先黄多为缺氮，可以追施尿素。";
    label->setText(text);
    const double height = systemLayoutSizeFittingSize(*card, 375).height;

    const TextStyle style{label->font(), label->textColor(), label->textAlignment(), 0, label->lineBreakMode()};
    const auto atItsWidth = TextSizeCache::shared().find(AttributedString(text), style, 341);
    ASSERT_TRUE(atItsWidth);
    EXPECT_NEAR(
        height, std::ceil(atItsWidth->height * Screen::main().scale() - 1e-6) / Screen::main().scale() + 20, 1e-9);
    // The one size measured is that one.
    TextSizeCache once(1 << 20);
    once.insert(AttributedString(text), style, 341, *atItsWidth);
    EXPECT_EQ(TextSizeCache::shared().bytes(), once.bytes());
}
