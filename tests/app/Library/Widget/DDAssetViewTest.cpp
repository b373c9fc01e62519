/*
 * Tests DDAssetView, a photo grid over one cache shared by the whole process. loadPhotos empties
 * the cache and refills it on later turns, newest photo first, making thumbnails off the main loop
 * and posting refreshedNotification as the cache grows. The grid shows a camera tile at item 0
 * when the device has a camera, then one tile per photo. A tap picks or unpicks a photo, within
 * maxSelection. After a fit off the main loop, the delegate gets the picked photo upright and
 * shrunk so its longer side is at most 960; while a fit runs it counts in kit::InFlight. Camera
 * shots count toward the limit but are not cached.
 */
#include "app/Library/Widget/DDAssetView.h"

#include "app/Library/Widget/DDButton.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/InFlight.h"
#include "kit/ui/controls/ImageView.h"
#include "kit/ui/controls/StatusOverlay.h"
#include "tests/support/ExifJpeg.h"
#include "tests/support/ScreenFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace {

// Remembers every call of the grid.
struct RecordingDelegate : DDAssetViewDelegate {
    // A copy of each delegate call as it happened: selected is taken at call time, because the
    // asset's flag changes later.
    struct Call {
        std::shared_ptr<DDAssetObj> obj;
        bool selected;
        kit::ImagePtr image;
        std::size_t underWay; // work under way as it was told
    };
    std::vector<Call> calls;
    void assetView(DDAssetView&, const std::shared_ptr<DDAssetObj>& obj, const kit::ImagePtr& image) override
    {
        // obj is null for a camera shot, which records it as not selected.
        calls.push_back({obj, obj && obj->selected, image, kit::InFlight::count()});
    }
};

class AssetViewTest : public ScreenFixture {
protected:
    // The cache is the process's and the photos folder and device settings the data folder's: each
    // test starts and leaves without them.
    void SetUp() override
    {
        clean();
        ScreenFixture::SetUp();
        show(screen);
    }
    void TearDown() override { clean(); }

    static void clean()
    {
        // The cache outlives each test, so a fill left by an earlier test would otherwise leak in.
        DDAssetView::resetPhotoCache();
        std::filesystem::remove_all(kit::LocalPhotoLibrary::folder());
        std::filesystem::remove(kit::dataHome() / "device.json");
        // Dismissing any leftover overlay keeps an old message from answering a later overlayInfo
        // check.
        kit::StatusOverlay::shared().dismiss();
    }

    // Fills the cache and waits until every thumbnail is made.
    static void fill()
    {
        DDAssetView::loadPhotos();
        waitForThumbnails();
    }
    static void waitForThumbnails()
    {
        ASSERT_TRUE(kit::testing::runUntil([] { return !DDAssetView::isLoading(); }));
        // The loop must also run idle once loading ends, so the posted notices and grid reloads
        // get to run.
        kit::testing::runUntilIdle();
    }

    // A library of `count` photos, oldest first, and a camera that takes the newest.
    void photos(int count, bool camera = true)
    {
        // Photo i is 200 + i points wide, so each photo has its own size, and the highest i is
        // saved last, making it the newest.
        writeDeviceJson({{"camera", {{"available", camera}}}});
        for (int i = 0; i < count; ++i)
            savePhoto("photo" + std::to_string(i) + ".png", 200 + i, 100);
    }

    // A grid over the whole screen, filled, with the limit and the delegate given.
    std::shared_ptr<DDAssetView> grid(std::uint64_t max, bool withDelegate = true)
    {
        // 375 points gives four 90-point tiles with 3-point gaps: 3 + 4 * (90 + 3) = 375.
        auto view = DDAssetView::initWithFrame({0, 0, 375, 600});
        view->setMaxSelection(max);
        if (withDelegate)
            view->setDelegate(delegate);
        // The controller is what presents the camera when the camera tile is tapped.
        view->setController(screen);
        screen->view()->addSubview(view);
        // On an empty cache the grid starts the fill itself, so its thumbnails are waited for
        // here.
        waitForThumbnails();
        settle();
        return view;
    }

    static void tapItem(DDAssetView& view, int item)
    {
        // Items count the camera tile at 0, so with a camera, photo n in assets() is item n + 1.
        auto cell = view.collectionView().cellForItemAtIndexPath({0, item});
        ASSERT_TRUE(cell) << "item " << item << " shows";
        kit::testing::tap(*cell); // no clock moves: a refusal's message is still up
    }

    // Lets the photos being fitted off the main loop reach the delegate.
    static void waitForFits(DDAssetView& view)
    {
        ASSERT_TRUE(kit::testing::runUntil([&] { return view.fittingCount() == 0; }));
    }

    static bool marked(DDAssetView& view, int item)
    {
        auto cell = std::dynamic_pointer_cast<DDImageCell>(view.collectionView().cellForItemAtIndexPath({0, item}));
        // The camera tile is not a DDImageCell, so it never counts as marked.
        return cell && cell->selectionBtn()->isSelected();
    }

    // Takes a picture with the camera the grid presents.
    void shoot(DDAssetView& view)
    {
        tapItem(view, 0);
        settle();
        ASSERT_TRUE(screen->presentedViewController()) << "the camera shows";
        // Taps the presented camera's button with this title, then settles so the shot comes back
        // to the grid.
        kit::testing::tap(*findOnScreen("拍照"));
        settle();
    }

    static std::string overlayInfo()
    {
        auto& overlay = kit::StatusOverlay::shared();
        // Only a visible overlay marked Info counts, so an error overlay reads as an empty string.
        return overlay.isVisible() && overlay.mark() == kit::StatusOverlay::Mark::Info ? overlay.text() : "";
    }

    std::shared_ptr<kit::ViewController> screen = std::make_shared<kit::ViewController>();
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

} // namespace

TEST_F(AssetViewTest, FillsTheCacheNewestFirstAndTellsEveryone)
{
    photos(3);
    EXPECT_TRUE(DDAssetView::allAssets().empty()) << "no list before the first fill";
    std::vector<std::size_t> seen; // the cache's size at each notice
    auto token = kit::NotificationCenter::defaultCenter().addObserver(DDAssetView::refreshedNotification,
        [&](const kit::Notification&) { seen.push_back(DDAssetView::allAssets().size()); });

    DDAssetView::loadPhotos();
    // A fill that is already pending ignores this second call; at most one notice per photo
    // follows.
    DDAssetView::loadPhotos(); // while the first fill runs: nothing more
    EXPECT_TRUE(DDAssetView::allAssets().empty()) << "the fill runs in a later turn";
    waitForThumbnails();

    ASSERT_FALSE(seen.empty());
    EXPECT_LE(seen.size(), 3u);
    EXPECT_EQ(seen.back(), 3u) << "the last notice comes with the whole album";
    const auto& assets = DDAssetView::allAssets();
    ASSERT_EQ(assets.size(), 3u);
    EXPECT_EQ(assets[0]->asset.file.filename(), "photo2.png");
    // index is the photo's place in the oldest-first library, so the newest photo, photo2, has
    // index 2.
    EXPECT_EQ(assets[0]->index, 2);
    EXPECT_EQ(assets[2]->index, 0);
    ASSERT_TRUE(assets[0]->thumbNailImage);
    // Thumbnails are made at the 90x90 tile size.
    EXPECT_EQ(assets[0]->thumbNailImage->size(), (kit::Size{90, 90}));
    // The device.json written by photos reports a camera, which makes the back camera ready.
    EXPECT_TRUE(DDAssetView::backCameraIsReady());
}

TEST_F(AssetViewTest, RefusedAccessFillsNothingAndPostsNothing)
{
    writeDeviceJson({{"photos", {{"authorization", "denied"}}}, {"camera", {{"available", true}}}});
    savePhoto("photo.png", 100, 100);
    int notices = 0;
    auto token = kit::NotificationCenter::defaultCenter().addObserver(
        DDAssetView::refreshedNotification, [&](const kit::Notification&) { ++notices; });
    EXPECT_FALSE(DDAssetView::backCameraIsReady());

    auto view = grid(6); // an empty cache: the grid starts the fill itself
    EXPECT_EQ(notices, 0);
    // No photos come through, so only the camera tile is listed.
    EXPECT_EQ(view->collectionView().numberOfItemsInSection(0), 1) << "the camera tile alone";
    DDAssetView::loadPhotos();
    waitForThumbnails();
    EXPECT_EQ(notices, 0) << "a failed fill cleared its flag, so a new one could start";
}

TEST_F(AssetViewTest, CameraTileOnlyWhereTheDeviceHasACamera)
{
    struct Case {
        bool camera;
        int photos;
        int items;
    };
    // With a camera, items = photos + 1 (the camera tile); without one, items = photos.
    const Case cases[] = {{true, 0, 1}, {true, 2, 3}, {false, 0, 0}, {false, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "camera " << c.camera << ", photos " << c.photos);
        std::filesystem::remove_all(kit::LocalPhotoLibrary::folder());
        photos(c.photos, c.camera);
        fill();
        auto view = grid(6);
        EXPECT_EQ(view->offersCamera(), c.camera);
        EXPECT_EQ(view->collectionView().numberOfItemsInSection(0), c.items);
        if (c.camera) {
            EXPECT_TRUE(
                std::dynamic_pointer_cast<DDImageCameraCell>(view->collectionView().cellForItemAtIndexPath({0, 0})));
        }
        // Taking each case's grid off the screen leaves the next case's grid on its own.
        view->removeFromSuperview();
    }
}

TEST_F(AssetViewTest, TilesOfAThreeHundredSeventyFivePointScreen)
{
    photos(5);
    auto view = grid(6);
    EXPECT_EQ(view->preferredMaxLayoutWidth(), 375);
    EXPECT_EQ(view->lineSpace(), 3);
    EXPECT_EQ(view->columnCount(), 4u);
    auto& collection = view->collectionView();
    const kit::Rect first = collection.cellForItemAtIndexPath({0, 0})->frame();
    EXPECT_EQ(first, (kit::Rect{3, 3, 90, 90}));
    // 3 + 90 + 3 = 96.
    EXPECT_EQ(collection.cellForItemAtIndexPath({0, 1})->frame().minX(), 96) << "3 points between tiles";
    // Item 4 is the fifth tile, so it wraps to a second line at y = 3 + 90 + 3 = 96.
    EXPECT_EQ(collection.cellForItemAtIndexPath({0, 4})->frame(), (kit::Rect{3, 96, 90, 90})) << "the second line";
    auto tile = std::dynamic_pointer_cast<DDImageCell>(collection.cellForItemAtIndexPath({0, 1}));
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->imgView().image(), DDAssetView::allAssets()[0]->thumbNailImage) << "newest photo after the camera";
    // The button's frame is in the cell's coordinates: the cell is 90 wide, so 95 is 5 beyond its
    // right edge.
    EXPECT_EQ(tile->selectionBtn()->frame().maxX(), 95) << "the mark stands 5 points out to the right";
}

TEST_F(AssetViewTest, PickingAndUnpickingTellTheDelegate)
{
    photos(2);
    auto view = grid(6);
    const std::size_t before = kit::InFlight::count();
    tapItem(*view, 1);
    // The mark shows before the fit off the main loop has finished.
    EXPECT_TRUE(marked(*view, 1)) << "the mark shows at once";
    EXPECT_EQ(view->currentSelectedCount(), 1);
    waitForFits(*view);
    // Once the fit is done, the in-flight count is back where it started, so the fit is counted
    // only while it runs.
    EXPECT_EQ(kit::InFlight::count(), before);
    ASSERT_EQ(delegate->calls.size(), 1u);
    // The tap's turns may already have brought the photo back: only the delegate's call is sure to be
    // before its end.
    EXPECT_EQ(delegate->calls[0].underWay, before + 1) << "a script waiting for the screen waits for the photo";
    // Item 1 is assets()[0], the newest photo.
    EXPECT_EQ(delegate->calls[0].obj, view->assets()[0]);
    EXPECT_TRUE(delegate->calls[0].selected);
    ASSERT_TRUE(delegate->calls[0].image);
    // photo1 is 201x100, small enough to be handed over unchanged.
    EXPECT_EQ(delegate->calls[0].image->size(), (kit::Size{201, 100})) << "small enough as it is";

    tapItem(*view, 1);
    // An unpick reaches the delegate within the tap itself, without waiting on a fit.
    ASSERT_EQ(delegate->calls.size(), 2u);
    EXPECT_FALSE(delegate->calls[1].selected);
    EXPECT_FALSE(marked(*view, 1));
    EXPECT_EQ(view->currentSelectedCount(), 0);
}

TEST_F(AssetViewTest, LimitRefusesPicksAndTheCameraButNeverAnUnpick)
{
    struct Case {
        std::uint64_t max;
        int picksFirst;
        std::string message;
    };
    // A limit of 0 refuses the very first pick. A limit of 2 refuses the third, after two picks,
    // and the message names the limit.
    const Case cases[] = {{0, 0, "最多选择0张图片"}, {2, 2, "最多选择2张图片"}};
    photos(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.max);
        delegate->calls.clear();
        auto view = grid(c.max);
        for (int i = 1; i <= c.picksFirst; ++i)
            tapItem(*view, i);
        waitForFits(*view);
        // The successful picks' calls are dropped, so only calls caused by refusals would remain.
        delegate->calls.clear();

        tapItem(*view, c.picksFirst + 1);
        EXPECT_EQ(overlayInfo(), c.message);
        EXPECT_FALSE(marked(*view, c.picksFirst + 1));
        kit::StatusOverlay::shared().dismiss();
        // At the limit, the camera tile is refused with the same message and nothing is presented.
        tapItem(*view, 0);
        EXPECT_EQ(overlayInfo(), c.message) << "the camera is refused too";
        EXPECT_FALSE(screen->presentedViewController());
        EXPECT_TRUE(delegate->calls.empty());

        // Unpicking item 1 must still reach the delegate even though the limit is reached.
        if (c.picksFirst > 0) {
            tapItem(*view, 1);
            ASSERT_EQ(delegate->calls.size(), 1u) << "a picked photo can always be unpicked";
            EXPECT_FALSE(delegate->calls[0].selected);
        }
        view->removeFromSuperview();
        kit::StatusOverlay::shared().dismiss();
    }
}

TEST_F(AssetViewTest, WithoutADelegateATapChangesNothing)
{
    photos(1);
    // Without a delegate, a tap neither marks the tile nor flags the asset nor counts.
    auto view = grid(6, false);
    tapItem(*view, 1);
    EXPECT_FALSE(marked(*view, 1));
    EXPECT_FALSE(view->assets()[0]->selected);
    EXPECT_EQ(view->currentSelectedCount(), 0);
}

TEST_F(AssetViewTest, CameraShotReachesTheDelegateFittedAndCounts)
{
    photos(1);
    // big.png is saved after the photo from photos(1), so it is the newest, and the camera returns
    // it as the shot.
    writeDeviceJson({{"camera", {{"available", true}}}});
    savePhoto("big.png", 2000, 1500); // the newest photo: what the camera gives
    fill();
    auto view = grid(6);
    shoot(*view);
    waitForFits(*view);
    ASSERT_EQ(delegate->calls.size(), 1u);
    EXPECT_FALSE(delegate->calls[0].obj);
    ASSERT_TRUE(delegate->calls[0].image);
    // 2000x1500 shrinks to 960x720, keeping the 4:3 shape with the longer side at 960.
    EXPECT_EQ(delegate->calls[0].image->size(), (kit::Size{960, 720}));
    EXPECT_EQ(view->currentSelectedCount(), 1);
    EXPECT_FALSE(screen->presentedViewController()) << "the camera is dismissed";
    EXPECT_EQ(DDAssetView::allAssets().size(), 2u) << "a shot is not put into the cache";
}

TEST_F(AssetViewTest, CountHoldsThroughShotsRemovalsAndRefills)
{
    photos(3);
    auto view = grid(2);
    shoot(*view);
    // The shot and item 1 make two picks, which is the limit.
    tapItem(*view, 1);
    EXPECT_EQ(view->currentSelectedCount(), 2);

    // The owner removes the library photo: the shot still counts.
    view->assets()[0]->selected = false;
    // After a reload, the count is rebuilt from the assets' selected flags plus the shots: 0 + 1.
    view->reloadData();
    EXPECT_EQ(view->currentSelectedCount(), 1);
    tapItem(*view, 2);
    EXPECT_EQ(view->currentSelectedCount(), 2);
    // Item 2 brings the count back to 2, so item 3 is refused.
    tapItem(*view, 3);
    EXPECT_EQ(overlayInfo(), "最多选择2张图片") << "the limit holds";

    // A refill keeps the picks of photos still in the album, with their marks.
    fill();
    // The refill keeps the pick of item 2, which is assets()[1], along with its mark, and the
    // count stays at 2.
    EXPECT_TRUE(view->assets()[1]->selected);
    EXPECT_TRUE(marked(*view, 2));
    EXPECT_EQ(view->currentSelectedCount(), 2);

    // Each removal takes one shot off the count, but never more than the shots taken: 2 drops to
    // 1, then stays at 1.
    view->cameraPhotoRemoved();
    EXPECT_EQ(view->currentSelectedCount(), 1);
    view->cameraPhotoRemoved(); // more removals than shots never go below the picks
    EXPECT_EQ(view->currentSelectedCount(), 1);
}

TEST_F(AssetViewTest, ATapWhileTheCacheRefillsPicksThePhotoItsTileShows)
{
    photos(2);
    auto view = grid(6);
    DDAssetView::loadPhotos(); // the cache empties at once; the grid keeps what it shows
    // Calling the selection handler directly, with no tap, runs it before the refill's next turn,
    // while the cache is empty.
    view->didSelectItemAtIndexPath(view->collectionView(), {0, 2}); // before the refill's next turn
    EXPECT_TRUE(DDAssetView::allAssets().empty());
    EXPECT_TRUE(marked(*view, 2));
    waitForFits(*view);
    ASSERT_EQ(delegate->calls.size(), 1u);
    // Item 2 is the older photo, photo0.
    EXPECT_EQ(delegate->calls[0].obj->asset.file.filename(), "photo0.png");
    waitForThumbnails();
    EXPECT_EQ(DDAssetView::allAssets().size(), 2u);
    EXPECT_TRUE(marked(*view, 2)) << "the pick outlasts the refill";
}

TEST_F(AssetViewTest, MarksBelongToTheGridThatMadeThem)
{
    photos(2);
    auto first = grid(6);
    tapItem(*first, 1);
    auto picked = first->assets()[0];
    // Whatever the grid's user links to a pick is kept on the asset in someObj.
    picked->someObj = std::make_shared<int>(1); // what the grid's user links to its pick

    auto second = grid(6);
    EXPECT_FALSE(marked(*second, 1)) << "a new grid starts clean";
    tapItem(*second, 2);
    first->removeFromSuperview();
    first.reset();
    // Releasing the first grid clears the selected flag and the link on the assets that grid
    // picked.
    EXPECT_FALSE(picked->selected) << "a grid's release clears its own marks";
    EXPECT_FALSE(picked->someObj) << "and its links";
    EXPECT_TRUE(marked(*second, 2)) << "but not another grid's";
    EXPECT_EQ(second->currentSelectedCount(), 1);
}

TEST_F(AssetViewTest, PicksArriveFittedUprightInTheOrderTheyWerePicked)
{
    // Camera JPEGs, some held sideways (EXIF 6 turns the stored picture a quarter to the right):
    // left half red, right half blue as stored.
    struct Photo {
        const char* name;
        int width, height, exif;
        kit::Size fitted;
    };
    // b is stored 2000x1000 with EXIF 6, so upright it is 1000x2000 and fits to 480x960. c is
    // small enough to stay 300x200.
    const Photo shots[] = {
        {"a.jpg", 2000, 1500, 1, {960, 720}},
        {"b.jpg", 2000, 1000, 6, {480, 960}},
        {"c.jpg", 300, 200, 1, {300, 200}},
    };
    writeDeviceJson({{"camera", {{"available", true}}}});
    for (const Photo& p : shots) {
        // The left half is red and the right half blue, as stored; where they end up after turning
        // shows whether the photo was turned.
        kit::Image stored(p.width, p.height);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                stored.setPixel(x, y, x < p.width / 2 ? kit::Pixel{220, 20, 20, 255} : kit::Pixel{20, 20, 220, 255});
        // withExifOrientation puts the orientation tag on the encoded JPEG.
        const auto jpeg = tillora::test::withExifOrientation(stored.encodeJPEG(0.9), p.exif);
        const auto file = kit::LocalPhotoLibrary::folder() / p.name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(jpeg.data()), std::streamsize(jpeg.size()));
    }
    auto view = grid(6);
    ASSERT_EQ(view->assets().size(), 3u);
    // Tiles 1..3 show c, b, a (newest first); picked as a, b, c.
    std::vector<std::shared_ptr<DDAssetObj>> picked;
    // Tiles 3, 2, 1 hold a, b, c, and tile n is assets()[n - 1].
    for (int item : {3, 2, 1}) {
        tapItem(*view, item);
        EXPECT_TRUE(marked(*view, item)) << "the mark shows at once";
        picked.push_back(view->assets()[std::size_t(item - 1)]);
    }
    waitForFits(*view);
    ASSERT_EQ(delegate->calls.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(shots[i].name);
        const auto& call = delegate->calls[i];
        // Calls must come in pick order, whichever fit happens to finish first.
        EXPECT_EQ(call.obj, picked[i]);
        ASSERT_TRUE(call.image);
        EXPECT_EQ(call.image->size(), shots[i].fitted);
        EXPECT_EQ(call.image->orientation(), kit::ImageOrientation::Up);
        // Orientation Up with scale 1 means the pixels themselves were turned, not just labelled.
        EXPECT_EQ(call.image->scale(), 1);
        // Upright, the red half is on the left, or on top for the photo held sideways.
        const int w = call.image->pixelWidth(), h = call.image->pixelHeight();
        const bool sideways = shots[i].exif == 6;
        // Upright, red is sampled at (w/4, h/2) and blue at (3w/4, h/2). For the sideways photo, a
        // quarter turn to the right moves the stored left half to the top: red at (w/2, h/4), blue
        // at (w/2, 3h/4).
        const kit::Pixel red = call.image->pixel(sideways ? w / 2 : w / 4, sideways ? h / 4 : h / 2);
        const kit::Pixel blue = call.image->pixel(sideways ? w / 2 : 3 * w / 4, sideways ? 3 * h / 4 : h / 2);
        // The loose bounds allow for JPEG error while still telling red from blue.
        EXPECT_GT(red.red, 180);
        EXPECT_LT(red.blue, 80);
        EXPECT_GT(blue.blue, 180);
        EXPECT_LT(blue.red, 80);
    }
}

TEST_F(AssetViewTest, APhotoUnpickedBeforeItArrivedIsNeverTold)
{
    photos(2);
    auto view = grid(6);
    // Taps in one turn of the loop, so no fitted photo can come back between them.
    const auto select = [&](int item) { view->didSelectItemAtIndexPath(view->collectionView(), {0, item}); };
    select(1);
    select(2);
    const std::size_t before = kit::InFlight::count();
    select(1); // unpicked while its photo is still being fitted
    // Unpicking a photo whose fit is still running withdraws its in-flight entry at once.
    EXPECT_EQ(kit::InFlight::count(), before - 1) << "nobody waits for a photo no longer picked";
    EXPECT_FALSE(marked(*view, 1));
    EXPECT_EQ(view->currentSelectedCount(), 1);
    waitForFits(*view);
    kit::testing::runUntilIdle();
    ASSERT_EQ(delegate->calls.size(), 1u);
    // Only item 2, assets()[1], is reported; the withdrawn pick's fitted photo is dropped when it
    // arrives.
    EXPECT_EQ(delegate->calls[0].obj, view->assets()[1]);
    EXPECT_TRUE(delegate->calls[0].selected);

    tapItem(*view, 1); // picked again: told once
    waitForFits(*view);
    ASSERT_EQ(delegate->calls.size(), 2u);
    EXPECT_EQ(delegate->calls[1].obj, view->assets()[0]);
    EXPECT_TRUE(delegate->calls[1].selected);
}

namespace {

// The saved photos, each thumbnail made only once the test lets that many through.
class GatedThumbnails : public kit::LocalPhotoLibrary {
public:
    // Raises the total number of thumbnails allowed to start and wakes every waiting thread.
    void allow(int count)
    {
        {
            std::lock_guard lock(mutex_);
            allowed_ = count;
        }
        changed_.notify_all();
    }
    // Calls on the main loop are only counted and never held. Any other thread waits until fewer
    // than allowed_ have started, so allow(n) lets n thumbnails start in total, not n more.
    std::optional<kit::Image> thumbnail(const kit::PhotoAsset& photo) override
    {
        if (kit::RunLoop::main().isCurrentThread()) {
            ++madeOnTheMainLoop; // never held there: the test would wait on itself
        } else {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return started_ < allowed_; });
            ++started_;
        }
        return LocalPhotoLibrary::thumbnail(photo);
    }
    std::atomic<int> madeOnTheMainLoop{0};

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    // allowed_ and started_ are read and written only while holding mutex_.
    int allowed_ = 0;
    int started_ = 0;
};

} // namespace

TEST_F(AssetViewTest, ThumbnailsAreMadeOffTheMainLoopAndJoinInTheAlbumsOrder)
{
    auto library = std::make_shared<GatedThumbnails>();
    kit::PhotoLibrary::setCurrent(library);
    struct LetAllThrough { // so that a failed check leaves no thumbnail waiting
        GatedThumbnails& library;
        ~LetAllThrough()
        {
            // 1 << 20 is far above the three photos, so no thumbnail thread is left waiting.
            library.allow(1 << 20);
            kit::PhotoLibrary::setCurrent(nullptr);
        }
    } letAllThrough{*library};
    photos(3);
    std::vector<std::size_t> seen;
    auto token = kit::NotificationCenter::defaultCenter().addObserver(DDAssetView::refreshedNotification,
        [&](const kit::Notification&) { seen.push_back(DDAssetView::allAssets().size()); });

    auto view = DDAssetView::initWithFrame({0, 0, 375, 600}); // on an empty cache: starts the fill
    screen->view()->addSubview(view);
    kit::testing::runUntilIdle();
    EXPECT_EQ(library->madeOnTheMainLoop, 0) << "the main loop goes on while thumbnails are made";
    EXPECT_TRUE(DDAssetView::isLoading());
    EXPECT_TRUE(DDAssetView::allAssets().empty());

    // With one thumbnail allowed, only the newest photo arrives, and the grid shows it next to the
    // camera tile: two items.
    library->allow(1);
    ASSERT_TRUE(kit::testing::runUntil([] { return !DDAssetView::allAssets().empty(); }));
    settle();
    EXPECT_EQ(DDAssetView::allAssets()[0]->asset.file.filename(), "photo2.png") << "the newest comes first";
    EXPECT_EQ(view->collectionView().numberOfItemsInSection(0), 2) << "the grid shows it without waiting for the rest";

    // allow sets a total, so 3 lets the remaining two thumbnails through.
    library->allow(3);
    waitForThumbnails();
    settle();
    const auto& assets = DDAssetView::allAssets();
    ASSERT_EQ(assets.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        // Indexes run 2, 1, 0, and the grid holds the very same thumbnail images as the cache.
        EXPECT_EQ(assets[i]->index, 2 - std::int64_t(i));
        ASSERT_TRUE(assets[i]->thumbNailImage);
        EXPECT_EQ(view->assets()[i]->thumbNailImage, assets[i]->thumbNailImage);
    }
    EXPECT_EQ(view->collectionView().numberOfItemsInSection(0), 4);
    // At least one notice came with a partial cache and the last came with all three photos.
    EXPECT_GE(seen.size(), 2u);
    EXPECT_EQ(seen.back(), 3u);
    EXPECT_EQ(library->madeOnTheMainLoop, 0);
}

TEST_F(AssetViewTest, APhotoThatCannotBeReadIsNeitherMarkedNorCounted)
{
    struct Case {
        const char* name;
        bool goneAfterTheThumbnail; // else cut short from the start
    };
    const Case cases[] = {{"a truncated PNG", false}, {"a photo removed once its tile showed", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clean();
        delegate->calls.clear();
        photos(1);
        savePhoto("zz-broken.png", 300, 200); // the newest: tile 1
        const auto file = kit::LocalPhotoLibrary::folder() / "zz-broken.png";
        if (!c.goneAfterTheThumbnail)
            std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
        auto view = grid(6);
        ASSERT_EQ(view->assets().size(), 2u);
        EXPECT_EQ(view->assets()[0]->thumbNailImage != nullptr, c.goneAfterTheThumbnail);
        if (c.goneAfterTheThumbnail)
            std::filesystem::remove(file);

        tapItem(*view, 1);
        waitForFits(*view);
        kit::testing::runUntilIdle();
        EXPECT_FALSE(marked(*view, 1));
        EXPECT_FALSE(view->assets()[0]->selected);
        EXPECT_EQ(view->currentSelectedCount(), 0);
        EXPECT_TRUE(delegate->calls.empty()) << "nothing is attached";
        auto& overlay = kit::StatusOverlay::shared();
        EXPECT_TRUE(overlay.isVisible() && overlay.mark() == kit::StatusOverlay::Mark::Error);
        // The refusal shows an error overlay with DDAssetView::unreadableText.
        EXPECT_EQ(overlay.text(), DDAssetView::unreadableText);

        tapItem(*view, 2); // the readable photo is picked as ever
        waitForFits(*view);
        ASSERT_EQ(delegate->calls.size(), 1u);
        EXPECT_EQ(view->currentSelectedCount(), 1);
        // Removing the grid before the next case, which starts by cleaning everything again.
        view->removeFromSuperview();
    }
}
