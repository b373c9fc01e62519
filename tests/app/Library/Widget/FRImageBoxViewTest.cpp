/*
 * Tests FRImageBoxView, a grid of picture tiles whose size follows the number of pictures within a
 * preferred width of 261 points. The Grid fixture pins the box by its top-left corner in a
 * thumbnails window, and show() builds one item per index with distinct full and thumbnail URLs
 * before running layout. The tests cover the tile layout for each count, the static size limiter
 * and tile reuse when the count shrinks. They also check that tapping a tile opens a
 * ZDGroupPhotoBrowser on that tile's index.
 */
#include "app/Library/Widget/FRImageBoxView.h"

#include "app/Library/Widget/ZDGroupPhotoBrowser.h"
#include "kit/testing/Finger.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/controls/ImageView.h"
#include "kit/ui/controls/PageControl.h"
#include "tests/app/Library/Widget/ViewerTesting.h"

#include <gtest/gtest.h>

namespace {

// A block 261 points wide (a 375-point screen in the question header) placed by its top left
// corner in a shown window, so that its size is its intrinsic size.
struct Grid {
    tillora::test::FakeService service;
    viewer_testing::Thumbnails screen{0};
    std::shared_ptr<FRImageBoxView> box = std::make_shared<FRImageBoxView>();

    Grid()
    {
        box->setPreferredMaxLayoutWidth(261);
        screen.window->addSubview(box);
        kit::makeConstraints(*box, [&](kit::ConstraintMaker& make) {
            make.left().equalTo(screen.window).offset(57);
            make.top().equalTo(screen.window).offset(80);
        });
    }

    void show(int count)
    {
        std::vector<std::shared_ptr<FRImageItemModel>> items;
        for (int i = 0; i < count; ++i) {
            auto item = std::make_shared<FRImageItemModel>();
            // Distinct URLs per index let the viewer's pages be told apart by their url.
            item->url = service.baseURL() + "/full" + std::to_string(i) + ".jpg";
            item->thumbUrl = service.baseURL() + "/thumb" + std::to_string(i) + ".jpg";
            items.push_back(item);
        }
        box->setImgModelArray(items);
        kit::testing::runUntilIdle();
    }

    // Only tiles currently attached to the box show up here, in subview order.
    std::vector<kit::Rect> shownTiles() const
    {
        std::vector<kit::Rect> frames;
        for (const auto& view : box->subviews())
            frames.push_back(view->frame());
        return frames;
    }
};

// The paged viewer a tap opened: the browser in the front-most window at the alert level.
ZDGroupPhotoBrowser* openedBrowser()
{
    // Walks the window list from its end, returning the first browser found among the direct
    // subviews of a visible alert-level window. It returns null if there is none.
    const auto windows = kit::Window::windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (kit::Window* window = *it; !window->isHidden() && window->windowLevel() == kit::WindowLevelAlert)
            for (const auto& view : window->subviews())
                if (auto* browser = dynamic_cast<ZDGroupPhotoBrowser*>(view.get()))
                    return browser;
    return nullptr;
}

void expectNear(const kit::Rect& actual, const kit::Rect& expected)
{
    EXPECT_NEAR(actual.minX(), expected.minX(), 1e-3);
    EXPECT_NEAR(actual.minY(), expected.minY(), 1e-3);
    EXPECT_NEAR(actual.width(), expected.width(), 1e-3);
    EXPECT_NEAR(actual.height(), expected.height(), 1e-3);
}

// Three 87-point columns of 83-point tiles with 2 points around each, row after row.
std::vector<kit::Rect> rowsOfThree(int count)
{
    std::vector<kit::Rect> frames;
    for (int i = 0; i < count; ++i)
        frames.push_back({87.0 * (i % 3) + 2, 87.0 * (i / 3) + 2, 83, 83});
    return frames;
}

} // namespace

TEST(FRImageBoxView, SizeAndTilesFollowTheNumberOfPictures)
{
    struct Case {
        int count;
        kit::Size size;
        std::vector<kit::Rect> tiles;
    };
    const Case cases[] = {
        {0, {0, 0}, {}}, {1, {84, 84}, {{2, 2, 80, 80}}}, {2, {261, 87}, rowsOfThree(2)},
        {3, {261, 87}, rowsOfThree(3)}, // centred at x = 43.5, 130.5 and 217.5
        {4, {208, 208}, {{2, 2, 100, 100}, {106, 2, 100, 100}, {2, 106, 100, 100}, {106, 106, 100, 100}}},
        {6, {261, 174}, rowsOfThree(6)}, {7, {261, 261}, rowsOfThree(7)}, // the seventh starts the third row
        {9, {261, 261}, rowsOfThree(9)},
        {12, {261, 348}, rowsOfThree(12)}, // a fourth row rather than tiles over the third
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        Grid grid;
        grid.show(c.count);
        EXPECT_EQ(grid.box->intrinsicContentSize(), c.size);
        EXPECT_EQ(grid.box->frame().size, c.size);
        EXPECT_EQ(grid.box->imageCount(), c.count);
        const std::vector<kit::Rect> tiles = grid.shownTiles();
        ASSERT_EQ(tiles.size(), c.tiles.size());
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            SCOPED_TRACE(i);
            expectNear(tiles[i], c.tiles[i]);
        }
    }
}

TEST(FRImageBoxView, LimitedSizeFitsASquareRoundingUp)
{
    struct Case {
        kit::Size size;
        kit::Size limited;
    };
    const Case cases[] = {
        {{80, 80}, {80, 80}},
        {{150, 20}, {150, 20}},
        {{300, 150}, {150, 75}},
        {{150, 300}, {75, 150}},
        {{200, 200}, {150, 150}},
        {{1000, 333}, {150, 50}}, // 49.95 up
        {{333, 1000}, {50, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.size.width) + " x " + testing::PrintToString(c.size.height));
        // A size within 150 on both sides is kept. Otherwise the longer side becomes 150 and the
        // other is scaled and rounded up: 333 × 150 / 1000 = 49.95 becomes 50.
        EXPECT_EQ(FRImageBoxView::limitedSizeWithSize(c.size, 150), c.limited);
    }
}

TEST(FRImageBoxView, FewerPicturesReuseTheTilesAndKeepTheRest)
{
    Grid grid;
    grid.show(6);
    // Showing fewer pictures keeps all six tile objects in imgBtns with their index tags, but only
    // the first two stay attached. The box takes the two-picture size.
    const auto tiles = grid.box->imgBtns();
    ASSERT_EQ(tiles.size(), 6u);
    grid.show(2);
    ASSERT_EQ(grid.box->imgBtns().size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(grid.box->imgBtns()[i], tiles[i]);
        EXPECT_EQ(tiles[i]->superview() == grid.box.get(), i < 2);
        EXPECT_EQ(tiles[i]->tag(), int(i));
    }
    EXPECT_EQ(grid.box->frame().size, (kit::Size{261, 87}));

    // The viewer gets only the two shown pictures and opens on page 1, the tapped tile's index.
    kit::testing::tap(*tiles[1]);
    ZDGroupPhotoBrowser* browser = openedBrowser();
    ASSERT_NE(browser, nullptr);
    ASSERT_EQ(browser->photos().size(), 2u);
    EXPECT_EQ(browser->pageControl().currentPage(), 1);
    EXPECT_EQ(browser->photos()[0]->startView, tiles[0]);
    EXPECT_EQ(browser->photos()[1]->url, grid.service.baseURL() + "/full1.jpg");
}

TEST(FRImageBoxView, ATapOpensTheViewerOnItsOwnPictureWithTheThumbnailsShowing)
{
    Grid grid;
    // Only the first thumbnail is answered, so tile 10 never gets an image.
    grid.service.answer("/thumb0.jpg", viewer_testing::jpegAnswer(20, 20));
    grid.show(12);
    const auto& tiles = grid.box->imgBtns();
    ASSERT_TRUE(viewer_testing::waitFor([&] { return tiles[0]->image() != nullptr; }));

    kit::testing::tap(*tiles[10]);
    ZDGroupPhotoBrowser* browser = openedBrowser();
    ASSERT_NE(browser, nullptr);
    ASSERT_EQ(browser->photos().size(), 12u);
    EXPECT_EQ(browser->pageControl().currentPage(), 10);
    // Page 10 sits ten page widths along.
    EXPECT_EQ(browser->pagingScrollView().contentOffset().x, 10 * browser->bounds().width());
    for (std::size_t i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(browser->photos()[i]->startView, tiles[i]);
        EXPECT_EQ(browser->photos()[i]->url, grid.service.baseURL() + "/full" + std::to_string(i) + ".jpg");
    }
    // The thumbnail that arrived is the page's placeholder; one that has not gives none.
    EXPECT_EQ(browser->photos()[0]->holderImage, tiles[0]->image());
    EXPECT_EQ(browser->photos()[10]->holderImage, nullptr);
    // The tapped tile is hidden while the viewer shows its picture.
    EXPECT_TRUE(tiles[10]->isHidden());
}
