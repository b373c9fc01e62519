// The finger and the finder on real controls: buttons and text fields.
#include "kit/foundation/RunLoop.h"
#include "kit/testing/Find.h"
#include "kit/testing/Finger.h"
#include "kit/testing/Loop.h"
#include "kit/ui/controls/Button.h"
#include "kit/ui/controls/TextField.h"
#include "kit/ui/Window.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace kit;
namespace kt = kit::testing;

namespace {

// Each test gets a 320 x 480 window with a text field above a custom button whose TouchUpInside
// adds one to sent. The manual clock is set and the loop run until idle before any test code.
struct Form : ::testing::Test {
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect{0, 0, 320, 480});
    std::shared_ptr<Button> send = std::make_shared<Button>(ButtonType::Custom, Rect{20, 200, 100, 44});
    std::shared_ptr<TextField> field = std::make_shared<TextField>(Rect{20, 100, 280, 44});
    int sent = 0;

    Form()
    {
        RunLoop::main().useManualClock(1'700'000'000);
        send->setTitle("发送", ControlState::Normal);
        send->addTarget([this](Control&) { ++sent; }, ControlEvents::TouchUpInside);
        field->setPlaceholder("简单描述您的问题");
        window->addSubview(field);
        window->addSubview(send);
        window->makeKeyAndVisible();
        kt::runUntilIdle();
    }
};

} // namespace

TEST_F(Form, ButtonsAreFoundByTitleAndPressedThroughHitTesting)
{
    auto found = kt::findViewByText(*window, "发送");
    ASSERT_EQ(found, send);
    kt::tap(*found);
    EXPECT_EQ(sent, 1);

    // The plain view spans y 180 to 280 and so covers the button (y 200 to 244); a tap aimed at
    // the button is caught by the cover, and sent stays 1.
    auto cover = std::make_shared<View>(Rect{0, 180, 320, 100});
    window->addSubview(cover);
    kt::tap(*send); // aimed at the button, lands on the cover
    EXPECT_EQ(sent, 1);

    cover->removeFromSuperview();
    send->setHidden(true);
    EXPECT_EQ(kt::findViewByText(*window, "发送"), nullptr);
    // (70, 222) is the centre of the now hidden button (20 + 50, 200 + 22); the tap reaches no
    // action.
    kt::tap(*window, {70, 222});
    EXPECT_EQ(sent, 1);
}

TEST_F(Form, TypingGoesToTheFieldTappedFirst)
{
    // Before any field has been tapped, typing has nowhere to go and records a non-fatal failure
    // with this message.
    EXPECT_NONFATAL_FAILURE(kt::typeText("x"), "nothing in the key window takes typing");
    auto found = kt::findViewByText(*window, "简单描述您的问题");
    ASSERT_EQ(found, field);
    kt::tap(*found);
    kt::typeText("玉米叶子发黄");
    EXPECT_EQ(field->text(), "玉米叶子发黄");
    EXPECT_EQ(kt::findViewByText(*window, "玉米叶子发黄"), field);
    EXPECT_EQ(kt::findViewByText(*window, "简单描述您的问题"), nullptr); // the placeholder is gone
}
