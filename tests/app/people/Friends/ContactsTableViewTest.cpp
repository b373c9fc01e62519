/*
 * Checks the contacts list's letter strip: its size and place from the owner's titles and the
 * table's insets, the labels it shows, and how taps and drags on it scroll the table to a section.
 * LetterOwner gives one 600-point row per section, so each section starts at its own offset. The
 * fixture uses a manual clock and puts a 320 by 500 list in a key window. own sets the owner's
 * titles and section count, makes it the delegate and reloads. onStrip turns a y within the strip
 * into a window point at the strip's horizontal centre.
 */
#include "app/people/Friends/ContactsTableView.h"

#include "kit/testing/Loop.h"
#include "kit/ui/Finger.h"
#include "kit/ui/Window.h"
#include "kit/ui/controls/Label.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace contactstable {

// An owner with one row per section and as many titles as it is told.
class LetterOwner : public ContactsTableViewDelegate {
public:
    std::vector<std::string> titles;
    int sections = 0;

    int numberOfSections(kit::TableView&) override { return sections; }
    int numberOfRowsInSection(kit::TableView&, int) override { return 1; }
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override
    {
        return std::make_shared<kit::TableViewCell>();
    }
    // Rows taller than the 500-point list make the content long enough to scroll to a section's
    // start.
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override { return 600; }
    std::vector<std::string> sectionIndexTitlesForABELTableView(ContactsTableView&) override { return titles; }
};

std::vector<std::string> alphabet()
{
    std::vector<std::string> letters;
    for (char c = 'A'; c <= 'Z'; ++c)
        letters.emplace_back(1, c);
    letters.push_back("#");
    return letters;
}

class ContactsTableViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kit::RunLoop::main().useManualClock(1'700'000'000);
        window->makeKeyAndVisible();
        window->addSubview(list);
    }

    void own(std::vector<std::string> titles)
    {
        owner->titles = std::move(titles);
        // One section per title, unless a test changes sections afterwards.
        owner->sections = static_cast<int>(owner->titles.size());
        list->setDelegate(owner);
        list->tableView()->reloadData();
        kit::testing::runUntilIdle();
    }

    std::vector<std::string> shownLetters() const
    {
        std::vector<std::string> letters;
        // Only Label subviews count as shown letters.
        for (auto& view : list->tableViewIndex()->subviews())
            if (auto label = std::dynamic_pointer_cast<kit::Label>(view))
                letters.push_back(label->text());
        return letters;
    }

    // A point of the strip, in the window's coordinates.
    kit::Point onStrip(double y) const
    {
        auto frame = list->tableViewIndex()->frame();
        return {frame.midX(), frame.minY() + y};
    }

    std::shared_ptr<kit::Window> window = std::make_shared<kit::Window>();
    std::shared_ptr<ContactsTableView> list = ContactsTableView::initWithFrame({0, 0, 320, 500});
    std::shared_ptr<LetterOwner> owner = std::make_shared<LetterOwner>();
};

TEST_F(ContactsTableViewTest, AnOwnerWithoutTitlesLeavesTheStripEmptyAndFlat)
{
    own({});
    // With no titles the strip has zero height and no labels, and the owner still becomes the
    // table's data source.
    EXPECT_EQ(list->tableViewIndex()->frame().height(), 0);
    EXPECT_TRUE(shownLetters().empty());
    EXPECT_EQ(list->tableView()->dataSource(), owner);
}

TEST_F(ContactsTableViewTest, TheStripIsCentredWhenOwnedAndBetweenTheInsetsAfterAReload)
{
    own(alphabet());
    auto frame = list->tableViewIndex()->frame();
    // 27 titles at 16 points each give 432 points, centred in 500 points at minY 34.
    EXPECT_EQ(frame.height(), 432);
    EXPECT_EQ(frame.minY(), (500 - 432) / 2.0);
    EXPECT_EQ(frame.minX(), 320 - ContactsTableView::kStripWidth);
    EXPECT_EQ(shownLetters(), alphabet());

    // With insets of 20 at the top and 40 at the bottom, a reload places two letters in 32 points
    // at minY 20 + (500 - 32 - 60) / 2 + 20 = 244.
    list->tableView()->setContentInset({20, 0, 40, 0});
    owner->titles = {"A", "B"};
    list->reloadData();
    frame = list->tableViewIndex()->frame();
    EXPECT_EQ(frame.height(), 32);
    EXPECT_EQ(frame.minY(), 20 + (500 - 32 - 20 - 40) / 2.0 + 20);
    EXPECT_EQ(shownLetters(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(ContactsTableViewTest, TouchesSelectTheLetterUnderTheFinger)
{
    own(alphabet());
    // At 16 points per letter, y 15.9 selects letter 0, y 16 letter 1, y 40 letter 2, and y 431
    // the last letter, index 26. A tap must leave the section's first row at the top of the
    // content offset.
    struct Case {
        double y;
        int section; // -1: nothing scrolls
    } cases[] = {
        {40, 2},
        {15.9, 0},
        {16, 1},
        {431, 26},
    };
    for (auto& c : cases) {
        // Resetting the offset before each tap shows the effect of that tap alone.
        list->tableView()->setContentOffset({0, 0});
        kit::tap(*window, onStrip(c.y));
        EXPECT_EQ(list->tableView()->contentOffset().y, list->tableView()->rectForRowAtIndexPath({c.section, 0}).minY())
            << "at " << c.y;
    }
}

TEST_F(ContactsTableViewTest, ADragFollowsTheFingerAndAFewPointsAboveStillMeansTheFirst)
{
    own(alphabet());
    kit::Finger finger(*window, onStrip(100)); // row 6
    kit::testing::runUntilIdle();
    const double sixth = list->tableView()->contentOffset().y;
    EXPECT_GT(sixth, 0);
    // A finger 5 points above the strip still selects the first letter, so the offset returns to
    // 0.
    finger.moveTo(onStrip(-5));
    kit::testing::runUntilIdle();
    EXPECT_EQ(list->tableView()->contentOffset().y, 0);
    finger.moveTo(onStrip(100));
    kit::testing::runUntilIdle();
    EXPECT_EQ(list->tableView()->contentOffset().y, sixth);
    finger.moveTo(onStrip(-17)); // farther up selects nothing: the table stays
    kit::testing::runUntilIdle();
    EXPECT_EQ(list->tableView()->contentOffset().y, sixth);
    finger.up();
}

TEST_F(ContactsTableViewTest, ALetterBeyondTheSectionsScrollsNothing)
{
    // There are three titles but only two sections. Tapping the third letter at y 40 must leave
    // the offset at 50.
    own({"A", "B", "C"});
    owner->sections = 2;
    list->reloadData();
    kit::testing::runUntilIdle();
    list->tableView()->setContentOffset({0, 50});
    kit::tap(*window, onStrip(40)); // "C", a third section the table does not have
    EXPECT_EQ(list->tableView()->contentOffset().y, 50);
}

} // namespace contactstable
