#include "kit/sim/ScriptPlayer.h"

#include "kit/foundation/InFlight.h"
#include "kit/foundation/RunLoop.h"
#include "kit/graphics/Image.h"
#include "kit/testing/Loop.h"
#include "kit/ui/controls/Label.h"
#include "kit/ui/IncomingURL.h"
#include "kit/ui/controllers/NavigationController.h"
#include "kit/ui/controls/Button.h"
#include "kit/ui/controls/Keyboard.h"
#include "kit/ui/controls/TextField.h"
#include "kit/ui/controls/TextView.h"
#include "kit/ui/gestures/LongPressGestureRecognizer.h"
#include "kit/ui/Find.h"
#include "kit/ui/Screen.h"
#include "kit/ui/lists/ScrollView.h"
#include "kit/ui/Window.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace kit::sim {
namespace {

const Color red{1, 0, 0, 1};
const Color green{0, 1, 0, 1};
const Color blue{0, 0, 1, 1};

// Turns green when a finger lifts on it.
class Switch : public View {
public:
    using View::View;
    void touchesEnded(const Touches&) override { setBackgroundColor(green); }
};

// A text view that draws a placeholder while empty, as the app's own kinds do.
class Placeholding : public TextView {
public:
    using TextView::TextView;
    std::string placeholderShown() const override { return "请输入您的回答"; }
};

// A window with a red switch labelled "Go" at the top, a hidden "Hidden" label, and a square that
// turns blue one second after the start.
class Player : public ::testing::Test {
protected:
    Player()
    {
        RunLoop::main().useManualClock(1'000'000);
        window->setBackgroundColor({1, 1, 1, 1});
        auto button = std::make_shared<Switch>(Rect{0, 0, 200, 100});
        button->setBackgroundColor(red);
        auto go = std::make_shared<Label>(Rect{50, 30, 100, 40});
        go->setText("Go");
        button->addSubview(go);
        window->addSubview(button);
        auto hidden = std::make_shared<Label>(Rect{0, 300, 100, 40});
        hidden->setText("Hidden");
        hidden->setHidden(true);
        window->addSubview(hidden);
        auto square = square_;
        square->setBackgroundColor(red);
        window->addSubview(square);
        dispatchAfter(1, [square] { square->setBackgroundColor(blue); }).detach();
        window->makeKeyAndVisible();
    }

    std::string run(const std::string& script) { return play(parseScript(script)); }

    // The screenshot's pixel at a point (the screen's scale is 2).
    Pixel pixelAt(const std::string& file, Point at)
    {
        std::ifstream in(file, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        const auto image = Image::decode(bytes);
        EXPECT_TRUE(image) << file;
        return image ? image->pixel(int(at.x * 2), int(at.y * 2)) : Pixel{};
    }

    std::string file(const char* name) { return (std::filesystem::path(std::getenv("TILLORA_HOME")) / name).string(); }

    std::shared_ptr<Window> window = std::make_shared<Window>();
    std::shared_ptr<View> square_ = std::make_shared<View>(Rect{0, 200, 50, 50});
};

const Pixel redPixel{255, 0, 0, 255}, greenPixel{0, 255, 0, 255}, bluePixel{0, 0, 255, 255},
    whitePixel{255, 255, 255, 255};

TEST_F(Player, TapsAShownTextAndTakesTheScreensPicture)
{
    const std::string before = file("before.png"), after = file("after.png");
    ASSERT_EQ(run("screenshot " + before + "\ntap Go\nscreenshot " + after), "");
    EXPECT_EQ(pixelAt(before, {10, 10}), redPixel);
    EXPECT_EQ(pixelAt(after, {10, 10}), greenPixel);
    EXPECT_EQ(pixelAt(after, {300, 150}), whitePixel);
}

TEST_F(Player, TappingAPointReachesTheViewUnderIt)
{
    ASSERT_EQ(run("tapat 190 90\nscreenshot " + file("s.png")), "");
    EXPECT_EQ(pixelAt(file("s.png"), {10, 10}), greenPixel);
}

// A long press recogniser on "Go" hears a finger held for longer than it asks, and a tap is no such press.
TEST_F(Player, PressHoldsTheFingerOnTheTextUntilALongPressBegins)
{
    auto go = findTextOnScreen("Go");
    ASSERT_TRUE(go);
    int began = 0;
    auto press = std::make_shared<LongPressGestureRecognizer>(
        [&](GestureRecognizer& r) { began += r.state() == GestureState::Began; });
    press->setMinimumPressDuration(0.8);
    go->setUserInteractionEnabled(true);
    go->addGestureRecognizer(press);
    ASSERT_EQ(run("tap Go"), "");
    EXPECT_EQ(began, 0);
    ASSERT_EQ(run("press Go"), "");
    EXPECT_EQ(began, 1);
    EXPECT_EQ(run("press Gone"), "line 1 (press Gone): no shown text \"Gone\"");
}

TEST_F(Player, ANegativeCoordinateCountsFromTheFarEdge)
{
    const Size screen = Screen::main().bounds().size;
    const std::string at = std::to_string(190 - screen.width) + " " + std::to_string(90 - screen.height);
    ASSERT_EQ(run("tapat " + at + "\nscreenshot " + file("s.png")), "");
    EXPECT_EQ(pixelAt(file("s.png"), {10, 10}), greenPixel);
}

TEST_F(Player, ACentredCoordinateCountsFromTheMiddle)
{
    const Size screen = Screen::main().bounds().size;
    const auto centred = [](double offset) { return (offset < 0 ? "c" : "c+") + std::to_string(offset); };
    const std::string at = centred(190 - screen.width / 2) + " " + centred(90 - screen.height / 2);
    ASSERT_EQ(run("tapat " + at + "\nscreenshot " + file("s.png")), "");
    EXPECT_EQ(pixelAt(file("s.png"), {10, 10}), greenPixel);
}

TEST_F(Player, WaitMovesTheManualClock)
{
    const double start = RunLoop::main().now();
    ASSERT_EQ(run("wait 0.5\nscreenshot " + file("a.png") + "\nwait 0.6\nscreenshot " + file("b.png")), "");
    EXPECT_NEAR(RunLoop::main().now() - start, 1.1, 1e-6);
    EXPECT_EQ(pixelAt(file("a.png"), {25, 225}), redPixel);
    EXPECT_EQ(pixelAt(file("b.png"), {25, 225}), bluePixel);
}

// Whether any pixel of the area (in points) is dark, as typed text is.
bool hasDarkPixel(const std::string& file, const Rect& area)
{
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    const auto image = Image::decode(bytes);
    EXPECT_TRUE(image) << file;
    for (int y = int(area.origin.y * 2); image && y < int((area.origin.y + area.size.height) * 2); ++y)
        for (int x = int(area.origin.x * 2); x < int((area.origin.x + area.size.width) * 2); ++x)
            if (image->pixel(x, y).red < 100)
                return true;
    return false;
}

TEST_F(Player, TypesIntoTheFieldATapFocused)
{
    struct Returns : TextFieldDelegate {
        bool textFieldShouldReturn(TextField&) override { return ++count, false; }
        int count = 0;
    };
    const Rect area{0, 400, 200, 40};
    auto field = std::make_shared<TextField>(area);
    auto returns = std::make_shared<Returns>();
    field->setDelegate(returns);
    window->addSubview(field);
    EXPECT_EQ(run("type 玉米"), "line 1 (type 玉米): no field has the keyboard focus");
    EXPECT_EQ(run("return"), "line 1 (return): no field has the keyboard focus");
    ASSERT_EQ(run("screenshot " + file("empty.png") + "\ntapat 100 420\ntype 玉米 叶子\nreturn\nscreenshot " +
                  file("typed.png")),
        "");
    EXPECT_EQ(field->text(), "玉米 叶子");
    EXPECT_EQ(returns->count, 1) << "the return key, as a search is played";
    EXPECT_FALSE(hasDarkPixel(file("empty.png"), area));
    EXPECT_TRUE(hasDarkPixel(file("typed.png"), area));
}

// A text view down to the screen's bottom, half behind the keyboard that a field above it brought up:
// tapped by its placeholder, it is tapped where it shows, not on the keys over its middle.
TEST_F(Player, TapReachesATextViewWhereTheKeyboardLeavesItInSight)
{
    Keyboard::shared();
    auto field = std::make_shared<TextField>(Rect{0, 250, 200, 40});
    window->addSubview(field);
    auto text = std::make_shared<Placeholding>(Rect{0, 300, 375, 367});
    window->addSubview(text);
    ASSERT_EQ(run("tapat 100 270\ntap 请输入您的回答\ntype 黄瓜"), "");
    EXPECT_TRUE(text->isFirstResponder());
    EXPECT_EQ(text->text(), "黄瓜");
    EXPECT_EQ(field->text(), "");
    window->endEditing(true);
    RunLoop::main().advance(Keyboard::animationDuration);
}

TEST_F(Player, StopsAtTheFirstStepItCannotDo)
{
    const std::pair<std::string, std::string> cases[] = {
        {"tap Go\ntap Hidden\nscreenshot " + file("never.png"), "line 2 (tap Hidden): no shown text \"Hidden\""},
        {"screenshot /nonexistent-folder/s.png",
            "line 1 (screenshot /nonexistent-folder/s.png): cannot write /nonexistent-folder/s.png"},
        {"fly", "line 1: unknown step \"fly\""},
        {"back", "line 1 (back): no way back shown"},
        {"# waiting\nwaitfor Hidden 2", "line 2 (waitfor Hidden 2): \"Hidden\" did not show within 2 s"},
        {"waitfor Nowhere", "line 1 (waitfor Nowhere): \"Nowhere\" did not show within 5 s"},
    };
    for (const auto& [script, why] : cases) {
        SCOPED_TRACE(script);
        const Script parsed = parseScript(script);
        EXPECT_EQ(parsed.error.empty() ? play(parsed) : parsed.error, why);
    }
    EXPECT_FALSE(std::filesystem::exists(file("never.png")));
}

TEST_F(Player, WaitForRunsTheClockUntilTheTextShowsAndNoLonger)
{
    auto later = std::make_shared<Label>(Rect{0, 300, 100, 40});
    later->setText("Later");
    later->setHidden(true);
    window->addSubview(later);
    auto reveal = dispatchAfter(3, [later] { later->setHidden(false); });
    const double start = RunLoop::main().now();
    ASSERT_EQ(run("waitfor Go"), ""); // already shown: no time passes
    EXPECT_EQ(RunLoop::main().now(), start);
    EXPECT_NE(run("waitfor Later 2"), "");
    EXPECT_NEAR(RunLoop::main().now() - start, 2, 1e-6);
    ASSERT_EQ(run("waitfor Later"), "");
    EXPECT_NEAR(RunLoop::main().now() - start, 3, 0.06);
}

// Headless, replies from a service arrive from another thread while the loop waits in real time.
TEST_F(Player, WaitForInRealTimeLetsWorkFromOtherThreadsComeBack)
{
    std::thread service([view = window.get()] {
        RunLoop::main().post([view] {
            auto answer = std::make_shared<Label>(Rect{0, 300, 100, 40});
            answer->setText("Answered");
            view->addSubview(answer);
        });
    });
    const std::string script = "waitfor Answered " + std::to_string(kit::testing::guardSeconds());
    EXPECT_EQ(play(parseScript(script), Waiting::AlsoRealTime), "");
    service.join();
}

// Headless, sleep lets real time pass for work from other threads; on the manual clock it is a wait.
TEST_F(Player, SleepMovesTheClockAndLetsWorkFromOtherThreadsComeBack)
{
    const double start = RunLoop::main().now();
    ASSERT_EQ(run("sleep 1.2\nscreenshot " + file("slept.png")), "");
    EXPECT_NEAR(RunLoop::main().now() - start, 1.2, 1e-6);
    EXPECT_EQ(pixelAt(file("slept.png"), {25, 225}), bluePixel);

    // Work that another thread hands over once the sleep is under way.
    std::atomic<bool> arrived = false;
    const double asleep = RunLoop::main().now() + 0.2;
    std::thread service([&arrived, asleep] {
        while (RunLoop::main().now() < asleep)
            std::this_thread::yield();
        RunLoop::main().post([&arrived] { arrived = true; });
    });
    EXPECT_EQ(play(parseScript("sleep 1"), Waiting::AlsoRealTime), "");
    service.join();
    EXPECT_TRUE(arrived);
}

TEST_F(Player, WaitForIdleWaitsUntilNothingIsUnderWay)
{
    ASSERT_EQ(run("waitfor idle 1"), "");
    auto download = std::make_shared<InFlight>();
    auto done = dispatchAfter(2, [download] { download->end(); });
    EXPECT_EQ(run("waitfor idle 1"), "line 1 (waitfor idle 1): 1 requests or pictures still under way after 1 s");
    const double start = RunLoop::main().now();
    ASSERT_EQ(run("waitfor idle 5"), "");
    EXPECT_NEAR(RunLoop::main().now() - start, 1, 0.06);
}

// waitfor finds as tap does: a text out of sight in a list is scrolled into sight, blanks around a
// title are not read, and a text view says its placeholder while empty.
TEST_F(Player, WaitForAndTapFindTextsAsAPersonReadsThem)
{
    auto scroll = std::make_shared<ScrollView>(Rect{0, 300, 200, 100});
    scroll->setContentSize({200, 2000});
    auto far = std::make_shared<Label>(Rect{0, 1500, 200, 40});
    far->setText("Far down");
    scroll->addSubview(far);
    window->addSubview(scroll);
    auto button = std::make_shared<Button>(ButtonType::Custom, Rect{220, 0, 100, 40});
    button->setTitle(" 分享", ControlState::Normal);
    window->addSubview(button);
    auto empty = std::make_shared<Placeholding>(Rect{220, 100, 100, 40});
    window->addSubview(empty);

    for (const char* script : {"waitfor Far down 1", "waitfor 分享 1", "tap 分享", "waitfor 请输入您的回答 1"}) {
        SCOPED_TRACE(script);
        EXPECT_EQ(run(script), "");
    }
    EXPECT_TRUE(isVisible(*far));
    empty->setText("写好了");
    EXPECT_NE(run("waitfor 请输入您的回答 1"), "");
}

// The way back is the bar's own back item, or the first of the screen's left items in its place.
TEST_F(Player, BackTapsTheWayBackOfTheFrontBar)
{
    for (bool ownItem : {false, true}) {
        SCOPED_TRACE(ownItem);
        auto stack = std::make_shared<Window>();
        auto nav = NavigationController::initWithRootViewController(std::make_shared<ViewController>());
        stack->setRootViewController(nav);
        stack->makeKeyAndVisible();
        auto pushed = std::make_shared<ViewController>();
        bool tapped = false;
        if (ownItem)
            pushed->navigationItem().setLeftBarButtonItems(
                {BarButtonItem::fixedSpace(-5), BarButtonItem::withTitle("返回", [&](BarButtonItem&) {
                     nav->popViewController(true);
                     tapped = true;
                 })});
        nav->pushViewController(pushed, false);
        ASSERT_EQ(run("back"), "");
        EXPECT_EQ(nav->viewControllers().size(), 1u);
        EXPECT_EQ(tapped, ownItem);
        EXPECT_EQ(run("back"), "line 1 (back): no way back shown");
    }
}

// The address goes to the app's handler as written; without a handler, or refused, the script stops.
TEST_F(Player, OpenHandsTheAddressToTheApp)
{
    EXPECT_EQ(run("open tillor://x/q?id=1"), "line 1 (open tillor://x/q?id=1): the app opens no addresses");
    std::vector<std::string> opened;
    IncomingURL::setHandler([&](const std::string& address) {
        opened.push_back(address);
        return address.starts_with("tillor:");
    });
    EXPECT_EQ(run("open tillor://x/q?id=1\nopen other://y"), "line 2 (open other://y): the app did not take other://y");
    EXPECT_EQ(opened, (std::vector<std::string>{"tillor://x/q?id=1", "other://y"}));
    IncomingURL::setHandler({});
}

} // namespace
} // namespace kit::sim
