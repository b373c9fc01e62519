/*
 * Tests AlertView in its alert and action-sheet forms: each button hands the handler its index and
 * title, and then the alert closes. The fixture shows a key window and puts the main RunLoop on a
 * manual clock, so after show() a test calls runUntilIdle to put up the alert's own window and
 * uses advance to run the fade-out. Weak pointers show that a shown alert is kept alive after the
 * caller drops its last shared_ptr, and that it is gone once it fades, with the fixture's window
 * key again. Tapping beside an action sheet acts as its cancel button; tapping beside an alert
 * does nothing.
 */
#include "kit/ui/controls/AlertView.h"

#include "kit/foundation/RunLoop.h"
#include "kit/testing/Find.h"
#include "kit/testing/Finger.h"
#include "kit/testing/Loop.h"
#include "kit/ui/controls/Button.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Window.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

using namespace kit;

namespace {

using Pressed = std::optional<std::pair<int, std::string>>;

class AlertViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RunLoop::main().useManualClock(1'700'000'000);
        screen->makeKeyAndVisible();
    }
    // The handler stores the last index and title in pressed; tests reset pressed before a tap, so
    // an empty optional means the handler was not called.
    AlertView::Handler recorder()
    {
        return [this](int index, const std::string& title) { pressed = std::make_pair(index, title); };
    }
    std::shared_ptr<Window> screen = std::make_shared<Window>();
    Pressed pressed;
};

} // namespace

TEST_F(AlertViewTest, EachButtonReportsItsIndexAndTitleAndCloses)
{
    struct Case {
        const char* what;
        std::function<std::shared_ptr<AlertView>(AlertView::Handler)> make;
        std::vector<std::pair<int, std::string>> buttons;
    };
    // Expected index for each title: in an alert the cancel button is 0 and the rest follow from
    // 1, or start at 0 when there is no cancel; in an action sheet the destructive button comes
    // first, the others next and cancel last, so cancel is 3 with a destructive button and two
    // others, and 2 without one.
    const std::vector<Case> cases = {
        {"alert, cancel and one more",
            [](auto h) { return AlertView::alert("定位不可用", "请在 \"设置\" 里开启相应权限", "取消", {"确定"}, h); },
            {{0, "取消"}, {1, "确定"}}},
        {"alert, cancel and three more",
            [](auto h) {
                return AlertView::alert("确认同意吗?", "", "取消", {"同意", "不同意", "稍后"}, h);
            },
            {{0, "取消"}, {1, "同意"}, {2, "不同意"}, {3, "稍后"}}},
        {"alert without cancel", [](auto h) { return AlertView::alert("提示", "已发送", "", {"确定"}, h); },
            {{0, "确定"}}},
        {"action sheet with a destructive button",
            [](auto h) {
                return AlertView::actionSheet("", "取消", "清空消息", {"拍照", "相册"}, h);
            },
            {{0, "清空消息"}, {1, "拍照"}, {2, "相册"}, {3, "取消"}}},
        {"action sheet with a title and no destructive button",
            [](auto h) {
                return AlertView::actionSheet("选择图片", "取消", "", {"拍照", "相册"}, h);
            },
            {{0, "拍照"}, {1, "相册"}, {2, "取消"}}},
    };
    for (const auto& c : cases) {
        // Each button of each case gets a fresh alert, so every tap meets an alert that has not
        // yet reported a press.
        for (const auto& [index, title] : c.buttons) {
            SCOPED_TRACE(std::string(c.what) + ": " + title);
            pressed.reset();
            std::weak_ptr<AlertView> weak;
            {
                // The only shared_ptr held by the test ends with this block, so whatever keeps the
                // alert alive afterwards is its own showing.
                auto alert = c.make(recorder());
                weak = alert;
                alert->show();
            }
            kit::testing::runUntilIdle();
            ASSERT_FALSE(weak.expired()); // kept while shown
            Window* window = weak.lock()->window();
            EXPECT_TRUE(window->isKeyWindow());
            // The alert's window is the last in the window list and takes key status from the
            // fixture's window.
            EXPECT_EQ(Window::windows().back(), window);
            auto button = kit::testing::findViewByText(*window, title);
            ASSERT_TRUE(button);
            kit::testing::tap(*button);
            EXPECT_EQ(pressed, std::make_pair(index, title));
            // A second tap while it fades reports nothing more.
            pressed.reset();
            // A tap in the middle of the alert's window while it fades must not reach the handler
            // again.
            kit::testing::tap(*window, window->bounds().center());
            EXPECT_FALSE(pressed);
            // After 0.2 seconds the fade has ended, the alert has been released and the fixture's
            // window is key once more.
            kit::testing::advance(0.2);
            EXPECT_TRUE(weak.expired());
            EXPECT_TRUE(screen->isKeyWindow());
        }
    }
}

TEST_F(AlertViewTest, TappingBesideAnActionSheetCancelsIt)
{
    auto sheet = AlertView::actionSheet("", "取消", "", {"举报"}, recorder());
    sheet->show();
    kit::testing::runUntilIdle();
    // The clock moves on before measuring, so the panel is measured where it rests.
    kit::testing::advance(0.3);
    // The panel rests on the bottom edge.
    std::shared_ptr<Button> cancel;
    for (auto& button : kit::testing::findViews<Button>(*sheet->window()))
        if (button->currentTitle() == "取消")
            cancel = button;
    ASSERT_TRUE(cancel);
    // Converting to a null view gives window coordinates; the cancel button's bottom edge is 8
    // points above the bottom of the main screen.
    const Rect cancelFrame = cancel->convertRect(cancel->bounds(), nullptr);
    EXPECT_DOUBLE_EQ(cancelFrame.maxY(), Screen::main().bounds().height() - 8);

    // A tap near the top of the window, outside the panel, reports the cancel button; its index is
    // 1 because the sheet's one other button comes first.
    kit::testing::tap(*sheet->window(), {187, 100});
    EXPECT_EQ(pressed, std::make_pair(1, std::string("取消")));
    kit::testing::advance(0.2);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_TRUE(sheet->window() == nullptr);
}

TEST_F(AlertViewTest, TappingBesideAnAlertDoesNothingAndNoHandlerIsFine)
{
    std::weak_ptr<AlertView> weak;
    {
        // No handler is passed and there are no other buttons, so tapping the only button must
        // work without a handler to call.
        auto alert = AlertView::alert("发送验证码", "验证码已发送", "确定", {});
        weak = alert;
        alert->show();
    }
    kit::testing::runUntilIdle();
    Window* window = weak.lock()->window();
    // A tap outside an alert leaves it up, still visible after a full second.
    kit::testing::tap(*window, {20, 20});
    kit::testing::advance(1);
    ASSERT_FALSE(weak.expired());
    EXPECT_TRUE(weak.lock()->isVisible());
    kit::testing::tap(*kit::testing::findViewByText(*window, "确定"));
    kit::testing::advance(0.2);
    EXPECT_TRUE(weak.expired());
}
