/*
 * Checks, by reading pixels of the screen, that the red-tinted caret shows only while a text field
 * or text view is first responder. When empty it sits near the left edge, after typing it moves
 * right by the measured width of the text, and once text wraps it drops below the first line. Each
 * input is focused, typed into and resigned in turn, then the text view is checked with several
 * lines.
 */
#include "kit/ui/controls/Caret.h"

#include "kit/graphics/TextMeasure.h"
#include "kit/ui/Rendering.h"
#include "kit/ui/controls/TextField.h"
#include "kit/ui/controls/TextView.h"
#include "tests/kit/ui/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

using namespace kit;
using namespace kit::test;

namespace {

// Where the caret was found; left and top start at infinity so the first red sample's coordinates
// win through std::min.
struct Bar {
    bool shown = false;
    double left = std::numeric_limits<double>::infinity(), top = std::numeric_limits<double>::infinity();
};

// Where the red caret shows inside the area of the screen's picture.
Bar caretIn(const Rect& area)
{
    const Image screen = snapshotScreen();
    Bar bar;
    // Samples every half point so a caret thinner than one point is still hit; a pixel counts as
    // caret when it is strongly red with little green or blue, which the white background fails.
    for (double x = area.minX(); x < area.maxX(); x += 0.5)
        for (double y = area.minY(); y < area.maxY(); y += 0.5) {
            const Pixel p = at(screen, x, y);
            if (p.red > 200 && p.green < 80 && p.blue < 80)
                bar = {true, std::min(bar.left, x), std::min(bar.top, y)};
        }
    return bar;
}

} // namespace

TEST(Caret, StandsAfterTheTypedTextOnlyWhileTheKeyboardIsThere)
{
    WindowFixture fixture;
    auto& window = fixture.window;
    window->setBackgroundColor(Color{1, 1, 1, 1});
    window->setTintColor(Color{1, 0, 0, 1});
    const Font font = Font::systemFont(17);
    auto field = std::make_shared<TextField>(Rect{10, 10, 200, 40});
    field->setFont(font);
    auto view = std::make_shared<TextView>(Rect{10, 60, 200, 120});
    view->setFont(font);
    window->addSubview(field);
    window->addSubview(view);
    const double typedWidth = measureText("稻瘟", font, INFINITY).width;

    struct Case {
        const char* name;
        View& view;
        TextInput& input;
    };
    for (const Case& c : {Case{"field", *field, *field}, Case{"text view", *view, *view}}) {
        const Rect area = c.view.frame();
        EXPECT_FALSE(caretIn(area).shown) << c.name;
        ASSERT_TRUE(c.view.becomeFirstResponder()) << c.name;
        const Bar empty = caretIn(area);
        EXPECT_TRUE(empty.shown) << c.name;
        EXPECT_LT(empty.left, area.minX() + 12) << c.name;
        c.input.insertText("稻瘟");
        const Bar typed = caretIn(area);
        // The caret moves right by the typed width within one point: if the two characters measure
        // 34 points, typed.left must lie between empty.left + 33 and empty.left + 35.
        EXPECT_NEAR(typed.left - empty.left, typedWidth, 1) << c.name;
        EXPECT_EQ(typed.top, empty.top) << c.name;
        ASSERT_TRUE(c.view.resignFirstResponder()) << c.name;
        EXPECT_FALSE(caretIn(area).shown) << c.name;
    }

    // A text of several lines: at the end of the last one.
    ASSERT_TRUE(view->becomeFirstResponder());
    const Bar first = caretIn(view->frame());
    view->insertText("，叶片上有褐色病斑，边缘发黄，一片连着一片");
    // The view still holds the loop's two characters; the appended text wraps, so the caret's top
    // must drop by more than one line height.
    EXPECT_GT(caretIn(view->frame()).top, first.top + font.lineHeight());
    view->resignFirstResponder();
}
