/*
 * Tests DDTextInputViewController through Talk, a subclass with twenty rows. The table sits above
 * an input bar at the bottom, and both move up by the keyboard's height when the bar is focused.
 * The last row keeps touching the bar as the bar grows with its text. A tap on the table hides the
 * keyboard while rows still get selection and button taps. Send hands the text to
 * didPressSendWithText, whose result decides whether the bar empties, and removing the bar
 * releases it and gives the table the whole view.
 */
#include "app/Library/Base/DDTextInputViewController.h"

#include "kit/ui/controls/Button.h"
#include "kit/ui/controls/InputBar.h"
#include "kit/ui/controls/TextView.h"
#include "tests/support/ScreenFixture.h"

#include <string>
#include <vector>

namespace {

// Twenty rows, each with a button that counts its taps; keeps the text it is sent.
class Talk : public DDTextInputViewController {
public:
    // Each cell holds a button that counts its taps in rowTaps, kept apart from selected so the
    // tap test can tell a row selection from a button tap.
    void viewDidLoad() override
    {
        DDTextInputViewController::viewDidLoad();
        tableView()->registerClass(
            [this] {
                auto cell = std::make_shared<kit::TableViewCell>();
                auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
                button->setFrame({0, 0, 200, 44});
                button->setTitle("row", kit::ControlState::Normal);
                button->addTarget([this](kit::Control&) { ++rowTaps; }, kit::ControlEvents::TouchUpInside);
                cell->contentView()->addSubview(button);
                return cell;
            },
            "Cell");
    }
    int numberOfRowsInSection(kit::TableView&, int) override { return 20; }
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(
        kit::TableView& table, const kit::IndexPath& path) override
    {
        return table.dequeueReusableCellWithIdentifier("Cell", path);
    }
    void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override { ++selected; }
    // Records every text sent and returns takes; the bar is expected to empty only when this
    // returns true.
    bool didPressSendWithText(const std::string& text) override
    {
        sent.push_back(text);
        return takes;
    }

    int rowTaps = 0;
    int selected = 0;
    bool takes = true;
    std::vector<std::string> sent;
};

class TextInputScreenTest : public ScreenFixture {
protected:
    // Shows the screen before each test so the layout is done when checks start.
    void SetUp() override
    {
        ScreenFixture::SetUp();
        show(screen);
    }
    // The keyboard animates in, so the clock is advanced by its duration to let frames reach their
    // final places.
    void focusBar()
    {
        screen->inputBar()->textView().becomeFirstResponder();
        kit::testing::advance(kit::Keyboard::animationDuration);
    }

    std::shared_ptr<Talk> screen = std::make_shared<Talk>();
};

} // namespace

TEST_F(TextInputScreenTest, TableStandsOnTheBarAndBothGiveWayToTheKeyboard)
{
    auto table = screen->tableView();
    auto bar = screen->inputBar();
    ASSERT_TRUE(bar);
    const kit::Rect bounds = screen->view()->bounds();
    EXPECT_EQ(table->dataSource().get(), static_cast<kit::TableViewDataSource*>(screen.get()));
    EXPECT_EQ(table->delegate().get(), static_cast<kit::TableViewDelegate*>(screen.get()));
    EXPECT_EQ(table->style(), kit::TableViewStyle::Plain);
    EXPECT_DOUBLE_EQ(table->frame().minY(), 0);
    EXPECT_DOUBLE_EQ(table->frame().maxY(), bar->frame().minY());
    EXPECT_DOUBLE_EQ(bar->frame().maxY(), bounds.height());
    EXPECT_EQ(bar->frame().width(), bounds.width());
    const double tableHeight = table->frame().height();

    focusBar();
    EXPECT_DOUBLE_EQ(bar->frame().maxY(), bounds.height() - kit::Keyboard::height);
    // The table loses exactly the keyboard's height, as its bottom stays on the rising bar.
    EXPECT_DOUBLE_EQ(table->frame().height(), tableHeight - kit::Keyboard::height);
}

// Scrolled to its last row, the table keeps that row on the bar as the bar grows with the text
// and rises with the keyboard.
TEST_F(TextInputScreenTest, TheLastRowStaysOnTheBarAsTheBarGrowsAndRises)
{
    auto table = screen->tableView();
    auto bar = screen->inputBar();
    table->setContentOffset(table->maximumContentOffset());
    // Lays out the window first so pending frame changes apply, then gives the bottom of row 19,
    // the last of twenty, in window coordinates.
    const auto lastRowBottom = [&] {
        window->layoutIfNeeded();
        return table->convertRect(table->rectForRowAtIndexPath({0, 19}), nullptr).maxY();
    };
    ASSERT_DOUBLE_EQ(lastRowBottom(), bar->frame().minY());
    const double barHeight = bar->frame().height();

    focusBar();
    bar->setText("第一行\n第二行\n第三行");
    kit::testing::runUntilIdle();
    ASSERT_GT(bar->frame().height(), barHeight) << "the bar grew";
    // The bar is converted to window coordinates as well, because its frame is relative to its
    // superview.
    EXPECT_DOUBLE_EQ(lastRowBottom(), bar->convertRect(bar->bounds(), nullptr).minY());
}

TEST_F(TextInputScreenTest, TapOnTheTableHidesTheKeyboardAndTheRowsStillGetTheirTouches)
{
    focusBar();
    ASSERT_TRUE(kit::Keyboard::shared().isVisible());
    // The tap lands 20 points in from the right edge of the last visible row, checking selection
    // by the table; the row's button is tapped on its own afterwards.
    const kit::Rect row =
        screen->tableView()->rectForRowAtIndexPath(screen->tableView()->indexPathsForVisibleRows().back());
    kit::testing::tap(*window, screen->tableView()->convertPoint({row.maxX() - 20, row.midY()}, nullptr));
    kit::testing::advance(kit::Keyboard::animationDuration);
    EXPECT_FALSE(kit::Keyboard::shared().isVisible());
    EXPECT_DOUBLE_EQ(screen->inputBar()->frame().maxY(), screen->view()->bounds().height());
    EXPECT_EQ(screen->selected, 1) << "the row is selected as well";

    auto button = findOnScreen("row");
    ASSERT_TRUE(button);
    kit::testing::tap(*button);
    EXPECT_EQ(screen->rowTaps, 1);
}

TEST_F(TextInputScreenTest, SendPressReachesTheScreenWhichDecidesWhetherTheTextGoes)
{
    // The false pass runs first, so the text can be seen staying in the bar before the true pass
    // clears it.
    for (bool takes : {false, true}) {
        SCOPED_TRACE(takes);
        screen->takes = takes;
        screen->sent.clear();
        // The trailing space is expected back unchanged, so the text is handed over exactly as
        // typed.
        screen->inputBar()->setText("你好 ");
        kit::testing::runUntilIdle();
        kit::testing::tap(screen->inputBar()->sendButton());
        EXPECT_EQ(screen->sent, std::vector<std::string>{"你好 "});
        EXPECT_EQ(screen->inputBar()->text(), takes ? "" : "你好 ");
    }
}

TEST_F(TextInputScreenTest, RemovedBarLeavesTheTableTheWholeView)
{
    // A weak pointer lets the test watch the bar without keeping it alive.
    std::weak_ptr<kit::InputBar> bar = screen->inputBar();
    screen->removeInputBar();
    kit::testing::runUntilIdle();
    EXPECT_FALSE(screen->inputBar());
    EXPECT_TRUE(bar.expired()) << "nothing keeps the bar once it is out";
    EXPECT_EQ(screen->tableView()->frame(), screen->view()->bounds());
}
