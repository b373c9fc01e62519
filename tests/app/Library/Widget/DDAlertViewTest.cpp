/*
 * Tests DDAlertView and DDActionSheet, both built on kit::AlertView. Alerts number the cancel
 * button 0 and the other buttons after it. Sheets list the destructive button, then the others,
 * then cancel, and report an index that buttonTitle maps back to the same title. showAndTap drives
 * each case: it shows the alert, finds the button by its text in the alert's window, taps it and
 * advances the clock so the alert closes. The last test checks that DDCurrentWindow picks the
 * front-most shown, opaque, normal-level window, and that a sheet with no such window never
 * becomes visible.
 */
#include "app/Library/Inline.h"
#include "app/Library/Widget/DDActionSheet.h"
#include "app/Library/Widget/DDAlertView.h"

#include "kit/foundation/RunLoop.h"
#include "kit/testing/Find.h"
#include "kit/testing/Finger.h"
#include "kit/testing/Loop.h"
#include "kit/ui/Window.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

namespace {

using Pressed = std::optional<std::pair<int, std::string>>;
using Buttons = std::vector<std::pair<int, std::string>>;

class AlertsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kit::RunLoop::main().useManualClock(1'700'000'000);
        screen->makeKeyAndVisible();
    }
    DDAlertView::CallBackBlock recorder()
    {
        // Keeps the index and title of the last press; each case resets it first.
        return [this](int index, const std::string& title) { pressed = std::make_pair(index, title); };
    }
    // Every button by its index, as the alert numbers them.
    static Buttons buttons(const kit::AlertView& alert)
    {
        Buttons all;
        for (int i = 0; i < alert.numberOfButtons(); ++i)
            all.emplace_back(i, alert.buttonTitle(i));
        return all;
    }
    // Shows the alert, taps the button with the title and lets it close.
    void showAndTap(
        const std::shared_ptr<kit::AlertView>& alert, void (*show)(kit::AlertView&), const std::string& title)
    {
        // Taking the show function as a pointer lets alerts and sheets share this helper.
        show(*alert);
        kit::testing::runUntilIdle();
        ASSERT_TRUE(alert->isVisible());
        auto button = kit::testing::findViewByText(*alert->window(), title);
        ASSERT_TRUE(button) << title;
        kit::testing::tap(*button);
        // A second on the manual clock lets the dismissal finish before visibility is checked.
        kit::testing::advance(1);
        EXPECT_FALSE(alert->isVisible());
    }

    std::shared_ptr<kit::Window> screen = std::make_shared<kit::Window>();
    Pressed pressed;
};

void showAlert(kit::AlertView& alert)
{
    alert.show();
}
void showSheet(kit::AlertView& sheet)
{
    // Calls show through the DDActionSheet type; the object passed must really be a DDActionSheet.
    static_cast<DDActionSheet&>(sheet).show();
}

} // namespace

TEST_F(AlertsTest, AlertButtonsCountFromTheCancelButton)
{
    struct Case {
        std::string cancel;
        std::vector<std::string> others;
        Buttons expected;
    };
    // With an empty cancel title, the first further title takes index 0, and cancelButtonIndex is
    // still 0 in every case.
    const Case cases[] = {
        {"取消", {"确认"}, {{0, "取消"}, {1, "确认"}}},
        {"取消", {"确定", "稍后", "不再提醒"}, {{0, "取消"}, {1, "确定"}, {2, "稍后"}, {3, "不再提醒"}}},
        {"确定", {}, {{0, "确定"}}},
        {"", {"知道了", "去设置"}, {{0, "知道了"}, {1, "去设置"}}},
    };
    for (const auto& c : cases) {
        for (const auto& [index, title] : c.expected) {
            SCOPED_TRACE(c.cancel + " / " + title);
            pressed.reset();
            // A new alert is built for each button, because tapping one closes the alert.
            auto alert = DDAlertView::initWithTitle("确认同意吗?", "", recorder(), c.cancel, c.others);
            EXPECT_EQ(buttons(*alert), c.expected);
            EXPECT_EQ(alert->cancelButtonIndex(), 0);
            showAndTap(alert, showAlert, title);
            EXPECT_EQ(pressed, std::make_pair(index, title));
        }
    }
}

TEST_F(AlertsTest, AlertShowsItsTitleAndMessage)
{
    auto alert = DDAlertView::initWithTitle("定位不可用", "请在 \"设置\" 里开启相应权限", {}, "取消", {"确定"});
    alert->show();
    kit::testing::runUntilIdle();
    EXPECT_TRUE(kit::testing::findViewByText(*alert->window(), "定位不可用"));
    EXPECT_TRUE(kit::testing::findViewByText(*alert->window(), "请在 \"设置\" 里开启相应权限"));
}

TEST_F(AlertsTest, WithoutABlockATapJustCloses)
{
    // A message containing quotes, with no block: the tap must close the alert without calling
    // anything.
    auto alert = DDAlertView::initWithTitle("提示", "确定要提交邀请\"ABC\"吗?", {}, "取消", {"确定"});
    showAndTap(alert, showAlert, "确定");
    auto sheet = DDActionSheet::initWithTitle("", {}, "取消", "举报", {});
    showAndTap(sheet, showSheet, "举报");
    EXPECT_FALSE(pressed);
}

TEST_F(AlertsTest, SheetButtonsAndTheTitleTheyReport)
{
    struct Case {
        const char* what;
        std::string destructive;
        std::vector<std::string> others;
        std::vector<std::string> titles;
    };
    // In the third case, an empty first further title ends the list, so "相册" after it never
    // becomes a button.
    const Case cases[] = {
        {"destructive only", "举报", {}, {"举报", "取消"}},
        {"photo sources", "", {"拍照", "相册"}, {"拍照", "相册", "取消"}},
        {"an empty first further title drops the rest", "退出登录", {"", "相册"}, {"退出登录", "取消"}},
        {"destructive and further", "清除消息", {"稍后"}, {"清除消息", "稍后", "取消"}},
    };
    for (const auto& c : cases) {
        // The probe is built with no block, only to read its titles in order.
        auto probe = DDActionSheet::initWithTitle("确认退出", {}, "取消", c.destructive, c.others);
        std::vector<std::string> titles;
        for (const auto& [index, title] : buttons(*probe))
            titles.push_back(title);
        EXPECT_EQ(titles, c.titles) << c.what;
        for (const auto& title : c.titles) {
            SCOPED_TRACE(std::string(c.what) + ": " + title);
            pressed.reset();
            auto sheet = DDActionSheet::initWithTitle("确认退出", recorder(), "取消", c.destructive, c.others);
            showAndTap(sheet, showSheet, title);
            ASSERT_TRUE(pressed);
            EXPECT_EQ(pressed->second, title);
            // Cancel comes last in a sheet, yet the reported index still names the tapped button.
            EXPECT_EQ(sheet->buttonTitle(pressed->first), title) << "the index names the same button";
        }
    }
}

TEST_F(AlertsTest, SheetNeedsAShownWindowOfNormalLevel)
{
    // With only the fixture's window shown, that window is current.
    EXPECT_EQ(DDCurrentWindow(), screen.get());

    auto front = std::make_shared<kit::Window>();
    front->makeKeyAndVisible();
    EXPECT_EQ(DDCurrentWindow(), front.get()) << "the front-most";

    struct Change {
        const char* what;
        std::function<void(kit::Window&)> apply;
    };
    // Each change makes a newer window ineligible, so the earlier front window stays current.
    const Change changes[] = {
        {"hidden", [](kit::Window& w) { w.setHidden(true); }},
        {"transparent", [](kit::Window& w) { w.setAlpha(0); }},
        {"alert level", [](kit::Window& w) { w.setWindowLevel(kit::WindowLevelAlert); }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        auto window = std::make_shared<kit::Window>();
        window->makeKeyAndVisible();
        change.apply(*window);
        EXPECT_EQ(DDCurrentWindow(), front.get());
    }

    // With both normal windows hidden, only ineligible windows remain, so there is no current
    // window and the sheet cannot show.
    front->setHidden(true);
    screen->setHidden(true);
    EXPECT_EQ(DDCurrentWindow(), nullptr);
    auto sheet = DDActionSheet::initWithTitle("", recorder(), "取消", "", {"拍照", "相册"});
    sheet->show();
    kit::testing::runUntilIdle();
    EXPECT_FALSE(sheet->isVisible());
}
