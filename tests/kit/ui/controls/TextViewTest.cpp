/*
 * Checks TextView's sizing, drawing and editing. Its content height follows the wrapped text, and
 * once scrolling is off that height becomes its intrinsic height. Over a grey parent it paints a
 * white field. Each user edit is first put to the delegate's should-change hook, which may refuse
 * it. Only accepted user edits count as did-change and post TextViewTextDidChangeNotification;
 * text set by code does neither.
 */
#include "kit/ui/controls/TextView.h"

#include "kit/foundation/NotificationCenter.h"

#include "kit/ui/Finger.h"
#include "kit/ui/Rendering.h"
#include "tests/kit/ui/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace kit;
using namespace kit::test;

namespace {

// Records every range and replacement the hook is asked about, refused ones included, and counts
// did-change calls; refuseReturn vetoes only a lone newline.
struct ViewLog : TextViewDelegate {
    std::vector<std::pair<Range, std::string>> changes;
    int didChange = 0;
    bool refuseReturn = false;
    bool textViewShouldChangeText(TextView&, Range r, const std::string& s) override
    {
        changes.push_back({r, s});
        return !(refuseReturn && s == "\n");
    }
    void textViewDidChange(TextView&) override { ++didChange; }
};

const std::string longQuestion =
    "稻叶上出现褐色病斑，边缘有黄色晕圈，病斑逐渐扩大连成一片，叶片枯黄，请问是什么病，应该怎么防治？";

} // namespace

TEST(TextView, ContentFollowsTheTextAndANonScrollingViewGrowsWithIt)
{
    auto view = std::make_shared<TextView>(Rect{0, 0, 200, 52});
    view->setFont(Font::systemFont(15));
    // One line of content is the font's line height rounded up plus 16 points; for a line height
    // of 17.9 that gives 18 + 16 = 34.
    const double oneLine = std::ceil(Font::systemFont(15).lineHeight()) + 16;
    EXPECT_EQ(view->contentSize(), (Size{200, oneLine})); // the empty text keeps its first line
    EXPECT_EQ(view->intrinsicContentSize().height, NoIntrinsicMetric);

    view->setText(longQuestion);
    const double tall = view->contentSize().height;
    // Taller than three bare line heights, so the long text has wrapped onto more than three
    // lines.
    EXPECT_GT(tall, 3 * (oneLine - 16));
    // The text rect is 10 points narrower than the 200-point frame.
    EXPECT_EQ(view->textRect().width(), 190);

    view->setScrollEnabled(false);
    EXPECT_EQ(view->intrinsicContentSize().height, tall);
    view->setFrame({0, 0, 400, 52}); // wider: fewer lines
    EXPECT_LT(view->intrinsicContentSize().height, tall);
    // The size asked for at width 200 ignores the current 400-point frame and gives back the
    // height measured at 200.
    EXPECT_EQ(view->sizeThatFits({200, 0}).height, tall);
}

TEST(TextView, IsAWhiteFieldOnTheScreensGrey)
{
    // A form on grey: the text view stands out as a white field, its text inside it.
    auto form = std::make_shared<View>(Rect{0, 0, 200, 80});
    form->setBackgroundColor(Color{0.933, 0.933, 0.933, 1});
    auto field = std::make_shared<TextView>(Rect{0, 10, 200, 60});
    field->setFont(Font::systemFont(15));
    field->setText("种好地");
    form->addSubview(field);
    const Image picture = snapshot(*form);
    // The field spans y 10 to 70, so (150, 50) is inside it and right of the short text; (150, 5)
    // is above it, on the form.
    EXPECT_EQ(at(picture, 150, 50), whitePixel) << "inside the field, clear of its text";
    EXPECT_NE(at(picture, 150, 5), whitePixel) << "the form around it";
}

TEST(TextView, UserChangesGoThroughTheHookAndAreAnnounced)
{
    WindowFixture shown;
    auto view = std::make_shared<TextView>(Rect{0, 0, 200, 100});
    auto log = std::make_shared<ViewLog>();
    view->setDelegate(log);
    shown.window->addSubview(view);
    int notices = 0;
    auto subscription = NotificationCenter::defaultCenter().addObserver(
        TextViewTextDidChangeNotification, [&](const Notification&) { ++notices; });

    tap(*shown.window, {50, 50});
    ASSERT_TRUE(view->isEditing());
    view->insertText("叶斑");
    view->insertText("\n");
    log->refuseReturn = true;
    view->insertText("\n");
    view->deleteBackward();
    EXPECT_EQ(view->text(), "叶斑");
    // Ranges count characters, not bytes: after the two characters of "叶斑" the return goes in at
    // 2, the refused one at 3, and deleteBackward asks to replace {2, 1} with nothing.
    EXPECT_EQ(log->changes,
        (std::vector<std::pair<Range, std::string>>{{{0, 0}, "叶斑"}, {{2, 0}, "\n"}, {{3, 0}, "\n"}, {{2, 1}, ""}}));
    // Three did-changes: two accepted inserts and the delete; the refused newline reached the hook
    // only.
    EXPECT_EQ(log->didChange, 3);
    EXPECT_EQ(notices, 3);

    // Text set by code is not the user's: no did-change, no notice.
    view->setText("");
    EXPECT_EQ(log->didChange, 3);
    EXPECT_EQ(notices, 3);

    // A long text typed into a scrolling view keeps its end in sight.
    view->insertText(longQuestion + longQuestion + longQuestion);
    EXPECT_GT(view->contentSize().height, 100);
    // Scrolled so the content's bottom meets the bottom of the 100-point view.
    EXPECT_EQ(view->contentOffset().y, view->contentSize().height - 100);

    // Not editable: a tap does not focus it.
    view->resignFirstResponder();
    view->setEditable(false);
    tap(*shown.window, {50, 50});
    EXPECT_FALSE(view->isEditing());
}
