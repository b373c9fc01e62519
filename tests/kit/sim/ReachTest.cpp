#include "kit/sim/ScriptPlayer.h"

#include "kit/foundation/RunLoop.h"
#include "kit/graphics/AttributedString.h"
#include "kit/ui/controllers/BarButtonItem.h"
#include "kit/ui/controllers/NavigationController.h"
#include "kit/ui/controllers/TabBarController.h"
#include "kit/ui/controls/AlertView.h"
#include "kit/ui/controls/Button.h"
#include "kit/ui/controls/Label.h"
#include "kit/ui/controls/TextField.h"
#include "kit/ui/gestures/TapGestureRecognizer.h"
#include "kit/ui/lists/PullToRefreshView.h"
#include "kit/ui/lists/ScrollView.h"
#include "kit/ui/lists/TableView.h"
#include "kit/ui/lists/TableViewCell.h"
#include "kit/ui/Window.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace kit::sim {
namespace {

// Forty rows, "第0行" to "第39行"; the later ones lie below the screen until scrolled to.
struct Rows : TableViewDataSource, TableViewDelegate {
    std::vector<int> selected;
    int numberOfSections(TableView&) override { return 1; }
    int numberOfRowsInSection(TableView&, int) override { return 40; }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, const IndexPath& path) override
    {
        auto cell = table.dequeueReusableCellWithIdentifier("Cell", path);
        cell->textLabel()->setText("第" + std::to_string(path.row) + "行");
        return cell;
    }
    void didSelectRowAtIndexPath(TableView&, const IndexPath& path) override { selected.push_back(path.row); }
};

// One screen holding each kind of text a person may tap: in a tab bar controller's first tab, a
// navigation controller whose screen has a title and a bar item, and on it a label and an attributed
// label (each in a view that counts taps), a button, an empty field with a placeholder and a table.
struct EveryKindOfText {
    std::shared_ptr<Window> window = std::make_shared<Window>();
    std::shared_ptr<TabBarController> tabs = std::make_shared<TabBarController>();
    std::shared_ptr<NavigationController> nav;
    std::shared_ptr<TextField> field = std::make_shared<TextField>(Rect{10, 180, 300, 30});
    std::shared_ptr<TableView> table = std::make_shared<TableView>(Rect{0, 220, 320, 300});
    std::shared_ptr<Rows> rows = std::make_shared<Rows>();
    int labelTaps = 0, attributedTaps = 0, buttonTaps = 0, itemTaps = 0, titleTaps = 0;

    EveryKindOfText()
    {
        auto home = std::make_shared<ViewController>();
        home->setTitle("问答");
        home->navigationItem().setRightBarButtonItem(
            BarButtonItem::withTitle("提问", [this](BarButtonItem&) { ++itemTaps; }));
        nav = NavigationController::initWithRootViewController(home);
        nav->tabBarItem().setTitle("首页");
        auto mine = std::make_shared<ViewController>();
        mine->tabBarItem().setTitle("我的");
        tabs->setViewControllers({nav, mine});
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
        RunLoop::main().runUntilIdle();

        View& view = *home->view();
        auto plain = std::make_shared<Label>(Rect{10, 0, 100, 30});
        plain->setText("玉米");
        view.addSubview(counting(plain, {0, 70, 320, 30}, labelTaps));
        auto attributed = std::make_shared<Label>(Rect{10, 0, 100, 30});
        attributed->setAttributedText(AttributedString("叶子发黄", {.foregroundColor = Color{1, 0, 0, 1}}));
        view.addSubview(counting(attributed, {0, 105, 320, 30}, attributedTaps));
        auto button = std::make_shared<Button>(ButtonType::System, Rect{10, 140, 100, 30});
        button->setTitle("关注", ControlState::Normal);
        button->addTarget([this](Control&) { ++buttonTaps; }, ControlEvents::TouchUpInside);
        view.addSubview(button);
        field->setPlaceholder("请输入手机号码");
        view.addSubview(field);
        table->registerClass([] { return std::make_shared<TableViewCell>(); }, "Cell");
        table->setDataSource(rows);
        table->setDelegate(rows);
        view.addSubview(table);
        nav->navigationBar().addGestureRecognizer(
            std::make_shared<TapGestureRecognizer>([this](GestureRecognizer&) { ++titleTaps; }));
        table->reloadData();
        RunLoop::main().runUntilIdle();
    }

    // The view inside a strip that counts the taps on it.
    static std::shared_ptr<View> counting(std::shared_ptr<View> view, Rect strip, int& taps)
    {
        auto holder = std::make_shared<View>(strip);
        holder->addSubview(std::move(view));
        holder->addGestureRecognizer(std::make_shared<TapGestureRecognizer>([&taps](GestureRecognizer&) { ++taps; }));
        return holder;
    }
};

struct Reach : ::testing::Test {
    Reach() { RunLoop::main().useManualClock(1'000'000); }
};

TEST_F(Reach, TapFindsEachKindOfTextAPersonSees)
{
    struct Case {
        const char* text;
        std::function<bool(EveryKindOfText&)> tapped;
    };
    const Case cases[] = {
        {"玉米", [](EveryKindOfText& s) { return s.labelTaps == 1; }},
        {"叶子发黄", [](EveryKindOfText& s) { return s.attributedTaps == 1; }},
        {"关注", [](EveryKindOfText& s) { return s.buttonTaps == 1; }},
        {"请输入手机号码", [](EveryKindOfText& s) { return s.field->isFirstResponder(); }},
        {"问答", [](EveryKindOfText& s) { return s.titleTaps == 1; }},
        {"提问", [](EveryKindOfText& s) { return s.itemTaps == 1; }},
        {"我的", [](EveryKindOfText& s) { return s.tabs->selectedIndex() == 1; }},
        {"第2行", [](EveryKindOfText& s) { return s.rows->selected == std::vector<int>{2}; }},
        // Below the screen: the table scrolls until the row shows, then it is tapped.
        {"第37行",
            [](EveryKindOfText& s) {
                return s.rows->selected == std::vector<int>{37} && s.table->contentOffset().y > 0;
            }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EveryKindOfText screen;
        EXPECT_EQ(play(parseScript(std::string("tap ") + c.text)), "");
        EXPECT_TRUE(c.tapped(screen));
    }
}

TEST_F(Reach, AFieldIsFoundByItsTextOnceItHasOne)
{
    EveryKindOfText screen;
    ASSERT_EQ(play(parseScript("tap 请输入手机号码\ntype 138\ntap 玉米\ntap 138")), "");
    EXPECT_EQ(screen.field->text(), "138");
    EXPECT_TRUE(screen.field->isFirstResponder());
    EXPECT_EQ(play(parseScript("tap 请输入手机号码")), "line 1 (tap 请输入手机号码): no shown text \"请输入手机号码\"");
}

TEST_F(Reach, AnAlertInFrontTakesTheTap)
{
    EveryKindOfText screen;
    int chosen = -1;
    auto alert =
        AlertView::alert("提示", "确定删除?", "取消", {"关注"}, [&](int index, const std::string&) { chosen = index; });
    alert->show();
    RunLoop::main().runUntilIdle();
    ASSERT_EQ(play(parseScript("tap 关注")), ""); // the alert's, not the screen's behind it
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(screen.buttonTaps, 0);
}

TEST_F(Reach, WhatCannotBeSeenIsNotTapped)
{
    EveryKindOfText screen;
    screen.table->setHidden(true);
    EXPECT_EQ(play(parseScript("tap 第2行")), "line 1 (tap 第2行): no shown text \"第2行\"");
    screen.table->setHidden(false);
    screen.table->setAlpha(0);
    EXPECT_EQ(play(parseScript("tap 第37行")), "line 1 (tap 第37行): no shown text \"第37行\"");
    screen.table->setAlpha(1);
    EXPECT_EQ(play(parseScript("tap 第40行")), "line 1 (tap 第40行): no shown text \"第40行\"");
    EXPECT_EQ(screen.table->contentOffset().y, 0); // put back after looking through it
    EXPECT_TRUE(screen.rows->selected.empty());
}

// Looking through a list for a text that is not there, while the list changes under it (a refresh
// ends, rows go), leaves the list where it was as far as it still reaches: not beyond its ends.
TEST_F(Reach, ALookThroughAChangingListLeavesItWithinItsEnds)
{
    struct Case {
        const char* name;
        double startY;
        std::function<void(ScrollView&, PullToRefreshView&)> meanwhile;
        double endY;
    };
    const Case cases[] = {
        {"the refresh ends", -60, [](ScrollView&, PullToRefreshView& header) { header.endRefreshing(); }, 0},
        {"the content shrinks", 1700,
            [](ScrollView& scroll, PullToRefreshView&) {
                scroll.setContentSize({320, 500});
            },
            200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto window = std::make_shared<Window>();
        window->makeKeyAndVisible();
        auto scroll = std::make_shared<ScrollView>(Rect{0, 0, 320, 300});
        scroll->setContentSize({320, 2000});
        window->addSubview(scroll);
        auto header = std::make_shared<PullToRefreshView>(60, nullptr);
        scroll->addSubview(header);
        header->beginRefreshing();
        scroll->setContentOffset({0, c.startY});
        RunLoop::main().runUntilIdle();
        // Once the look has begun to move the list, on the next turn of the loop, as an answer
        // coming back would.
        Cancellable change;
        bool asked = false;
        auto moved = scroll->observeContentOffset([&](const Point& offset) {
            if (offset.y != c.startY && !std::exchange(asked, true))
                change = dispatchAsyncMain([&] { c.meanwhile(*scroll, *header); });
        });

        EXPECT_NE(play(parseScript("waitfor 不在这里 0.1")), "");
        EXPECT_EQ(scroll->contentOffset().y, c.endY);
        EXPECT_LE(header->convertRect(header->bounds(), window.get()).maxY(), 0) << "the header out of sight";
    }
}

} // namespace
} // namespace kit::sim
