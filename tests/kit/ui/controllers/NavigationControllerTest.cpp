/*
 * Tests of the navigation stack controller. Most tests build a Stack fixture: a fresh
 * NavigationController of LoggingController screens, shown in a window whose main run loop is on a
 * manual clock. Each test then changes the stack by code, taps or finger swipes, and compares the
 * shared CallLog, the stack's contents, view frames and what the bar shows and draws against
 * expected values. Animated changes are checked twice: right after the call, and again after the
 * clock moves on by TransitionDuration, so the split between will- and did-calls shows. Recorder
 * writes the delegate's calls into the same log, so their order against the screens' calls is
 * checked too.
 */
#include "tests/kit/ui/ControllerLog.h"
#include "tests/kit/ui/TestSupport.h"

#include "kit/foundation/RunLoop.h"
#include "kit/testing/Find.h"
#include "kit/testing/Finger.h"
#include "kit/testing/Loop.h"
#include "kit/ui/controls/Button.h"
#include "kit/ui/controls/Label.h"
#include "kit/ui/controllers/NavigationController.h"
#include "kit/ui/Rendering.h"
#include "kit/ui/Window.h"

#include <gtest/gtest.h>

using namespace kit;
using kit::test::CallLog;
using kit::test::LoggingController;

namespace {

// Fixture shared by most tests. Its log goes to every screen it makes and to any Recorder, so one
// CallLog holds every call in the order it happened.
struct Stack {
    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    std::shared_ptr<Window> window = std::make_shared<Window>();
    std::shared_ptr<NavigationController> nav;

    // Puts the main run loop on a manual clock, so animations move only when a test advances time.
    Stack() { RunLoop::main().useManualClock(1'000'000); }
    // The title equals the name because both Recorder's entries and the bar's title are read from
    // the title, so tests can match either by name.
    std::shared_ptr<LoggingController> make(const std::string& name)
    {
        auto screen = std::make_shared<LoggingController>(name, log);
        screen->setTitle(name);
        return screen;
    }
    // A stack of the named screens shown in the window, with the log cleared afterwards.
    std::vector<std::shared_ptr<LoggingController>> show(std::initializer_list<const char*> names)
    {
        std::vector<std::shared_ptr<LoggingController>> screens;
        for (auto* name : names)
            screens.push_back(make(name));
        // A new controller each time show runs. Any controller held before is dropped from the
        // fixture.
        nav = std::make_shared<NavigationController>();
        nav->setViewControllers({screens.begin(), screens.end()});
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        // Running until idle lets the first loading and appearance calls finish, and the clear
        // that follows leaves only the calls caused by the test's own change.
        kit::testing::runUntilIdle();
        log->clear();
        return screens;
    }
    // Reads the bar's title label, which is empty while a title view stands in for it.
    std::string barTitle() const { return nav->navigationBar().titleLabel().text(); }
};

// Delegate that logs "willShow X" and "didShow X", X being the shown screen's title. Tests set it
// and clear it again before it goes out of scope.
class Recorder : public NavigationControllerDelegate {
public:
    explicit Recorder(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
    void willShowViewController(NavigationController&, ViewController& c, bool) override
    {
        log_->push_back("willShow " + c.title());
    }
    void didShowViewController(NavigationController&, ViewController& c, bool) override
    {
        log_->push_back("didShow " + c.title());
    }

private:
    std::shared_ptr<CallLog> log_;
};

} // namespace

// The leaving screen starts to go and the coming one to come; with animation both finish only once
// the transition's time has passed.
TEST(NavigationController, AppearanceOrderOfStackChanges)
{
    using Change = std::function<void(NavigationController&, Stack&, bool animated)>;
    // begun is the log expected right after the change, ended is what is added once the change
    // completes, and after is the stack's titles at the end.
    struct Case {
        const char* name;
        std::initializer_list<const char*> before;
        Change change;
        CallLog begun;
        CallLog ended;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {"push", {"A"}, [](auto& n, auto& s, bool a) { n.pushViewController(s.make("B"), a); },
            {"B.load", "willShow B", "A.willDisappear", "B.willAppear"}, {"A.didDisappear", "B.didAppear", "didShow B"},
            {"A", "B"}},
        {"pop", {"A", "B"}, [](auto& n, auto&, bool a) { n.popViewController(a); },
            {"A.load", "willShow A", "B.willDisappear", "A.willAppear"}, {"B.didDisappear", "A.didAppear", "didShow A"},
            {"A"}},
        {"pop to root", {"A", "B", "C"}, [](auto& n, auto&, bool a) { n.popToRootViewController(a); },
            {"A.load", "willShow A", "C.willDisappear", "A.willAppear"}, {"C.didDisappear", "A.didAppear", "didShow A"},
            {"A"}},
        {"replace", {"A", "B"}, [](auto& n, auto& s, bool a) { n.setViewControllers({s.make("C")}, a); },
            {"C.load", "willShow C", "B.willDisappear", "C.willAppear"}, {"B.didDisappear", "C.didAppear", "didShow C"},
            {"C"}},
    };
    // Unanimated, begun and ended must both be in the log at once; animated, only begun until the
    // clock passes TransitionDuration.
    for (bool animated : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (animated ? " animated" : ""));
            // A fresh fixture per case keeps logs and stacks from carrying over between cases.
            Stack s;
            s.show(c.before);
            Recorder recorder(s.log);
            s.nav->setDelegate(&recorder);
            c.change(*s.nav, s, animated);
            CallLog expected = c.begun;
            if (animated) {
                EXPECT_EQ(*s.log, expected);
                kit::testing::advance(TransitionDuration);
            }
            expected.insert(expected.end(), c.ended.begin(), c.ended.end());
            EXPECT_EQ(*s.log, expected);
            std::vector<std::string> titles;
            // Reads the stack's titles bottom to top, e.g. "replace" from A, B ends as just C.
            for (auto& screen : s.nav->viewControllers())
                titles.push_back(screen->title());
            EXPECT_EQ(titles, c.after);
            // Only the top screen's view is in the stack's view.
            for (auto& screen : s.nav->viewControllers())
                EXPECT_EQ(screen->isViewLoaded() && screen->view()->superview() != nullptr,
                    screen.get() == s.nav->topViewController())
                    << screen->title();
            // The recorder is declared after s, so it is destroyed first; clearing the delegate
            // here means the controller holds no pointer to it by then.
            s.nav->setDelegate(nullptr);
        }
    }
}

// Trace with A B C D: a pop returns D, popping to A returns B and C in stack order, a pop at the
// root returns null, and popping to the root with only the root left, or to a screen not in the
// stack, returns an empty list.
TEST(NavigationController, PopsAnswerWhatTheyRemoved)
{
    Stack s;
    auto screens = s.show({"A", "B", "C", "D"});
    EXPECT_EQ(s.nav->popViewController(false), screens[3]);
    EXPECT_EQ(s.nav->popToViewController(*screens[0], false), (NavigationController::Stack{screens[1], screens[2]}));
    EXPECT_EQ(s.nav->popViewController(false), nullptr); // the root stays
    EXPECT_EQ(s.nav->popToRootViewController(false), NavigationController::Stack{});
    auto stranger = s.make("X");
    EXPECT_EQ(s.nav->popToViewController(*stranger, false), NavigationController::Stack{});
    EXPECT_EQ(s.nav->viewControllers(), NavigationController::Stack{screens[0]});
    // A removed screen loses its link to the stack, while the root keeps it.
    EXPECT_EQ(screens[1]->navigationController(), nullptr);
    EXPECT_EQ(screens[0]->navigationController(), s.nav.get());
}

// A screen belongs to one container at a time; the stack stays as it was.
TEST(NavigationController, RefusesScreensHeldElsewhere)
{
    Stack s;
    auto screens = s.show({"A", "B"});
    // other takes O as its root, so O's container is other.
    auto other = std::make_shared<NavigationController>(s.make("O"));
    auto held = other->viewControllers().front();
    // Each change is refused whole: screens[0] is already in this stack, held belongs to other,
    // and the last list names one screen twice. So the stack stays A, B and held keeps other.
    s.nav->pushViewController(screens[0], false);
    s.nav->pushViewController(held, false);
    s.nav->setViewControllers({screens[0], held});
    s.nav->setViewControllers({screens[0], screens[0]});
    EXPECT_EQ(s.nav->viewControllers(), (NavigationController::Stack{screens[0], screens[1]}));
    EXPECT_EQ(held->navigationController(), other.get());
}

// A second change while the first still moves completes the first at once, so the calls pair up.
TEST(NavigationController, ChangeDuringATransitionCompletesItFirst)
{
    // No delegate is set here, so only the screens log.
    Stack s;
    s.show({"A"});
    s.nav->pushViewController(s.make("B"), true);
    // The pop is asked for with no time passed; the log shows the push's did-calls before the
    // pop's will-calls.
    s.nav->popViewController(true);
    kit::testing::advance(TransitionDuration);
    EXPECT_EQ(*s.log,
        (CallLog{"B.load", "A.willDisappear", "B.willAppear", "A.didDisappear", "B.didAppear", "B.willDisappear",
            "A.willAppear", "B.didDisappear", "A.didAppear"}));
    EXPECT_EQ(s.nav->viewControllers().size(), 1u);
    // The remaining screen rests at x 0 rather than part way through a slide.
    EXPECT_EQ(s.nav->topViewController()->view()->frame().minX(), 0);
}

// A stack still sliding up counts as shown: a screen pushed onto it appears, with its bar, and the
// one it covers goes; the pushed screen has appeared only once the stack has.
TEST(NavigationController, PushWhileTheStackIsBeingPresented)
{
    // begun is the log right after the push, ended is what one advance of TransitionDuration adds;
    // that advance covers both the presentation's end and the push's.
    struct Case {
        bool animated;
        CallLog begun;
        CallLog ended;
    };
    // Unanimated, A's didDisappear comes at once; animated, it comes only after B's. In both cases
    // B's didAppear waits for R's didDisappear, that is, for the presentation to finish.
    const Case cases[] = {
        {false, {"B.load", "A.willDisappear", "B.willAppear", "A.didDisappear"}, {"R.didDisappear", "B.didAppear"}},
        {true, {"B.load", "A.willDisappear", "B.willAppear"}, {"R.didDisappear", "B.didAppear", "A.didDisappear"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.animated ? "animated" : "not animated");
        Stack s;
        auto root = s.make("R");
        s.window->setRootViewController(root);
        s.window->makeKeyAndVisible();
        kit::testing::runUntilIdle();
        // The stack is presented with animation over R, and the clock is stopped halfway, so the
        // presentation is still running when B is pushed.
        s.nav = NavigationController::initWithRootViewController(s.make("A"));
        root->presentViewController(s.nav, true);
        kit::testing::advance(TransitionDuration / 2);
        s.log->clear();

        s.nav->pushViewController(s.make("B"), c.animated);
        EXPECT_EQ(*s.log, c.begun);
        // The bar already shows B's title before any time passes.
        EXPECT_EQ(s.barTitle(), "B");
        kit::testing::advance(TransitionDuration);
        CallLog expected = c.begun;
        expected.insert(expected.end(), c.ended.begin(), c.ended.end());
        EXPECT_EQ(*s.log, expected);
        EXPECT_TRUE(s.nav->topViewController()->isVisible());
    }
}

// Going back while a screen presented over the stack is still closing: the uncovered screen's
// appearance comes last, so what it does to the bar stays.
TEST(NavigationController, PopWhileAPresentedScreenCloses)
{
    Stack s;
    s.show({"Card"});
    s.nav->pushViewController(s.make("Editor"), false);
    auto editor = s.nav->topViewController();
    editor->presentViewController(s.make("Picker"), true);
    kit::testing::advance(TransitionDuration);
    s.log->clear();

    // The dismissal starts, then a third of the way in the pop starts. So Editor's willAppear from
    // the dismissal is followed by its willDisappear from the pop, before either finishes.
    editor->dismissViewController(true);
    kit::testing::advance(TransitionDuration / 3);
    s.nav->popViewController(true);
    EXPECT_EQ(
        *s.log, (CallLog{"Picker.willDisappear", "Editor.willAppear", "Editor.willDisappear", "Card.willAppear"}));
    kit::testing::advance(TransitionDuration);
    // The did-calls come Picker, then Card, then Editor, while Card's willAppear stays the last
    // will-call.
    EXPECT_EQ(*s.log,
        (CallLog{"Picker.willDisappear", "Editor.willAppear", "Editor.willDisappear", "Card.willAppear",
            "Picker.didDisappear", "Card.didAppear", "Editor.didDisappear"}));
    EXPECT_TRUE(s.nav->topViewController()->isVisible());
}

TEST(NavigationController, ContentLiesUnderOrBelowTheBar)
{
    // top is where the pushed view's frame must start; its height is the window's height less top.
    struct Case {
        const char* name;
        bool translucent;
        unsigned edges;
        bool barHidden;
        double top;
    };
    // Content starts at y 0 only when the bar is translucent and the screen extends under all
    // edges, or when the bar is hidden; otherwise it starts at NavigationBar::Height.
    const Case cases[] = {
        {"translucent, extended", true, RectEdge::All, false, 0},
        {"translucent, not extended", true, RectEdge::None, false, NavigationBar::Height},
        {"opaque", false, RectEdge::All, false, NavigationBar::Height},
        {"bar hidden", false, RectEdge::None, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stack s;
        auto screens = s.show({"A"});
        s.nav->navigationBar().setTranslucent(c.translucent);
        s.nav->setNavigationBarHidden(c.barHidden);
        auto pushed = s.make("B");
        pushed->setEdgesForExtendedLayout(c.edges);
        s.nav->pushViewController(pushed, false);
        kit::testing::runUntilIdle();
        const Rect window = s.window->bounds();
        EXPECT_EQ(pushed->view()->frame(), (Rect{0, c.top, window.width(), window.height() - c.top}));
        EXPECT_EQ(s.nav->navigationBar().isHidden(), c.barHidden);
        // The bar's frame is the same whether it is hidden or not.
        EXPECT_EQ(s.nav->navigationBar().frame(), (Rect{0, 0, window.width(), NavigationBar::Height}));
    }
}

// A screen that hides the bar while it is shown, as a full-bleed cover does.
class BarlessController : public ViewController {
public:
    void viewWillAppear(bool animated) override
    {
        // Kept in a field, because viewWillDisappear still needs the stack after a pop has taken
        // the screen out of it.
        stack_ = navigationController();
        stack_->setNavigationBarHidden(true, animated);
    }
    // Popped, the screen has left its stack by now.
    void viewWillDisappear(bool animated) override { stack_->setNavigationBarHidden(false, animated); }

private:
    NavigationController* stack_ = nullptr;
};

TEST(NavigationController, AScreenHidingTheBarAsItAppearsReachesTheTopAndGivesTheRoomBack)
{
    for (bool animated : {false, true}) {
        SCOPED_TRACE(animated ? "animated" : "at once");
        Stack s;
        auto screens = s.show({"A"});
        s.nav->navigationBar().setTranslucent(false);
        const Rect window = s.window->bounds();
        const Rect belowBar{0, NavigationBar::Height, window.width(), window.height() - NavigationBar::Height};
        // The cover hides the bar from its viewWillAppear; the translucent setting above would
        // otherwise place it below the bar.
        auto cover = std::make_shared<BarlessController>();
        s.nav->pushViewController(cover, animated);
        // It slides in already at the height where it will rest.
        RunLoop::main().advance(TransitionDuration / 2);
        // Halfway through the push the cover already starts at y 0, with no jump once the bar has
        // gone.
        EXPECT_EQ(cover->view()->frame().minY(), 0);
        RunLoop::main().advance(TransitionDuration);
        // Running until idle lets work queued when the transition ends run before the frame is
        // checked.
        kit::testing::runUntilIdle();
        EXPECT_EQ(cover->view()->frame(), window);

        s.nav->popViewController(animated);
        RunLoop::main().advance(TransitionDuration / 2);
        // While the cover leaves, A already sits below the returning bar, and it stays there once
        // the pop is done.
        EXPECT_EQ(screens[0]->view()->frame(), belowBar);
        RunLoop::main().advance(TransitionDuration);
        kit::testing::runUntilIdle();
        EXPECT_FALSE(s.nav->navigationBar().isHidden());
        EXPECT_EQ(screens[0]->view()->frame(), belowBar);
    }
}

TEST(NavigationController, BarShowsTheTopTitleAndAWayBack)
{
    struct Case {
        const char* name;
        std::function<void(ViewController& below, ViewController& top)> setUp;
        std::string back; // "" for no way back
    };
    // The back title is "‹ " followed by the lower screen's back item title, or its title if it
    // has none. Hiding the back button, or giving the top screen its own left item, leaves no back
    // button at all.
    const Case cases[] = {
        {"title of the screen below", [](auto&, auto&) {}, "‹ A"},
        {"back item of the screen below",
            [](auto& below, auto&) { below.navigationItem().setBackBarButtonItem(BarButtonItem::withTitle("Up")); },
            "‹ Up"},
        {"back hidden", [](auto&, auto& top) { top.navigationItem().setHidesBackButton(true); }, ""},
        {"own left item",
            [](auto&, auto& top) { top.navigationItem().setLeftBarButtonItem(BarButtonItem::withTitle("Mine")); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stack s;
        auto screens = s.show({"A", "B"});
        c.setUp(*screens[0], *screens[1]);
        kit::testing::runUntilIdle();
        EXPECT_EQ(s.barTitle(), "B");
        auto* back = s.nav->navigationBar().backButton();
        // ASSERT ends the case before the cast below if the button's presence differs from what
        // the case expects.
        ASSERT_EQ(back != nullptr, !c.back.empty());
        if (!back)
            continue;
        EXPECT_EQ(dynamic_cast<Button&>(*back).currentTitle(), c.back);
        // Tapping back pops animated; after the transition A is on top and the bar has no back
        // button.
        kit::testing::tap(*back);
        kit::testing::advance(TransitionDuration);
        EXPECT_EQ(s.nav->topViewController(), screens[0].get());
        EXPECT_EQ(s.barTitle(), "A");
        EXPECT_EQ(s.nav->navigationBar().backButton(), nullptr);
    }
}

TEST(NavigationController, BarFollowsItemChangesOfTheShownScreens)
{
    Stack s;
    auto screens = s.show({"A", "B"});
    screens[1]->setTitle("Renamed");
    screens[0]->setTitle("Home");
    // Changes to a screen's title reach the bar once the loop runs: top's title and the lower
    // screen's back title.
    kit::testing::runUntilIdle();
    EXPECT_EQ(s.barTitle(), "Renamed");
    EXPECT_EQ(dynamic_cast<Button&>(*s.nav->navigationBar().backButton()).currentTitle(), "‹ Home");

    auto titleView = std::make_shared<View>(Rect{0, 0, 100, 30});
    screens[1]->navigationItem().setTitleView(titleView);
    kit::testing::runUntilIdle();
    // With a title view set, the label is emptied and the view is put into the bar itself.
    EXPECT_EQ(s.barTitle(), "");
    EXPECT_EQ(titleView->superview(), &s.nav->navigationBar());
    // The title view keeps its size and is centred: x is half the leftover width, and y 27 puts
    // its middle at 42, the same middle the bar items have in the tests below.
    EXPECT_EQ(titleView->frame(), (Rect{(s.window->bounds().width() - 100) / 2, 27, 100, 30}));

    // A screen that left the stack no longer reaches the bar.
    auto gone = s.nav->popViewController(false);
    gone->setTitle("Gone");
    EXPECT_EQ(s.barTitle(), "Home");
}

// Items sit from the edges inwards; a negative fixed space pulls the next one towards the edge.
TEST(NavigationController, BarItemsArePlacedAndReactToTaps)
{
    Stack s;
    auto screens = s.show({"A"});
    std::vector<std::string> tapped;
    auto custom = std::make_shared<Button>(ButtonType::Custom, Rect{0, 0, 60, 40});
    custom->addTarget([&](Control&) { tapped.push_back("custom"); }, ControlEvents::TouchUpInside);
    auto& item = screens[0]->navigationItem();
    // The -5 space moves the custom view 5 points toward the left edge.
    item.setLeftBarButtonItems({BarButtonItem::fixedSpace(-5), BarButtonItem::withCustomView(custom)});
    Image dot(10, 10, 1);
    dot.setPixel(5, 5, kit::test::redPixel);
    item.setRightBarButtonItems({BarButtonItem::withTitle("Save", [&](BarButtonItem&) { tapped.push_back("save"); }),
        BarButtonItem::withTitle("Edit", [&](BarButtonItem&) { tapped.push_back("edit"); }),
        BarButtonItem::withImage(std::make_shared<Image>(dot), [&](BarButtonItem&) { tapped.push_back("image"); })});
    kit::testing::runUntilIdle();

    // x 11 is a 16-point edge margin, as the right side shows, less the 5 the space pulls in; y 22
    // centres a 40-high view at 42.
    EXPECT_EQ(custom->frame(), (Rect{11, 22, 60, 40}));
    auto save = kit::testing::findViewByText(*s.window, "Save");
    auto edit = kit::testing::findViewByText(*s.window, "Edit");
    ASSERT_TRUE(save && edit);
    const double width = s.window->bounds().width();
    // Right items run inward from 16 points off the right edge with 8 between them, the first in
    // the list (Save) nearest the edge.
    EXPECT_DOUBLE_EQ(save->frame().maxX(), width - 16);
    EXPECT_DOUBLE_EQ(edit->frame().maxX(), save->frame().minX() - 8);
    EXPECT_DOUBLE_EQ(save->frame().center().y, 42);

    // The image item is a button drawn in the bar's tint, left of the titles.
    auto buttons = kit::testing::findViews<Button>(s.nav->navigationBar());
    // Found as the first bar button that has an image.
    auto image = std::find_if(buttons.begin(), buttons.end(), [](auto& b) { return b->currentImage() != nullptr; });
    ASSERT_NE(image, buttons.end());
    EXPECT_EQ((*image)->buttonType(), ButtonType::System);
    EXPECT_DOUBLE_EQ((*image)->frame().maxX(), edit->frame().minX() - 8);

    kit::testing::tap(*custom);
    kit::testing::tap(*edit);
    kit::testing::tap(*save);
    kit::testing::tap(**image);
    // Each handler runs once, in tap order.
    EXPECT_EQ(tapped, (std::vector<std::string>{"custom", "edit", "save", "image"}));
}

// A small picture close to the edge, as a bare back chevron is: the finger finds it over the width
// a phone gives an item, and over the bar's height, but no farther; there it wins over the edge of
// a title view (a search bar's margin beside its field).
TEST(NavigationController, BarItemsTakeTouchesOverAFingersWidth)
{
    Stack s;
    auto screens = s.show({"A"});
    int taps = 0;
    Image chevron(10, 10, 1);
    chevron.setPixel(5, 5, kit::test::redPixel);
    auto& item = screens[0]->navigationItem();
    // The two -15 spaces squeeze the picture toward the left edge and pull the title view in; both
    // positions are checked below.
    item.setLeftBarButtonItems({BarButtonItem::fixedSpace(-15),
        BarButtonItem::withImage(std::make_shared<Image>(chevron), [&](BarButtonItem&) { ++taps; }),
        BarButtonItem::fixedSpace(-15)});
    auto titleView = std::make_shared<View>(Rect{0, 0, 1000, 30});
    item.setTitleView(titleView);
    kit::testing::runUntilIdle();
    auto& bar = s.nav->navigationBar();
    ASSERT_EQ(bar.leftItemViews().size(), 1u);
    const Rect shown = bar.leftItemViews().front()->frame();
    ASSERT_EQ(shown, (Rect{1, 20, 10, 44})) << "the picture's own width, at the edge";
    ASSERT_DOUBLE_EQ(titleView->frame().minX(), 19);

    // A tap counts when x is within 22 of the picture's middle at 6, so from -16 to 28, and y is
    // within the item area from 20 to 64. x 29 belongs to the title view, which starts at 19 and
    // so loses 19 to 28 to the item.
    struct Case {
        double x, y;
        bool taps;
    } cases[] = {
        {6, 42, true}, // on the picture
        {14, 42, true}, {18, 42, true}, {22, 42, true}, // beside it
        {27.5, 42, true}, // 44 points wide about the picture's middle: up to x 28
        {29, 42, false}, // the title view's
        {6, 21, true}, // the bar's top edge
        {18, 63, true}, // its bottom edge
        {18, 66, false}, // below the bar
    };
    for (const Case& c : cases) {
        // Each point gets its own trace, so a failing case names its point.
        SCOPED_TRACE(::testing::Message() << "x " << c.x << ", y " << c.y);
        taps = 0;
        kit::testing::tap(*s.window, {c.x, c.y});
        EXPECT_EQ(taps, c.taps ? 1 : 0);
    }
}

// Laying the bar out settles: what it does while placing its views asks for no pass after the next.
TEST(NavigationController, BarLayoutSettles)
{
    Stack s;
    auto screens = s.show({"A", "B"});
    screens[1]->navigationItem().setRightBarButtonItem(BarButtonItem::withTitle("Go"));
    auto& bar = s.nav->navigationBar();
    bar.setTitleTextAttributes({Color{1, 1, 1, 1}, Font::systemFont(18)});
    // The second pass must leave nothing for another one to do.
    bar.layoutIfNeeded(); // new buttons measure their titles once
    bar.layoutIfNeeded();
    EXPECT_FALSE(bar.needsLayout());
    // Every view in the bar, hidden or not, must be settled too.
    for (auto& view : kit::testing::allViews(bar, kit::testing::Visibility::Any))
        EXPECT_FALSE(view->needsLayout());
    // The title attributes set before the passes have been applied.
    EXPECT_EQ(bar.titleLabel().font(), Font::systemFont(18));
}

TEST(NavigationController, ProcessWideAppearanceReachesNewBars)
{
    Stack s;
    // Made before the appearance is set, so it keeps no bar tint.
    auto before = std::make_shared<NavigationBar>();
    auto& look = NavigationBar::appearance();
    look.barTintColor = Color{0.2, 0.2, 0.2, 1};
    look.tintColor = Color{1, 1, 1, 1};
    look.titleTextAttributes = {Color{1, 0, 0, 1}, Font::systemFont(18)};
    auto after = std::make_shared<NavigationBar>();
    EXPECT_EQ(before->barTintColor(), std::nullopt);
    EXPECT_EQ(after->barTintColor(), look.barTintColor);
    EXPECT_EQ(after->tintColor(), (Color{1, 1, 1, 1}));
    EXPECT_EQ(after->titleLabel().textColor(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(after->titleLabel().font(), Font::systemFont(18));
    // NavigationBar::appearance() is one object for the whole process; resetting it keeps later
    // tests on the defaults.
    look = {};
}

// The bar's own colour fills it, the title draws ink in the title colour and the hairline goes when
// an empty shadow image is set.
TEST(NavigationController, BarDrawsColourTitleAndHairline)
{
    Stack s;
    auto screens = s.show({"Title"});
    auto& bar = s.nav->navigationBar();
    bar.setTranslucent(false);
    bar.setBarTintColor(Color{0, 0, 1, 1});
    bar.setTitleTextAttributes({Color{1, 1, 1, 1}, Font{18, false}});
    kit::testing::runUntilIdle();
    Image picture = snapshot(bar);
    // (5, 30) lies in the bar away from the title and items, so it shows the bar tint.
    EXPECT_EQ(kit::test::at(picture, 5, 30), kit::test::bluePixel);
    const Rect title = bar.titleLabel().frame();
    int ink = 0;
    // The title's frame is sampled every half point. Counting near-white samples shows that the
    // white title drew ink, since the blue fill alone gives none.
    for (double x = title.minX(); x < title.maxX(); x += 0.5)
        for (double y = title.minY(); y < title.maxY(); y += 0.5)
            if (kit::test::at(picture, x, y).red > 200 && kit::test::at(picture, x, y).blue > 200 &&
                kit::test::at(picture, x, y).green > 200)
                ++ink;
    EXPECT_GT(ink, 20);
    // The last quarter point of the bar, where the hairline is drawn.
    const double last = NavigationBar::Height - 0.25;
    EXPECT_NE(kit::test::at(picture, 5, last), kit::test::bluePixel); // the hairline
    bar.setShadowImage(std::make_shared<Image>());
    // Setting an empty shadow image removes the hairline, so that row shows the fill.
    EXPECT_EQ(kit::test::at(snapshot(bar), 5, last), kit::test::bluePixel);
}

// A swipe from the left edge pops when it goes past half the width or leaves fast; a short, slow one
// puts the top screen back. The uncovered screen hears it is coming, and going again when called back.
TEST(NavigationController, SwipeFromTheLeftEdgePopsInteractively)
{
    // to is where the finger ends and steps is how many moves it takes to get there, so 100 in 40
    // steps is both short of half and slow. log is the full expected log and depth the stack's
    // size after.
    struct Case {
        const char* name;
        std::initializer_list<const char*> stack;
        double to;
        int steps;
        CallLog log;
        std::size_t depth;
    };
    const Case cases[] = {
        {"far", {"A", "B"}, 300, 10,
            {"A.load", "willShow A", "B.willDisappear", "A.willAppear", "B.didDisappear", "A.didAppear", "didShow A"},
            1},
        {"short and slow", {"A", "B"}, 100, 40,
            {"A.load", "willShow A", "B.willDisappear", "A.willAppear", "A.willDisappear", "B.willAppear",
                "A.didDisappear", "B.didAppear"},
            2},
        {"only the root", {"A"}, 300, 10, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stack s;
        s.show(c.stack);
        // A screen's own back item does not stop the swipe.
        s.nav->topViewController()->navigationItem().setLeftBarButtonItem(BarButtonItem::withTitle("返回"));
        Recorder recorder(s.log);
        s.nav->setDelegate(&recorder);
        // The swipe starts at x 5, inside the left edge.
        kit::testing::swipe(*s.window, {5, 300}, {c.to, 300}, c.steps);
        kit::testing::advance(TransitionDuration);
        EXPECT_EQ(*s.log, c.log);
        EXPECT_EQ(s.nav->viewControllers().size(), c.depth);
        auto* top = s.nav->topViewController();
        EXPECT_EQ(top->view()->frame(), s.window->bounds());
        // Only the top screen's view and the bar remain, so the uncovered or restored screen's
        // view is gone either way.
        EXPECT_EQ(s.nav->view()->subviews().size(), 2u); // the top screen's view and the bar
        EXPECT_EQ(s.barTitle(), top->title());
        s.nav->setDelegate(nullptr);
    }
}

TEST(NavigationController, SwipedScreenFollowsTheFinger)
{
    Stack s;
    auto screens = s.show({"A", "B"});
    kit::Finger finger(*s.window, {5, 300});
    for (double x : {25.0, 65.0, 105.0}) {
        // Time passes between moves, as it does for a real finger.
        RunLoop::main().advance(1.0 / 60);
        finger.moveTo({x, 300});
    }
    // The top view follows the finger's travel from x 5 to 105, so it sits at 100; A's view is in
    // the stack's view at x 0, under it.
    EXPECT_EQ(screens[1]->view()->frame().minX(), 100);
    EXPECT_EQ(screens[0]->view()->superview(), s.nav->view().get());
    EXPECT_EQ(screens[0]->view()->frame().minX(), 0);
    RunLoop::main().advance(1.0 / 60);
    finger.moveTo({-50, 300}); // not past the edge
    // Moving left of the start leaves the top view at 0 rather than past it.
    EXPECT_EQ(screens[1]->view()->frame().minX(), 0);
    finger.up();
    kit::testing::advance(TransitionDuration);
    EXPECT_EQ(s.nav->viewControllers().size(), 2u);
    // With the swipe called back, A's view is taken out again and the stack keeps both screens.
    EXPECT_EQ(screens[0]->view()->superview(), nullptr);
}

// Code that changes the stack while a finger swipes wins; the swipe's calls still pair up.
TEST(NavigationController, StackChangedDuringASwipe)
{
    Stack s;
    auto screens = s.show({"A", "B", "C"});
    kit::Finger finger(*s.window, {5, 300});
    RunLoop::main().advance(1.0 / 60);
    finger.moveTo({105, 300});
    // The stack is popped to the root while the swipe toward B is still under way.
    s.nav->popToRootViewController(false);
    RunLoop::main().advance(1.0 / 60);
    finger.moveTo({300, 300});
    finger.up();
    kit::testing::advance(TransitionDuration);
    // The swipe's move to B starts, then is reversed and completed back to C. After that the pop
    // to the root runs from C to A, and the later finger moves add nothing.
    EXPECT_EQ(*s.log,
        (CallLog{"B.load", "C.willDisappear", "B.willAppear", "B.willDisappear", "C.willAppear", "B.didDisappear",
            "C.didAppear", "A.load", "C.willDisappear", "A.willAppear", "C.didDisappear", "A.didAppear"}));
    EXPECT_EQ(s.nav->viewControllers(), NavigationController::Stack{screens[0]});
    EXPECT_EQ(s.nav->view()->subviews().size(), 2u);
    EXPECT_EQ(screens[0]->view()->frame().minX(), 0);
}

// A view still shown after its stack went takes touches without reaching the stack.
TEST(NavigationController, ViewOutlivingItsStackIsSafe)
{
    RunLoop::main().useManualClock(1'000'000);
    auto window = std::make_shared<Window>();
    window->makeKeyAndVisible();
    std::shared_ptr<View> kept;
    {
        // The controller and its screens live only in this block; its view is kept and added to
        // the window before the block ends.
        auto nav = NavigationController::initWithRootViewController(std::make_shared<ViewController>());
        nav->pushViewController(std::make_shared<ViewController>(), false);
        kept = nav->view();
        window->addSubview(kept);
        kit::testing::runUntilIdle();
    }
    // The swipe and the tap reach views whose controller no longer exists.
    kit::testing::swipe(*window, {5, 300}, {300, 300});
    kit::testing::tap(*window, {30, 42});
    // The kept view has no gesture recognizers left on it.
    EXPECT_EQ(kept->gestureRecognizers().size(), 0u);
}
