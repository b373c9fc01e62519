/*
 * Tests the ask form TLAskController on the fixture's screens: its title, cancel item and location
 * label, how the district is built, and where the bottom bar over the photo grid rests for each
 * phone size and photo count. It also covers how drags on the bar move the grid panel, how photos
 * pass between the grid and the photo row, and that a tapped photo opens in a full-screen browser.
 * Helpers add camera shots through the grid's callback, read the bar's offset from the view's
 * bottom, switch the simulated device with a fresh window, and swipe from the bar's centre.
 */
#include "app/Library/Widget/ZDPictureBrowser.h"
#include "kit/ui/Screen.h"
#include "tests/app/questions/Ask/AskFixture.h"

#include <gtest/gtest.h>

namespace {

class AskFormTest : public AskFixture {
protected:
    static kit::ImagePtr cameraShot() { return std::make_shared<const kit::Image>(kit::Image(320, 240)); }

    // The grid reports camera shots, as after the camera picker.
    static void addCameraPhotos(TLAskController& form, int count)
    {
        // The nullptr asset means the shot is not a library tile, so the grid's selected count
        // stays as it was (checked in PhotosComeFromTheGridAndGoBackToIt).
        for (int i = 0; i < count; ++i)
            form.assetView(*form.assetView(), nullptr, cameraShot());
        kit::testing::runUntilIdle();
    }

    // Where the bar's bottom edge rests, above the bottom of the form's view.
    static double barOffset(TLAskController& form)
    {
        // Offsets grow upwards: 0 means the bar touches the bottom of the form's view.
        return form.view()->bounds().height() - form.bar()->frame().maxY();
    }

    // A window of that phone's size, the plain screen in it.
    void onPhone(const char* device)
    {
        ASSERT_TRUE(kit::Screen::main().selectDevice(device));
        // Each device switch gets a new key window before the base screen is shown in it.
        window = std::make_shared<kit::Window>();
        window->makeKeyAndVisible();
        show(base);
    }

    void drag(TLAskController& form, double fromOffset, double toOffset)
    {
        const kit::Point barCentre = form.bar()->convertPoint(form.bar()->bounds().center(), nullptr);
        const double startY = barCentre.y;
        // Offsets are measured up from the bottom, so a positive fromOffset - toOffset moves the
        // finger down. From 250 to 280 is a swipe 30 points up.
        kit::testing::swipe(*window, {barCentre.x, startY}, {barCentre.x, startY + (fromOffset - toOffset)});
        settle();
    }
};

} // namespace

TEST_F(AskFormTest, OpensWithoutLocatingWhenLocationIsNotYetAllowed)
{
    // While authorization is not yet determined the form does not locate, so lat stays empty and
    // the label keeps its default title.
    writeDeviceJson({{"location", {{"enabled", true}, {"authorization", "notDetermined"}}}});
    auto form = open();
    EXPECT_EQ(form->title(), "提问");
    EXPECT_TRUE(findOnScreen("取消"));
    EXPECT_EQ(form->locationLabel()->currentTitle(), TLAskController::locationTitle);
    EXPECT_FALSE(form->askContentModel()->lat);
}

TEST_F(AskFormTest, DistrictIsMadeOfThePartsThatExist)
{
    struct Case {
        std::string province;
        std::string district;
        std::optional<std::string> stored;
        std::string shown;
    };
    // The district joins the non-empty parts with a space. With neither part it is stored as
    // nullopt and the label shows the failed title.
    const Case cases[] = {
        {"河南省", "金水区", "河南省 金水区", "河南省 金水区"},
        {"河南省", "", "河南省", "河南省"},
        {"", "金水区", "金水区", "金水区"},
        {"", "", std::nullopt, TLAskController::locationFailedTitle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.province + "/" + c.district);
        writeDeviceJson({{"location",
            {{"enabled", true}, {"lat", 34.75}, {"lon", 113.62}, {"province", c.province}, {"district", c.district}}}});
        kit::UserDefaults::standard().remove(TLAskController::storeKey); // the last case's unsent question
        // Each case opens a new form, so the location just written is read fresh.
        auto form = open(); // location allowed: it locates at once
        EXPECT_EQ(form->askContentModel()->district, c.stored);
        EXPECT_EQ(form->locationLabel()->currentTitle(), c.shown);
        // The position is stored as text, here "34.75" and "113.62".
        EXPECT_EQ(form->askContentModel()->lat, "34.75");
        EXPECT_EQ(form->askContentModel()->lon, "113.62");
        base->dismissViewController(false);
        settle();
    }
}

TEST_F(AskFormTest, RefusedLocationSaysNoPlaceIsKnown)
{
    writeDeviceJson({{"location", {{"enabled", true}, {"authorization", "denied"}}}});
    auto form = open();
    // Tapping the label with location refused leaves the district unset.
    kit::testing::tap(*form->locationLabel());
    settle();
    EXPECT_TRUE(findOnScreen("定位不可用")) << "the base screen's alert";
    EXPECT_EQ(form->locationLabel()->currentTitle(), TLAskController::locationFailedTitle);
    EXPECT_FALSE(form->askContentModel()->district);
}

TEST_F(AskFormTest, BarRestsByDeviceAndNumberOfPhotos)
{
    // On the smaller phones the table's offset would cover the card's last rows (201 high without
    // photos, 286 with): there the bar rests lower.
    struct Case {
        const char* device;
        double none;
        double three;
        double two;
    };
    // Per device: the resting offset with no photos, with three photos, and with two after one is
    // removed. For example, on iphone6 it is 250, then 150, then back to 250.
    const Case cases[] = {{"iphone6plus", 290, 190, 290}, {"iphone6", 250, 150, 250}, {"iphone5", 180, 80, 168},
        {"iphone4", 165, 80, 80}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        onPhone(c.device);
        auto form = open();
        // The resting offset is known both as barBottomSpace() and as the measured offset.
        EXPECT_EQ(form->barBottomSpace(), c.none);
        EXPECT_EQ(barOffset(*form), c.none);
        addCameraPhotos(*form, 3);
        // barBottomSpace() changes as soon as the photos arrive; the bar moves there only once the
        // panel settles again.
        EXPECT_EQ(form->barBottomSpace(), c.three);
        form->assetViewGoDown();
        settle();
        EXPECT_EQ(barOffset(*form), c.three) << "rests lower from the next time it settles";

        // Removing a photo through the row alone does not move the bar.
        form->imageContainerView()->removeImageView(form->imageContainerView()->imageViewArr().front());
        EXPECT_EQ(barOffset(*form), c.three) << "unchanged until it settles";
        // Showing and then hiding the keyboard makes the panel settle, so the bar takes the
        // two-photo rest.
        form->titleField()->becomeFirstResponder();
        settle();
        form->view()->endEditing(true);
        settle();
        EXPECT_EQ(barOffset(*form), c.two) << "keyboard hidden";
        base->dismissViewController(false);
        settle();
    }
    // Leaves the device on iphone6 for the tests that follow.
    onPhone("iphone6");
}

TEST_F(AskFormTest, EveryRowShowsWholeAboveTheRestingBar)
{
    struct Case {
        const char* device;
        int photos;
    };
    const Case cases[] = {{"iphone4", 0}, {"iphone4", 2}, {"iphone4", 3}, {"iphone6", 0}, {"iphone6", 2},
        {"iphone6plus", 0}, {"iphone6plus", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.device) + ", photos: " + std::to_string(c.photos));
        onPhone(c.device);
        // When photos is non-zero, pick selects tiles 1 to photos.
        auto form = open(3);
        if (c.photos > 0) {
            std::vector<int> tiles;
            for (int i = 1; i <= c.photos; ++i)
                tiles.push_back(i);
            pick(*form, tiles);
        }
        const auto& root = form->view();
        // Rows listed from top to bottom. Each frame is converted into the root view's coordinates
        // and must start at or below the previous row's bottom.
        const kit::View* rows[] = {form->titleField().get(), form->contentTextView().get(),
            form->imageContainerView().get(), form->locationLabel().get(), form->cropField().get()};
        double above = 0;
        for (const kit::View* row : rows) {
            const kit::Rect frame = row->convertRect(row->bounds(), root.get());
            EXPECT_GE(frame.minY(), above) << "overlaps the row above";
            above = frame.maxY();
        }
        EXPECT_LE(above, form->bar()->frame().minY()) << "the last row is cut by the bar";
        // The bar rests at least its own height above the bottom, so some of the grid shows
        // beneath it.
        EXPECT_GE(barOffset(*form), TLAskController::barHeight) << "a strip of the grid still shows";
        base->dismissViewController(false);
        settle();
    }
    onPhone("iphone6");
}

TEST_F(AskFormTest, DragOnTheBarOpensOrLowersTheGrid)
{
    auto form = open();
    const double rest = form->barBottomSpace();
    // top is the offset at which the bar reaches the top of the form's view.
    const double top = form->view()->bounds().height() - TLAskController::barHeight;

    drag(*form, rest, rest + 30); // not above the middle
    EXPECT_EQ(barOffset(*form), rest);

    drag(*form, rest, top - 20); // above the middle: the grid fills the screen
    EXPECT_EQ(barOffset(*form), top);
    // With the grid filling the screen, the form's view still takes touches.
    EXPECT_TRUE(form->view()->isUserInteractionEnabled());

    drag(*form, top, top - 10); // begun above the resting offset: always down
    EXPECT_EQ(barOffset(*form), rest);
}

TEST_F(AskFormTest, DragDownStopsAtHalfTheRestingOffset)
{
    auto form = open();
    const double rest = form->barBottomSpace();
    // A swipe down by the whole resting offset still leaves the panel at its rest.
    drag(*form, rest, 0);
    EXPECT_EQ(form->currentBottomSpace(), rest) << "a drag down ends with the panel down";
    // With rest 250, 125 is ignored and 126 is applied and laid out.
    form->setCurrentBottomSpace(rest / 2);
    EXPECT_EQ(form->currentBottomSpace(), rest) << "not more than half the resting offset: ignored";
    form->setCurrentBottomSpace(rest / 2 + 1);
    kit::testing::runUntilIdle();
    EXPECT_EQ(barOffset(*form), rest / 2 + 1);
}

TEST_F(AskFormTest, PhotosComeFromTheGridAndGoBackToIt)
{
    auto form = open(2);
    auto grid = form->assetView();
    // Picking tile 1 puts one photo in the row and marks the grid's first asset selected.
    pick(*form, {1});
    ASSERT_EQ(form->imageContainerView()->imageViewArr().size(), 1u);
    EXPECT_TRUE(grid->assets()[0]->selected);
    addCameraPhotos(*form, 1);
    EXPECT_EQ(grid->currentSelectedCount(), 1) << "the library pick; the shot came from elsewhere";

    // The row's delete button unmarks the grid's tile.
    auto photo = form->imageContainerView()->imageViewArr().front();
    form->imageContainerView()->removeImageView(photo);
    kit::testing::runUntilIdle();
    EXPECT_FALSE(grid->assets()[0]->selected);
    EXPECT_EQ(grid->currentSelectedCount(), 0);

    // Unpicking in the grid takes the photo out of the row.
    pick(*form, {2});
    ASSERT_EQ(form->imageContainerView()->imageViewArr().size(), 2u);
    pick(*form, {2});
    EXPECT_EQ(form->imageContainerView()->imageViewArr().size(), 1u);
}

// The panel settles as each photo joins the row; a finger tapping the next tile at that moment
// (the clock standing still) must still reach the grid.
TEST_F(AskFormTest, ATileTappedAsTheLastPhotoJoinsIsPickedToo)
{
    auto form = open(3);
    auto grid = form->assetView();
    for (int item = 1; item <= 3; ++item) {
        // Tiles from item 1 on; tapping each one starts fitting its photo, and fittingCount()
        // returns to 0 when that is done.
        auto tile = grid->collectionView().cellForItemAtIndexPath({0, item});
        ASSERT_TRUE(tile) << item;
        kit::testing::tap(*tile);
        ASSERT_TRUE(kit::testing::runUntil([&] { return grid->fittingCount() == 0; }));
        // No time passes between the photo joining and the next tile's tap.
        kit::testing::runUntilIdle(); // the photo joins and the panel settles, no time passing
        EXPECT_EQ(form->imageContainerView()->imageViewArr().size(), std::size_t(item));
    }
    settle();
    // After the panel settles, all three tiles are still marked.
    EXPECT_EQ(grid->currentSelectedCount(), 3);
}

TEST_F(AskFormTest, TappingAPhotoShowsItFullScreen)
{
    auto form = open();
    addCameraPhotos(*form, 1);
    auto photo = form->imageContainerView()->imageViewArr().front();
    kit::testing::tap(*photo);
    settle();
    bool shown = false;
    // Scans each window's direct subviews for a ZDPictureBrowser; shown reflects the last browser
    // found and whether it displays the tapped photo's image.
    for (auto* window : kit::Window::windows())
        for (const auto& view : window->subviews())
            if (auto* browser = dynamic_cast<ZDPictureBrowser*>(view.get()))
                shown = browser->disPlayedImage() == photo->image();
    EXPECT_TRUE(shown);
}
