/*
 * Checks the shared StatusOverlay: how long success, info and error marks stay before dismissing
 * themselves, that the spinner stays until dismissed, that a newer show cancels an older one's
 * pending dismissal, and that its window lets touches through to the window beneath. SetUp puts
 * the main run loop on a manual clock, and the tests move time with advance, so each timing can be
 * pinned to a hundredth of a second. Every test uses the same shared overlay.
 */
#include "kit/ui/controls/StatusOverlay.h"

#include "kit/foundation/RunLoop.h"
#include "kit/testing/Loop.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Window.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kit;

namespace {

std::string repeated(const std::string& character, int times)
{
    std::string s;
    for (int i = 0; i < times; ++i)
        s += character;
    return s;
}

class StatusOverlayTest : public ::testing::Test {
protected:
    void SetUp() override { RunLoop::main().useManualClock(1'700'000'000); }
    StatusOverlay& overlay = StatusOverlay::shared();
};

} // namespace

TEST_F(StatusOverlayTest, MarksDismissThemselvesAfterATimeGrowingWithTheText)
{
    struct Case {
        std::string text;
        double seconds;
    };
    // The expected times fit 0.5 s plus 0.06 s a character, counted in characters, not bytes, so
    // 100 characters would give 6.5 s and are held to 5 s.
    const Case cases[] = {
        {"", 0.5}, {"提问成功!", 0.8}, // five characters
        {repeated("a", 20), 1.7}, {repeated("加", 100), 5.0}, // capped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(StatusOverlay::displayDuration(c.text), c.seconds);
        overlay.showSuccess(c.text);
        kit::testing::runUntilIdle();
        // Checking 0.01 s before the time and again at it pins the dismissal; the window stays up
        // through the fade, which the extra second outlasts, leaving it hidden before the next
        // case.
        kit::testing::advance(c.seconds - 0.01);
        EXPECT_TRUE(overlay.isVisible());
        EXPECT_FALSE(overlay.window().isHidden());
        kit::testing::advance(0.01);
        EXPECT_FALSE(overlay.isVisible());
        kit::testing::advance(1); // the fade
        EXPECT_TRUE(overlay.window().isHidden());
    }
}

TEST_F(StatusOverlayTest, EachFormShowsItsMarkAndTextAndOnlyTheSpinnerStays)
{
    using Show = std::function<void(StatusOverlay&, std::string)>;
    struct Case {
        Show show;
        StatusOverlay::Mark mark;
        bool staysUp;
    };
    const Case cases[] = {
        {[](StatusOverlay& o, std::string t) { o.show(t); }, StatusOverlay::Mark::Spinner, true},
        {[](StatusOverlay& o, std::string t) { o.showSuccess(t); }, StatusOverlay::Mark::Success, false},
        {[](StatusOverlay& o, std::string t) { o.showInfo(t); }, StatusOverlay::Mark::Info, false},
        {[](StatusOverlay& o, std::string t) { o.showError(t); }, StatusOverlay::Mark::Error, false},
    };
    for (const auto& c : cases) {
        c.show(overlay, "加载失败");
        EXPECT_EQ(overlay.mark(), c.mark);
        EXPECT_EQ(overlay.text(), "加载失败");
        // Ten seconds is past the 5 s cap, so only a form that never dismisses itself can still be
        // up.
        kit::testing::advance(10);
        EXPECT_EQ(overlay.isVisible(), c.staysUp);
        overlay.dismiss();
        kit::testing::advance(1);
        EXPECT_TRUE(overlay.window().isHidden());
    }
}

TEST_F(StatusOverlayTest, ANewerShowReplacesTheOlderAndItsPendingDismissal)
{
    overlay.showError("请填写提问内容"); // 7 characters: 0.92 s
    kit::testing::advance(0.5);
    // The error would have gone at 0.92 s; the spinner shown at 0.5 s is still up ten seconds
    // later, so that dismissal was dropped.
    overlay.show();
    kit::testing::advance(10);
    EXPECT_TRUE(overlay.isVisible());
    EXPECT_EQ(overlay.mark(), StatusOverlay::Mark::Spinner);
    EXPECT_EQ(overlay.text(), "");

    // A mark shown while the last one fades out stays for its own time.
    overlay.showInfo("a");
    kit::testing::advance(0.56);
    EXPECT_FALSE(overlay.isVisible());
    // After 0.56 s the info mark is fading; the success mark keeps the window up for its own 0.74
    // s.
    overlay.showSuccess("回复成功"); // 0.74 s, outliving the fade of the last one
    kit::testing::advance(0.73);
    EXPECT_TRUE(overlay.isVisible());
    EXPECT_FALSE(overlay.window().isHidden());
    kit::testing::advance(0.02);
    EXPECT_FALSE(overlay.isVisible());
}

TEST_F(StatusOverlayTest, TouchesPassThroughToTheScreenBeneath)
{
    auto screen = std::make_shared<Window>();
    auto button = std::make_shared<View>(Screen::main().bounds());
    screen->addSubview(button);
    screen->makeKeyAndVisible();
    overlay.show("上传中");
    kit::testing::runUntilIdle();

    const Point middle = Screen::main().bounds().center();
    EXPECT_EQ(Window::windows().back(), &overlay.window());
    // The overlay is the last window, yet its hit test finds nothing at the centre, so the touch
    // goes to the full-screen view below.
    EXPECT_EQ(overlay.window().hitTest(middle), nullptr);
    EXPECT_EQ(screen->hitTest(middle), button);
    // It does not take the key from the screen either.
    EXPECT_TRUE(screen->isKeyWindow());
}
