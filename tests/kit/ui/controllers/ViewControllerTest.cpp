/*
 * Checks how a ViewController loads its view and reports appearance when it is a window's root,
 * when it presents or dismisses other screens, and when it is a child of another controller. Every
 * LoggingController made by Screens writes to one shared CallLog, so each test compares a single
 * ordered list of "name.event" entries against the exact sequence expected. Animated transitions
 * run on the main RunLoop's manual clock, and they finish only when the test moves the clock on by
 * TransitionDuration. Other tests check the presented chain, what findViewByText can reach in the
 * window, and the class name recorded on first use.
 */
#include "tests/kit/ui/ControllerLog.h"

#include "kit/foundation/RunLoop.h"
#include "kit/testing/Find.h"
#include "kit/testing/Loop.h"
#include "kit/ui/controls/Label.h"
#include "kit/ui/Window.h"

#include <gtest/gtest.h>

using namespace kit;
using kit::test::CallLog;
using kit::test::LoggingController;

namespace {

// Holds one log and one window for a test, and makes controllers that all write to that same log.
struct Screens {
    // Shared by every controller from make, so the callbacks of several screens interleave in one
    // list in the order they happen.
    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    std::shared_ptr<Window> window = std::make_shared<Window>();
    // Each controller tags its entries with the given name, as in "A.load", which lets one log
    // tell the screens apart.
    std::shared_ptr<LoggingController> make(const std::string& name)
    {
        return std::make_shared<LoggingController>(name, log);
    }
    // The root shown in the window, with the log cleared afterwards.
    std::shared_ptr<LoggingController> showRoot(const std::string& name)
    {
        auto root = make(name);
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        // Clearing after the window shows drops the root's load and appear entries, so a test's
        // first expectation starts from an empty log.
        log->clear();
        return root;
    }
};

// A plain controller whose view gets one Label with the given text when it loads, so a text search
// shows which screen's view is in the window.
class Labelled : public ViewController {
public:
    explicit Labelled(std::string text) : text_(std::move(text)) {}
    void viewDidLoad() override
    {
        auto label = std::make_shared<Label>(Rect{10, 100, 200, 30});
        label->setText(text_);
        view()->addSubview(label);
    }

private:
    std::string text_;
};

} // namespace

TEST(ViewController, ViewIsMadeOnceOnFirstUse)
{
    Screens s;
    auto screen = s.make("A");
    // The view is built lazily: it is not loaded before the first call to view(), the second call
    // returns the same pointer, and the log holds a single load.
    EXPECT_FALSE(screen->isViewLoaded());
    auto first = screen->view();
    EXPECT_EQ(screen->view(), first);
    EXPECT_EQ(*s.log, CallLog{"A.load"});
}

TEST(ViewController, RootOfAWindowFillsItAndAppearsWhenTheWindowShows)
{
    Screens s;
    auto root = s.make("A");
    s.window->setRootViewController(root);
    // Setting the root loads its view at once and sizes it to the window's bounds, but the appear
    // callbacks wait for makeKeyAndVisible.
    EXPECT_EQ(root->view()->superview(), s.window.get());
    EXPECT_EQ(root->view()->frame(), s.window->bounds());
    EXPECT_EQ(*s.log, CallLog{"A.load"});
    s.window->makeKeyAndVisible();
    // Hiding the window sends the disappear pair to its root, which completes the five entries
    // checked below.
    s.window->setHidden(true);
    EXPECT_EQ(*s.log, (CallLog{"A.load", "A.willAppear", "A.didAppear", "A.willDisappear", "A.didDisappear"}));

    s.window->setHidden(false);
    // Whatever showing the window again logs is cleared here, so only the swap of roots is
    // compared.
    s.log->clear();
    auto next = s.make("B");
    // Replacing the root of a visible window makes the old root disappear and leave the window
    // before the new one loads and appears.
    s.window->setRootViewController(next);
    EXPECT_EQ(root->view()->superview(), nullptr);
    EXPECT_EQ(*s.log, (CallLog{"A.willDisappear", "A.didDisappear", "B.load", "B.willAppear", "B.didAppear"}));
}

// The outgoing screen starts to go, the incoming starts to come; with animation both finish only
// when the transition's time has passed on the clock.
TEST(ViewController, AppearanceOrderOfPresentAndDismiss)
{
    struct Case {
        const char* name;
        bool animated;
    };
    // The same checks run without and with animation; SCOPED_TRACE tags each failure with the
    // case's name.
    for (Case c : {Case{"plain", false}, Case{"animated", true}}) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh manual clock, so an animated transition ends only when advance
        // moves the time on.
        RunLoop::main().useManualClock(1000);
        Screens s;
        auto root = s.showRoot("A");
        auto modal = s.make("B");
        bool presented = false;
        root->presentViewController(modal, c.animated, [&] { presented = true; });
        // The will callbacks come first, and the presented screen loads before the covered one
        // starts to go; a plain presentation logs the did pair at once as well.
        CallLog begun{"B.load", "A.willDisappear", "B.willAppear"};
        if (c.animated) {
            EXPECT_EQ(*s.log, begun);
            EXPECT_FALSE(presented);
            kit::testing::advance(TransitionDuration);
        }
        EXPECT_TRUE(presented);
        // The did callbacks follow both will callbacks, the outgoing screen first, so the full log
        // is these five entries.
        begun.insert(begun.end(), {"A.didDisappear", "B.didAppear"});
        EXPECT_EQ(*s.log, begun);
        EXPECT_EQ(modal->view()->frame(), s.window->bounds());
        EXPECT_EQ(root->view()->superview(), nullptr); // covered: out of the window

        s.log->clear();
        bool dismissed = false;
        modal->dismissViewController(c.animated, [&] { dismissed = true; });
        if (c.animated) {
            // Dismissal mirrors presentation: the modal starts to go, the root starts to come
            // back, and the did pair follows after the transition.
            EXPECT_EQ(*s.log, (CallLog{"B.willDisappear", "A.willAppear"}));
            kit::testing::advance(TransitionDuration);
        }
        EXPECT_TRUE(dismissed);
        EXPECT_EQ(*s.log, (CallLog{"B.willDisappear", "A.willAppear", "B.didDisappear", "A.didAppear"}));
        EXPECT_EQ(root->view()->superview(), s.window.get());
        EXPECT_EQ(modal->view()->superview(), nullptr);
        EXPECT_EQ(root->presentedViewController(), nullptr);
        EXPECT_EQ(modal->presentingViewController(), nullptr);
    }
}

TEST(ViewController, PresentedChainAndDismissFromTheMiddle)
{
    Screens s;
    auto a = s.showRoot("A");
    auto b = s.make("B");
    auto c = s.make("C");
    a->presentViewController(b, false);
    b->presentViewController(c, false);
    EXPECT_EQ(a->presentedViewController(), b);
    EXPECT_EQ(b->presentedViewController(), c);
    EXPECT_EQ(c->presentingViewController(), b);
    EXPECT_EQ(b->presentingViewController(), a);
    // One presentation at a time from a screen.
    a->presentViewController(s.make("D"), false);
    EXPECT_EQ(a->presentedViewController(), b);

    s.log->clear();
    // Dismissing on a presenter takes away everything above it; only the top screen was showing.
    b->dismissViewController(false);
    EXPECT_EQ(*s.log, (CallLog{"C.willDisappear", "B.willAppear", "C.didDisappear", "B.didAppear"}));
    EXPECT_EQ(b->presentedViewController(), nullptr);
    EXPECT_EQ(a->presentedViewController(), b);

    b->presentViewController(c, false);
    s.log->clear();
    // Dismissing on A removes both B and C; only C, which was on top, logs a disappearance, and
    // A's view is left as the window's only subview.
    a->dismissViewController(false);
    EXPECT_EQ(*s.log, (CallLog{"C.willDisappear", "A.willAppear", "C.didDisappear", "A.didAppear"}));
    EXPECT_EQ(a->presentedViewController(), nullptr);
    EXPECT_EQ(c->presentingViewController(), nullptr);
    EXPECT_EQ(s.window->subviews(), (std::vector<std::shared_ptr<View>>{a->view()}));
}

TEST(ViewController, OnlyTheTopPresentedScreenIsFound)
{
    Screens s;
    auto root = std::make_shared<Labelled>("below");
    s.window->setRootViewController(root);
    s.window->makeKeyAndVisible();
    // Presenting takes the root's view out of the window, so a search of the window finds "above"
    // and not "below".
    root->presentViewController(std::make_shared<Labelled>("above"), false);
    EXPECT_NE(kit::testing::findViewByText(*s.window, "above"), nullptr);
    EXPECT_EQ(kit::testing::findViewByText(*s.window, "below"), nullptr);
}

TEST(ViewController, ChildrenAppearWithTheirParentAndPresentFromIt)
{
    Screens s;
    auto parent = s.make("P");
    auto child = s.make("C");
    parent->addChildViewController(child);
    EXPECT_EQ(child->parentViewController(), parent.get());
    // The child's view goes into the parent's before the parent becomes root, so appearance
    // reaches it; at each stage the parent's callback comes before the child's.
    parent->view()->addSubview(child->view());
    s.window->setRootViewController(parent);
    s.window->makeKeyAndVisible();
    EXPECT_EQ(*s.log, (CallLog{"P.load", "C.load", "P.willAppear", "C.willAppear", "P.didAppear", "C.didAppear"}));

    // A child presents on behalf of its root ancestor, and the modal dismisses back to it.
    auto modal = s.make("M");
    // Presentation from a child is recorded on its root ancestor, so the parent, not the child, is
    // the presenter.
    child->presentViewController(modal, false);
    EXPECT_EQ(parent->presentedViewController(), modal);
    EXPECT_EQ(modal->presentingViewController(), parent);
    child->dismissViewController(false);
    EXPECT_EQ(parent->presentedViewController(), nullptr);

    // Removing the child clears its parent link and empties the parent's list of children.
    child->removeFromParentViewController();
    EXPECT_EQ(child->parentViewController(), nullptr);
    EXPECT_TRUE(parent->childViewControllers().empty());
}

namespace {
class FarmScreen : public ViewController {};
} // namespace

TEST(ViewController, ClassNameIsTheMostDerivedTypeOnceUsed)
{
    auto screen = std::make_shared<FarmScreen>();
    EXPECT_EQ(screen->className(), "FarmScreen");
    // The first use of view() stores the name; the qualified call below skips virtual dispatch,
    // much like a call made while the base destructor runs, and must still return the stored name.
    screen->view();
    // Inside a base destructor the dynamic type is the base; the name noted on first use stays.
    EXPECT_EQ(static_cast<ViewController&>(*screen).ViewController::className(), "FarmScreen");
}
