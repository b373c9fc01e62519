/*
 * Tests CollectionView with a flow layout: where items and headers go, which cells are kept alive
 * while scrolling, selection by tapping, the cell's selected background, and item insert, delete
 * and reload. Items serves as both data source and delegate. It names items by text, can override
 * their sizes and logs selections and deselections. TextCell shows that text in a label. The
 * fixture rebuilds the grid through setUpList around one shared layout, counts the cells made, and
 * reads back the text shown for an index path.
 */
#include "kit/ui/lists/CollectionView.h"

#include "kit/testing/Finger.h"
#include "kit/testing/Loop.h"
#include "kit/ui/controls/Label.h"

#include "tests/kit/ui/TestSupport.h"
#include "tests/kit/ui/lists/ListFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace kit;
using namespace kit::test;
namespace kt = kit::testing;

namespace {

struct TextCell : CollectionViewCell {
    std::shared_ptr<Label> label = std::make_shared<Label>();
    TextCell() { contentView()->addSubview(label); }
};

// Items named by their texts per section; sizes from `size` when set; what happens is written down.
struct Items : CollectionViewDataSource, CollectionViewDelegate {
    std::vector<std::vector<std::string>> sections;
    std::function<Size(const IndexPath&)> size;
    std::vector<IndexPath> selected, deselected;

    int numberOfSections(CollectionView&) override { return int(sections.size()); }
    // Indexes sections directly, so the view must only ask for sections that exist.
    int numberOfItemsInSection(CollectionView&, int s) override { return int(sections[std::size_t(s)].size()); }
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView& view, const IndexPath& path) override
    {
        // Cast to TextCell, the cell type the fixture hands to setUpList.
        auto cell = std::static_pointer_cast<TextCell>(view.dequeueReusableCellWithReuseIdentifier("Cell", path));
        cell->label->setText(sections[std::size_t(path.section)][std::size_t(path.item())]);
        return cell;
    }
    Size sizeForItemAtIndexPath(CollectionView& view, CollectionViewFlowLayout& layout, const IndexPath& path) override
    {
        // Without a size function the delegate's default size is used.
        return size ? size(path) : CollectionViewDelegate::sizeForItemAtIndexPath(view, layout, path);
    }
    void didSelectItemAtIndexPath(CollectionView&, const IndexPath& path) override { selected.push_back(path); }
    void didDeselectItemAtIndexPath(CollectionView&, const IndexPath& path) override { deselected.push_back(path); }
};

std::vector<std::string> named(int count)
{
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i)
        texts.push_back("Item " + std::to_string(i));
    return texts;
}

struct Collection : ::testing::Test, WindowFixture {
    std::shared_ptr<CollectionViewFlowLayout> layout = std::make_shared<CollectionViewFlowLayout>();
    std::shared_ptr<CollectionView> grid;
    std::shared_ptr<Items> items = std::make_shared<Items>();
    int cellsMade = 0;

    Collection() { make({0, 0, 320, 480}); }
    void make(const Rect& frame)
    {
        // The old grid leaves the window first, so exactly one grid is on screen; every grid made
        // shares the same layout object.
        if (grid)
            grid->removeFromSuperview();
        grid = std::make_shared<CollectionView>(frame, layout);
        setUpList<TextCell>(*window, grid, items, cellsMade);
    }
    void load()
    {
        grid->reloadData();
        // Runs the loop until idle so layout and cell creation have settled before anything is
        // checked.
        kt::runUntilIdle();
    }
    std::string shown(const IndexPath& path) const
    {
        auto cell = std::static_pointer_cast<TextCell>(grid->cellForItemAtIndexPath(path));
        // "(none)" when no live cell exists for the path, for example when it is off screen.
        return cell ? cell->label->text() : "(none)";
    }
};

} // namespace

TEST_F(Collection, FlowLayoutPlacesItemsInLines)
{
    struct Item {
        IndexPath path;
        Rect frame;
    };
    struct Case {
        const char* name;
        Size bounds;
        std::function<void(CollectionViewFlowLayout&)> configure;
        std::vector<int> counts;
        std::function<Size(const IndexPath&)> size;
        std::vector<Item> expected;
        Size content;
    };
    // Square tiles of the given side with 3 points of spacing and of section inset all round.
    auto grid4 = [](double side) {
        return [side](CollectionViewFlowLayout& l) {
            l.setItemSize({side, side});
            l.setMinimumLineSpacing(3);
            l.setMinimumInteritemSpacing(3);
            l.setSectionInset({3, 3, 3, 3});
        };
    };
    // At 375 wide, 90-point tiles step by 93 from 3: 3, 96, 189, 282, and 282 + 90 + 3 = 375. Nine
    // items make three lines, so the height is 189 + 90 + 3 = 282. At 320 wide the side is (320 -
    // 15) / 4 = 76.25 and the step is 79.25.
    const Case cases[] = {
        {"four tiles a line on 375 points", {375, 667}, grid4(90), {9}, {},
            {{{0, 0}, {3, 3, 90, 90}}, {{0, 1}, {96, 3, 90, 90}}, {{0, 3}, {282, 3, 90, 90}}, {{0, 4}, {3, 96, 90, 90}},
                {{0, 8}, {3, 189, 90, 90}}},
            {375, 282}},
        {"four tiles a line on 320 points", {320, 480}, grid4((320 - 15) / 4.0), {4}, {},
            {{{0, 3}, {3 + 3 * 79.25, 3, 76.25, 76.25}}}, {320, 82.25}},
        {"a line spreads its items to both sides, the last one does not", {330, 480},
            [](CollectionViewFlowLayout& l) {
                // 330 wide fits three 100-point items. The 30 points left are shared between two
                // gaps of 15: x is 0, 115, 230. The last line keeps 10-point gaps and lines are 10
                // apart, so y is 60.
                l.setItemSize({100, 50});
            },
            {5}, {},
            {{{0, 0}, {0, 0, 100, 50}}, {{0, 1}, {115, 0, 100, 50}}, {{0, 2}, {230, 0, 100, 50}},
                {{0, 3}, {0, 60, 100, 50}}, {{0, 4}, {110, 60, 100, 50}}},
            {330, 110}},
        {"an item alone in its line is centred, but not at the end", {320, 480},
            [](CollectionViewFlowLayout& l) {
                // A lone 200-point item sits at (320 - 200) / 2 = 60, but in the last line it sits
                // at 0.
                l.setItemSize({200, 50});
            },
            {2}, {}, {{{0, 0}, {60, 0, 200, 50}}, {{0, 1}, {0, 60, 200, 50}}}, {320, 110}},
        {"a section of one item centres it", {320, 480},
            [](CollectionViewFlowLayout& l) {
                // A single item is centred: (320 - 100) / 2 = 110.
                l.setItemSize({100, 50});
            },
            {1}, {}, {{{0, 0}, {110, 0, 100, 50}}}, {320, 50}},
        {"items of a line are centred on its middle", {320, 480}, [](CollectionViewFlowLayout&) {}, {2},
            [](const IndexPath& p) {
                // The line is 60 tall, so the 40-point item is centred 10 points down.
                return p.item() == 0 ? Size{100, 40} : Size{100, 60};
            },
            {{{0, 0}, {0, 10, 100, 40}}, {{0, 1}, {110, 0, 100, 60}}}, {320, 60}},
        {"headers and insets per section", {320, 480},
            [](CollectionViewFlowLayout& l) {
                // Section 0 is a 30-point header, a 5-point inset, a 40-point item and a 5-point
                // inset: 80. Empty section 1 adds only its 30-point header. Section 2 starts its
                // item at 110 + 30 + 5 = 145.
                l.setItemSize({320, 40});
                l.setHeaderReferenceSize({0, 30});
                l.setSectionInset({5, 0, 5, 0});
            },
            {1, 0, 2}, {}, {{{0, 0}, {0, 35, 320, 40}}, {{2, 0}, {0, 35 + 45 + 30 + 30 + 5, 320, 40}}},
            {320, 80 + 30 + 30 + 5 + 90 + 5}},
        {"sideways: columns from left to right", {320, 200},
            [](CollectionViewFlowLayout& l) {
                // Columns of 200 points hold three 50-point items spread to 0, 75, 150; the next
                // column starts at 50 + 10 = 60.
                l.setScrollDirection(CollectionViewScrollDirection::Horizontal);
                l.setItemSize({50, 50});
            },
            {5}, {}, {{{0, 0}, {0, 0, 50, 50}}, {{0, 2}, {0, 150, 50, 50}}, {{0, 3}, {60, 0, 50, 50}}}, {110, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        *layout = CollectionViewFlowLayout();
        c.configure(*layout);
        make({0, 0, c.bounds.width, c.bounds.height});
        items->sections.clear();
        for (int count : c.counts)
            items->sections.push_back(named(count));
        items->size = c.size;
        load();
        for (const Item& item : c.expected) {
            EXPECT_EQ(layout->frameForItem(item.path), item.frame) << item.path.section << "." << item.path.item();
            // Cells exist only for items on screen; items that are off screen have only their
            // layout frame checked.
            if (auto cell = grid->cellForItemAtIndexPath(item.path)) {
                EXPECT_EQ(cell->frame(), item.frame);
            }
        }
        EXPECT_EQ(grid->contentSize(), c.content);
    }
}

TEST_F(Collection, OnlyTheItemsThatShowAreAliveAndEachShowsItsOwn)
{
    layout->setItemSize({100, 100});
    items->sections = {named(300)};
    load();
    const int lineOnScreen = 3 * 6; // three a line; 480 points show parts of six lines
    // Steps of 73 points fall at many different places relative to the 110-point line pitch.
    for (double y = 0; y < grid->contentSize().height - 480; y += 73) {
        grid->setContentOffset({0, y});
        kt::runUntilIdle();
        const auto paths = grid->indexPathsForVisibleItems();
        ASSERT_FALSE(paths.empty());
        for (const IndexPath& path : paths) {
            EXPECT_EQ(shown(path), "Item " + std::to_string(path.item()));
            EXPECT_TRUE(grid->cellForItemAtIndexPath(path)->frame().intersects(grid->bounds()));
        }
        EXPECT_LE(int(paths.size()), lineOnScreen);
    }
    // No more cells are made than one screenful plus one line of three, so cells are reused as the
    // grid scrolls.
    EXPECT_LE(cellsMade, lineOnScreen + 3);
}

TEST_F(Collection, EveryTapSelectsItsItemAndMovesTheSelection)
{
    layout->setItemSize({100, 100});
    items->sections = {named(12)};
    load();
    kt::tap(*grid->cellForItemAtIndexPath({0, 4}));
    // Tapping a selected item selects it again and does not deselect it.
    kt::tap(*grid->cellForItemAtIndexPath({0, 4}));
    EXPECT_EQ(items->selected, (std::vector<IndexPath>{{0, 4}, {0, 4}}));
    EXPECT_TRUE(items->deselected.empty());
    EXPECT_TRUE(grid->cellForItemAtIndexPath({0, 4})->isSelected());
    kt::tap(*grid->cellForItemAtIndexPath({0, 0}));
    EXPECT_EQ(items->deselected, (std::vector<IndexPath>{{0, 4}}));
    EXPECT_FALSE(grid->cellForItemAtIndexPath({0, 4})->isSelected());
    EXPECT_EQ(grid->indexPathsForSelectedItems(), (std::vector<IndexPath>{{0, 0}}));
    // A tap on the gap between items selects nothing, nor does a drag.
    kt::tap(*window, {107, 50});
    // A drag scrolls the grid and selects nothing, so only three selections were made in all.
    swipe(*window, {50, 400}, {50, 200});
    EXPECT_EQ(items->selected.size(), 3u);
    grid->deselectItemAtIndexPath({0, 0}, false);
    EXPECT_TRUE(grid->indexPathsForSelectedItems().empty());
}

TEST(CollectionViewCell, TheSelectedBackgroundShowsOverTheBackgroundWhileHighlightedOrSelected)
{
    auto cell = std::make_shared<CollectionViewCell>(Rect{0, 0, 50, 50});
    auto plain = std::make_shared<View>();
    auto selected = std::make_shared<View>();
    cell->setBackgroundView(plain);
    cell->setSelectedBackgroundView(selected);
    struct Case {
        bool highlighted, selected, shows;
    };
    // The last case goes back to neither state, checking that the selected background hides again.
    const Case cases[] = {{false, false, false}, {true, false, true}, {false, true, true}, {false, false, false}};
    for (const Case& c : cases) {
        cell->setHighlighted(c.highlighted);
        cell->setSelected(c.selected);
        cell->layoutIfNeeded();
        const bool shows = selected->superview() == cell.get() && !selected->isHidden();
        EXPECT_EQ(shows, c.shows) << c.highlighted << c.selected;
        if (shows) {
            EXPECT_EQ(selected->frame(), cell->bounds());
            // Index 1: above the background view at 0 and below the content.
            EXPECT_EQ(cell->subviews()[1], selected); // over the background, under the content
        }
    }
    cell->setSelected(true);
    // Preparing a selected cell for reuse hides its selected background.
    cell->prepareForReuse();
    EXPECT_TRUE(selected->isHidden());
}

TEST_F(Collection, InsertingDeletingAndReloadingItems)
{
    layout->setItemSize({100, 100});
    items->sections = {named(6)};
    load();
    grid->selectItemAtIndexPath({0, 5}, false);
    auto& texts = items->sections[0];
    // The data changes before the grid is told. The deletion shifts the selected item from 5 to 4.
    texts.erase(texts.begin() + 1);
    grid->deleteItemsAtIndexPaths({{0, 1}});
    EXPECT_EQ(grid->numberOfItemsInSection(0), 5);
    EXPECT_EQ(shown({0, 1}), "Item 2");
    // Three items to a line with a 110-point pitch put item 3 at the start of the second line.
    EXPECT_EQ(grid->cellForItemAtIndexPath({0, 3})->frame(), (Rect{0, 110, 100, 100}));
    EXPECT_EQ(grid->indexPathsForSelectedItems(), (std::vector<IndexPath>{{0, 4}}));

    texts.insert(texts.begin(), "Camera");
    // Inserting at the front shifts the selection from 4 to 5.
    grid->insertItemsAtIndexPaths({{0, 0}});
    EXPECT_EQ(shown({0, 0}), "Camera");
    EXPECT_EQ(shown({0, 1}), "Item 0");
    EXPECT_EQ(grid->indexPathsForSelectedItems(), (std::vector<IndexPath>{{0, 5}}));

    texts[2] = "changed";
    grid->reloadItemsAtIndexPaths({{0, 2}});
    EXPECT_EQ(shown({0, 2}), "changed");

    // Told of one change where two happened: everything is asked again.
    texts.pop_back();
    texts.pop_back();
    grid->deleteItemsAtIndexPaths({{0, 0}});
    EXPECT_EQ(grid->numberOfItemsInSection(0), 4);
    EXPECT_EQ(shown({0, 0}), "Camera");
    EXPECT_TRUE(grid->indexPathsForSelectedItems().empty());
}

TEST_F(Collection, SectionHeadersComeFromTheDataSource)
{
    struct Headed : Items {
        std::shared_ptr<View> viewForHeaderInSection(CollectionView&, int section) override
        {
            auto label = std::make_shared<Label>();
            label->setText("Section " + std::to_string(section));
            return label;
        }
    };
    auto headed = std::make_shared<Headed>();
    headed->sections = {named(3), named(3)};
    grid->setDataSource(headed);
    layout->setItemSize({100, 100});
    layout->setHeaderReferenceSize({0, 40});
    load();
    auto second = std::dynamic_pointer_cast<Label>(grid->headerViewForSection(1));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->text(), "Section 1");
    // Section 0 is a 40-point header plus one line of 100-point items, so section 1's header is at
    // y 140, full width, and its first item at 180.
    EXPECT_EQ(second->frame(), (Rect{0, 140, 320, 40}));
    EXPECT_EQ(grid->cellForItemAtIndexPath({1, 0})->frame().minY(), 180);
}
