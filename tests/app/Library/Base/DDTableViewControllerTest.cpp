/*
 * Checks DDTableViewController's defaults. A bare instance becomes its table's data source and
 * delegate only once shown, with the table filling the view, no rows, no separators and a
 * transparent background over the theme color, plus a zero-height footer. A subclass that sets
 * another data source in viewDidLoad still ends with the screen as source, and its rows are 44
 * high.
 */
#include "app/Library/Base/DDTableViewController.h"

#include "app/Library/Category/UIColor+Hex.h"
#include "tests/support/ScreenFixture.h"

namespace {

class ListScreenTest : public ScreenFixture {};

// A list of three rows that leaves the height alone and sets its own data source while loading.
class ThreeRows : public DDTableViewController {
public:
    // Answers seven rows, so if it were left as the source the check for three rows would fail.
    struct Other : kit::TableViewDataSource {
        int numberOfRowsInSection(kit::TableView&, int) override { return 7; }
        std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override
        {
            return std::make_shared<kit::TableViewCell>();
        }
    };

    void viewDidLoad() override
    {
        DDTableViewController::viewDidLoad();
        tableView()->registerClass([] { return std::make_shared<kit::TableViewCell>(); }, "Cell");
        tableView()->setDataSource(other);
        // Records what the table holds right after viewDidLoad, showing the subclass's choice took
        // effect before the screen took the table over.
        dataSourceAfterLoad = tableView()->dataSource();
    }
    int numberOfRowsInSection(kit::TableView&, int) override { return 3; }

    std::shared_ptr<Other> other = std::make_shared<Other>();
    std::shared_ptr<kit::TableViewDataSource> dataSourceAfterLoad;
};

} // namespace

TEST_F(ListScreenTest, ScreenThatOverridesNothingShowsAnEmptyTableOnTheThemeBackground)
{
    auto screen = std::make_shared<DDTableViewController>();
    screen->view();
    auto table = screen->tableView();
    ASSERT_TRUE(table);
    EXPECT_FALSE(table->dataSource()); // connected one turn later
    show(screen);

    // Once shown, the screen itself is the data source.
    EXPECT_EQ(table->dataSource().get(), static_cast<kit::TableViewDataSource*>(screen.get()));
    EXPECT_EQ(table->delegate().get(), static_cast<kit::TableViewDelegate*>(screen.get()));
    EXPECT_EQ(table->frame(), screen->view()->bounds());
    EXPECT_EQ(table->numberOfRowsInSection(0), 0);
    EXPECT_EQ(table->separatorStyle(), kit::TableViewCellSeparatorStyle::None);
    EXPECT_EQ(table->backgroundColor().alpha, 0);
    EXPECT_EQ(screen->view()->backgroundColor(), UIColor::dd_commonBackGroundColor());
    ASSERT_TRUE(table->tableFooterView());
    EXPECT_EQ(table->tableFooterView()->frame().height(), 0);
}

TEST_F(ListScreenTest, ScreenTakesOverTheTableAndItsRowsAre44High)
{
    auto screen = std::make_shared<ThreeRows>();
    show(screen);
    auto table = screen->tableView();
    EXPECT_EQ(screen->dataSourceAfterLoad, screen->other);
    EXPECT_EQ(table->dataSource().get(), static_cast<kit::TableViewDataSource*>(screen.get()));
    ASSERT_EQ(table->numberOfRowsInSection(0), 3);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(table->rectForRowAtIndexPath({0, row}), (kit::Rect{0, 44.0 * row, table->bounds().width(), 44}));
    EXPECT_EQ(table->visibleCells().size(), 3u);
}
