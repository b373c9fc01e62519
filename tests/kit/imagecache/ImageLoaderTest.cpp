/*
 * Tests kit::ImageLoader against a FakeService that answers, holds or refuses set paths, each test
 * over an ImageCache kept in its own folder. Every load runs through the main RunLoop: the
 * loader's Completion and Progress callbacks are recorded into an Outcome, and waitFor pumps the
 * loop until the recorded state says the work is over. The tests check where each picture came
 * from (None for the network, Memory, or Disk), how large it is decoded for a tile or for the
 * screen, and how one address's download is shared, marked as failed or cancelled. They also check
 * that downloads queue for slots by priority and that decoding work stays within a PictureWork
 * byte bound.
 */
#include "kit/imagecache/ImageLoader.h"

#include "kit/foundation/Paths.h"
#include "kit/foundation/RunLoop.h"
#include "kit/net/HttpClient.h"
#include "kit/ui/Screen.h"
#include "tests/kit/imagecache/Pictures.h"
#include "tests/support/ClosedPort.h"
#include "tests/support/FakeService.h"
#include "tests/support/HostilePictures.h"

#include <gtest/gtest.h>

using namespace kit::test;
using tillora::test::FakeAnswer;
using tillora::test::FakeService;
using tillora::test::kExchangeGuardSeconds;
using tillora::test::quartersPNG;

namespace {

// Everything one load reports; done is set by the completion alone, so waiting on it waits for the
// final callback.
struct Outcome {
    bool done = false;
    bool onMainThread = false;
    kit::ImagePtr image;
    std::optional<kit::Error> error;
    kit::ImageCacheType from = kit::ImageCacheType::None;
    std::string url;
    // Each pair is (bytes received so far, expected length) in the order the progress callback
    // reported them.
    std::vector<std::pair<std::int64_t, std::int64_t>> progress;
};

// Captures outcome by reference, so the Outcome must outlive the load. It fails the test if a load
// completes twice and records whether the completion ran on the main run loop's thread.
kit::ImageLoader::Completion recordInto(Outcome& outcome)
{
    return [&outcome](kit::ImagePtr image, const std::optional<kit::Error>& error, kit::ImageCacheType from,
               const std::string& url) {
        EXPECT_FALSE(outcome.done) << "completed twice";
        outcome.done = true;
        outcome.onMainThread = kit::RunLoop::main().isCurrentThread();
        outcome.image = std::move(image);
        outcome.error = error;
        outcome.from = from;
        outcome.url = url;
    };
}

// Appends every report, so tests can check the sequence is strictly increasing and compare two
// loads' sequences whole.
kit::ImageLoader::Progress progressInto(Outcome& outcome)
{
    return
        [&outcome](std::int64_t received, std::int64_t expected) { outcome.progress.emplace_back(received, expected); };
}

// Only body and content type are set; the status and mode keep FakeAnswer's defaults unless a test
// changes them.
FakeAnswer picture(std::string bytes, std::string contentType = "image/png")
{
    FakeAnswer answer;
    answer.body = std::move(bytes);
    answer.contentType = std::move(contentType);
    return answer;
}

// Pumps the main run loop until done returns true, passing kExchangeGuardSeconds to runUntil as
// its limit; every caller asserts on the result.
bool waitFor(const std::function<bool()>& done)
{
    return kit::RunLoop::main().runUntil(done, kExchangeGuardSeconds);
}

// Starts one load and waits for its completion, keeping the Cancellable in a local for the whole
// wait.
Outcome load(kit::ImageLoader& loader, const std::string& url, unsigned options = kit::ImageLoadOptions::None)
{
    Outcome outcome;
    kit::Cancellable loading = loader.load(url, options, progressInto(outcome), recordInto(outcome));
    // Even a memory hit must answer later on the run loop, never from inside load itself.
    EXPECT_FALSE(outcome.done); // never within the call
    EXPECT_TRUE(waitFor([&] { return outcome.done; }));
    return outcome;
}

// Counts exact path matches among all requests the service has seen, adding one for each true
// comparison.
size_t requestsFor(const FakeService& service, const std::string& path)
{
    size_t count = 0;
    for (const auto& request : service.requests())
        count += request.path == path;
    return count;
}

// Naming the folder after the running test keeps each test's disk cache apart from the others'.
class ImageLoaderTest : public ::testing::Test {
protected:
    std::filesystem::path folder = kit::dataHome() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    FakeService service;
};

} // namespace

// The single request per path at the end proves the memory and disk answers never touched the
// network.
TEST_F(ImageLoaderTest, DownloadsThenAnswersFromMemoryThenFromDisk)
{
    service.answer("/red.png", picture(pngOf(red)));
    service.answer("/blue.jpg", picture(jpegOf(blue), "image/jpeg"));
    struct Case {
        const char* path;
        kit::Pixel colour;
    };
    // A PNG and a JPEG, so both decoders are run; near allows for JPEG's lossy colours at pixel
    // (4, 3).
    for (const Case& c : {Case{"/red.png", red}, Case{"/blue.jpg", blue}}) {
        SCOPED_TRACE(c.path);
        const std::string url = service.baseURL() + c.path;
        {
            kit::ImageCache cache(folder);
            kit::ImageLoader loader(cache);
            Outcome downloaded = load(loader, url);
            ASSERT_FALSE(downloaded.error) << downloaded.error->description;
            ASSERT_TRUE(downloaded.image);
            EXPECT_TRUE(downloaded.onMainThread);
            EXPECT_EQ(downloaded.from, kit::ImageCacheType::None);
            EXPECT_EQ(downloaded.url, url);
            EXPECT_TRUE(near(downloaded.image->pixel(4, 3), c.colour));
            EXPECT_EQ(service.lastRequest(c.path)->method, "GET");

            Outcome again = load(loader, url);
            EXPECT_EQ(again.from, kit::ImageCacheType::Memory);
            // The same ImagePtr, not merely an equal picture: the memory cache hands back the
            // object it stored.
            EXPECT_EQ(again.image, downloaded.image);
        }
        kit::ImageCache freshCache(folder);
        kit::ImageLoader freshLoader(freshCache);
        Outcome fromDisk = load(freshLoader, url);
        EXPECT_EQ(fromDisk.from, kit::ImageCacheType::Disk);
        ASSERT_TRUE(fromDisk.image);
        EXPECT_TRUE(near(fromDisk.image->pixel(4, 3), c.colour));
        EXPECT_EQ(requestsFor(service, c.path), 1u);
    }
}

// Each picture is checked once from the network and once from a fresh cache that reads the stored
// bytes.
TEST_F(ImageLoaderTest, AHugePictureIsDecodedForTheScreenFromTheNetworkAndFromDisk)
{
    struct Case {
        const char* path;
        int width, height;
        bool interlaced;
    };
    // A few hundred kilobytes each that claim 96 MB and 256 MB decoded; the interlaced one is read
    // only as far as its first pass.
    const Case cases[] = {
        {"/huge.png", 6000, 4000, false},
        {"/huge-interlaced.png", 8000, 8000, true},
        {"/photo-interlaced.png", 1280, 960, true},
    };
    const kit::Screen& screen = kit::Screen::main();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The corners are expected red at the top left and blue at the bottom right, which shows
        // the whole picture was scaled and not cropped.
        service.answer(c.path, picture(asText(quartersPNG(c.width, c.height, {red, blue, red, blue}, c.interlaced))));
        const std::string url = service.baseURL() + c.path;
        auto expectForTheScreen = [&](const Outcome& outcome) {
            ASSERT_TRUE(outcome.image);
            const kit::Image& image = *outcome.image;
            // Within the budget, yet wide enough to fill the viewer's width at the screen's scale.
            EXPECT_LE(std::int64_t(image.pixelWidth()) * image.pixelHeight(),
                kit::PictureBudget::ofScreen().pixelsFor(c.width, c.height));
            EXPECT_GE(image.pixelWidth(), screen.bounds().width() * screen.scale());
            // The point size keeps the original width: a picture decoded 1500 pixels wide from
            // 6000 carries scale 0.25, so its width in points is 1500 / 0.25 = 6000, within one
            // pixel's worth.
            EXPECT_NEAR(image.size().width, c.width, 1 / image.scale());
            EXPECT_EQ(image.pixel(0, 0), red);
            EXPECT_EQ(image.pixel(image.pixelWidth() - 1, image.pixelHeight() - 1), blue);
        };
        {
            kit::ImageCache cache(folder);
            kit::ImageLoader loader(cache);
            Outcome downloaded = load(loader, url);
            EXPECT_EQ(downloaded.from, kit::ImageCacheType::None);
            expectForTheScreen(downloaded);
        }
        // The disk keeps the bytes as they came; they are never decoded whole either.
        kit::ImageCache freshCache(folder);
        kit::ImageLoader freshLoader(freshCache);
        Outcome fromDisk = load(freshLoader, url);
        EXPECT_EQ(fromDisk.from, kit::ImageCacheType::Disk);
        expectForTheScreen(fromDisk);
    }
}

// A tile holds only what it shows; the viewer of the same address gets its own, larger picture; a
// tile takes the viewer's when memory has it, or when the viewer's is on its way.
TEST_F(ImageLoaderTest, ATileIsDecodedForTheTileAndTheViewerOfItsAddressForTheScreen)
{
    // Large enough that a tile's budget gives a picture narrower than the screen.
    constexpr int width = 4000, height = 3000;
    service.answer("/photo.png", picture(asText(quartersPNG(width, height, {red, blue, red, blue}))));
    const std::string url = service.baseURL() + "/photo.png";
    const kit::PictureBudget budget = kit::PictureBudget::ofScreen();
    const kit::Screen& screen = kit::Screen::main();
    const double screenPixels = screen.bounds().width() * screen.scale();
    auto expectForTile = [&](const kit::ImagePtr& image) {
        ASSERT_TRUE(image);
        EXPECT_LE(std::int64_t(image->pixelWidth()) * image->pixelHeight(),
            budget.pixelsFor(width, height, kit::PictureFit::Tile));
        // Its shorter side fills the largest tile the app shows, 100 points.
        EXPECT_GE(image->pixelHeight(), 100 * screen.scale());
        EXPECT_LT(image->pixelWidth(), screenPixels);
        EXPECT_EQ(image->pixel(image->pixelWidth() - 1, image->pixelHeight() - 1), blue);
    };
    auto expectForScreen = [&](const kit::ImagePtr& image) {
        ASSERT_TRUE(image);
        EXPECT_GE(image->pixelWidth(), screenPixels);
    };
    {
        kit::ImageCache cache(folder);
        kit::ImageLoader loader(cache);
        Outcome tile = load(loader, url, kit::ImageLoadOptions::Tile);
        EXPECT_EQ(tile.from, kit::ImageCacheType::None);
        expectForTile(tile.image);

        // Memory holds only the tile's smaller picture, so the viewer's answer is decoded again
        // from the bytes on disk rather than downloaded.
        Outcome viewer = load(loader, url);
        EXPECT_EQ(viewer.from, kit::ImageCacheType::Disk);
        expectForScreen(viewer.image);

        // The larger viewer picture in memory also serves a tile, so no smaller copy is decoded.
        Outcome tileAgain = load(loader, url, kit::ImageLoadOptions::Tile);
        EXPECT_EQ(tileAgain.from, kit::ImageCacheType::Memory);
        EXPECT_EQ(tileAgain.image, viewer.image);
    }
    kit::ImageCache fresh(folder);
    kit::ImageLoader freshLoader(fresh);
    Outcome tileFromDisk = load(freshLoader, url, kit::ImageLoadOptions::Tile);
    EXPECT_EQ(tileFromDisk.from, kit::ImageCacheType::Disk);
    expectForTile(tileFromDisk.image);

    // At the same time, in either order: the viewer's is never the tile's smaller picture.
    for (bool viewerFirst : {true, false}) {
        SCOPED_TRACE(viewerFirst ? "the viewer's load first" : "the tile's load first");
        // Clearing memory makes both concurrent loads start from the disk.
        fresh.clearMemory();
        Outcome viewer, tile;
        std::vector<kit::Cancellable> loading;
        // Both loads are started before the loop runs, so neither can finish before the other is
        // asked for.
        for (bool forViewer : {viewerFirst, !viewerFirst})
            loading.push_back(
                freshLoader.load(url, forViewer ? kit::ImageLoadOptions::None : kit::ImageLoadOptions::Tile, {},
                    recordInto(forViewer ? viewer : tile)));
        ASSERT_TRUE(waitFor([&] { return viewer.done && tile.done; }));
        expectForScreen(viewer.image);
        // When the viewer's load is first, the tile takes its picture; when the tile's is first,
        // the viewer still gets a screen-sized one and the tile keeps its own.
        if (viewerFirst)
            EXPECT_EQ(tile.image, viewer.image);
        else
            expectForTile(tile.image);
    }
    // One request covers every load in this test, including those from the fresh cache.
    EXPECT_EQ(requestsFor(service, "/photo.png"), 1u);
}

// A farmer taps a tile while it is still coming: the viewer takes the same download, decoded again
// for the screen, whatever becomes of the tile's load.
TEST_F(ImageLoaderTest, AViewerOpenedWhileItsTileDownloadsTakesTheSameDownload)
{
    // What becomes of the tile's load while the viewer waits on the same download.
    enum class Tile { answers, fails, isCancelled };
    const struct {
        const char* path;
        Tile tile;
        // Counted over the whole case; a cancelled tile leaves the viewer to send its own request.
        std::size_t requests; // of the address in all
    } cases[] = {
        {"/answers.png", Tile::answers, 1}, {"/fails.png", Tile::fails, 1},
        {"/cancelled.png", Tile::isCancelled, 2}, // the viewer downloads it itself
    };
    constexpr int width = 4000, height = 3000;
    const double screenPixels = kit::Screen::main().bounds().width() * kit::Screen::main().scale();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        service.answer(c.path,
            c.tile == Tile::fails ? FakeAnswer{"gone", 404}
                                  : picture(asText(quartersPNG(width, height, {red, blue, red, blue}))));
        // The service keeps the request unanswered until release, so the viewer is started while
        // the tile's download is still open.
        service.hold(c.path);
        const std::string url = service.baseURL() + c.path;
        kit::ImageCache cache(folder);
        kit::ImageLoader loader(cache);

        Outcome tile, viewer;
        kit::Cancellable tileLoad = loader.load(url, kit::ImageLoadOptions::Tile, {}, recordInto(tile));
        // Waiting until the request has reached the service ensures the viewer joins a download
        // already under way.
        ASSERT_TRUE(waitFor([&] { return service.lastRequest(c.path).has_value(); }));
        kit::Cancellable viewerLoad = loader.load(url, kit::ImageLoadOptions::None, {}, recordInto(viewer));
        // After the tile cancels, the viewer's own request is sent; waiting for the second request
        // ensures both are held before the releases below let each of them go.
        if (c.tile == Tile::isCancelled) {
            tileLoad.cancel();
            ASSERT_TRUE(waitFor([&] { return requestsFor(service, c.path) == 2; }));
            service.release(c.path);
        }
        service.release(c.path);
        ASSERT_TRUE(waitFor([&] { return viewer.done; }));
        // Lets any callbacks still queued behind the viewer's completion, such as the tile's, run
        // before the checks.
        kit::RunLoop::main().runUntilIdle();

        EXPECT_EQ(requestsFor(service, c.path), c.requests);
        if (c.tile == Tile::fails) {
            EXPECT_TRUE(tile.done);
            EXPECT_FALSE(viewer.image);
            ASSERT_TRUE(viewer.error);
            // A failed shared download reports one and the same error to every load that was
            // waiting on it.
            EXPECT_EQ(viewer.error, tile.error);
            continue;
        }
        ASSERT_TRUE(viewer.image);
        EXPECT_GE(viewer.image->pixelWidth(), screenPixels);
        EXPECT_EQ(tile.done, c.tile == Tile::answers);
        if (c.tile == Tile::answers) {
            ASSERT_TRUE(tile.image);
            EXPECT_LT(tile.image->pixelWidth(), screenPixels);
            // The viewer is decoded from the bytes the tile's download wrote to disk, so its
            // source is Disk even though it waited on the network.
            EXPECT_EQ(viewer.from, kit::ImageCacheType::Disk);
        }
    }
}

// A known Content-Length is reported as the expected length; a chunked body has none and reports
// -1.
TEST_F(ImageLoaderTest, ReportsProgressWithTheExpectedLengthOrMinusOne)
{
    std::string big = noisyPng(200, 200);
    FakeAnswer chunked = picture(big);
    chunked.mode = FakeAnswer::Mode::Chunked;
    service.answer("/known.png", picture(big));
    service.answer("/chunked.png", chunked);
    kit::ImageCache cache(folder);
    kit::ImageLoader loader(cache);

    struct Case {
        const char* path;
        std::int64_t expected;
    };
    for (const Case& c : {Case{"/known.png", std::int64_t(big.size())}, Case{"/chunked.png", -1}}) {
        SCOPED_TRACE(c.path);
        Outcome outcome = load(loader, service.baseURL() + c.path);
        ASSERT_TRUE(outcome.image);
        EXPECT_EQ(outcome.image->pixelWidth(), 200);
        // At least two reports, each with received strictly greater than the one before, ending at
        // the full body size.
        ASSERT_GE(outcome.progress.size(), 2u);
        for (size_t i = 0; i < outcome.progress.size(); ++i) {
            EXPECT_EQ(outcome.progress[i].second, c.expected);
            if (i > 0) {
                EXPECT_GT(outcome.progress[i].first, outcome.progress[i - 1].first);
            }
        }
        EXPECT_EQ(outcome.progress.back().first, std::int64_t(big.size()));
    }
}

// A 404 and a body that is not a picture each mark their address, so a plain second load is
// refused without a request.
TEST_F(ImageLoaderTest, AFailedAddressIsNotTriedAgainUnlessAsked)
{
    FakeAnswer missing = picture("no such picture", "text/html");
    missing.status = 404;
    service.answer("/missing.png", missing);
    service.answer("/page.png", picture("<html>a page, not a picture</html>", "text/html"));
    kit::ImageCache cache(folder);
    kit::ImageLoader loader(cache);

    struct Case {
        const char* path;
        kit::Error error;
    };
    // An HTTP failure carries kHttpErrorDomain and -1011; undecodable data carries
    // kImageLoaderErrorDomain and code 2.
    for (const Case& c : {Case{"/missing.png", {kit::kHttpErrorDomain, -1011, "Request failed: not found (404)"}},
             Case{"/page.png", {kit::kImageLoaderErrorDomain, 2, "The downloaded data is not a picture"}}}) {
        SCOPED_TRACE(c.path);
        const std::string url = service.baseURL() + c.path;
        Outcome failed = load(loader, url);
        EXPECT_FALSE(failed.image);
        EXPECT_EQ(failed.error, c.error);
        // A failed load writes nothing to disk.
        EXPECT_FALSE(cache.diskImageExists(url));

        // The refusal is code 1 in kImageLoaderErrorDomain, and the request count stays at one.
        Outcome refused = load(loader, url);
        ASSERT_TRUE(refused.error);
        EXPECT_EQ(refused.error->domain, kit::kImageLoaderErrorDomain);
        EXPECT_EQ(refused.error->code, 1);
        EXPECT_EQ(requestsFor(service, c.path), 1u);

        service.answer(c.path, picture(pngOf(red)));
        // RetryFailed overrides the mark and sends a second request, which now succeeds.
        Outcome retried = load(loader, url, kit::ImageLoadOptions::RetryFailed);
        EXPECT_TRUE(retried.image);
        EXPECT_EQ(requestsFor(service, c.path), 2u);
        // Clearing memory forces the next plain load past the memory cache, so it must not be
        // refused by the earlier mark.
        cache.clearMemory();
        EXPECT_TRUE(load(loader, url).image); // a success clears the mark
    }

    // An empty address fails with code -1000.
    Outcome noAddress = load(loader, "");
    ASSERT_TRUE(noAddress.error);
    EXPECT_EQ(noAddress.error->code, -1000);
}

// Unlike the failures above, a connection refused by a closed port is not marked, so the second
// attempt fails with the same network error instead of code 1.
TEST_F(ImageLoaderTest, ANetworkFailureMayBeTriedAgain)
{
    tillora::test::ClosedPort gone;
    const std::string closed = gone.baseURL() + "/pic.png";
    kit::ImageCache cache(folder);
    kit::ImageLoader loader(cache);
    for (int attempt = 0; attempt < 2; ++attempt) {
        Outcome outcome = load(loader, closed);
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->domain, kit::kURLErrorDomain);
        EXPECT_EQ(outcome.error->code, -1004);
    }
}

// Three loads of one address are started before any work runs, and the middle one is cancelled at
// once.
TEST_F(ImageLoaderTest, ConcurrentLoadsOfOneAddressShareOneDownload)
{
    service.answer("/shared.png", picture(noisyPng(100, 100)));
    kit::ImageCache cache(folder);
    kit::ImageLoader loader(cache);
    const std::string url = service.baseURL() + "/shared.png";

    Outcome first, second, cancelled;
    kit::Cancellable firstLoad = loader.load(url, kit::ImageLoadOptions::None, progressInto(first), recordInto(first));
    kit::Cancellable dropped =
        loader.load(url, kit::ImageLoadOptions::None, progressInto(cancelled), recordInto(cancelled));
    kit::Cancellable secondLoad =
        loader.load(url, kit::ImageLoadOptions::LowPriority, progressInto(second), recordInto(second));
    dropped.cancel();
    ASSERT_TRUE(waitFor([&] { return first.done && second.done; }));
    kit::RunLoop::main().runUntilIdle();

    // Both remaining loads share one request and one ImagePtr and see identical progress
    // sequences; a LowPriority load joins the running one rather than waiting.
    EXPECT_EQ(requestsFor(service, "/shared.png"), 1u);
    ASSERT_TRUE(first.image);
    EXPECT_EQ(first.image, second.image);
    EXPECT_FALSE(first.progress.empty());
    EXPECT_EQ(first.progress, second.progress);
    // A cancelled load gets neither progress nor a completion.
    EXPECT_FALSE(cancelled.done);
    EXPECT_TRUE(cancelled.progress.empty());
}

// With one slot held by a download that never answers, queued loads start only when that load is
// cancelled, and normal priority goes before LowPriority even when asked later.
TEST_F(ImageLoaderTest, CancellingTheLastLoadFreesItsSlotAndLowPriorityWaitsBehind)
{
    FakeAnswer never;
    never.mode = FakeAnswer::Mode::NeverAnswer;
    service.answer("/held.png", never);
    service.answer("/low.png", picture(pngOf(red)));
    service.answer("/normal.png", picture(pngOf(blue)));
    kit::ImageCache cache(folder);
    // The second argument limits the loader to one download at a time.
    kit::ImageLoader loader(cache, 1); // one download at a time

    Outcome held, low, normal;
    kit::Cancellable heldLoad =
        loader.load(service.baseURL() + "/held.png", kit::ImageLoadOptions::None, {}, recordInto(held));
    // Waiting for the request ensures held owns the only slot before the other two are queued.
    ASSERT_TRUE(waitFor([&] { return service.lastRequest("/held.png").has_value(); }));
    kit::Cancellable lowLoad =
        loader.load(service.baseURL() + "/low.png", kit::ImageLoadOptions::LowPriority, {}, recordInto(low));
    kit::Cancellable normalLoad =
        loader.load(service.baseURL() + "/normal.png", kit::ImageLoadOptions::None, {}, recordInto(normal));
    // The cache answers in order, so once this probe is answered both loads wait for the slot.
    bool probed = false;
    // The probe goes through the same disk cache as the loads' lookups, so its answer comes after
    // both have missed and queued for the slot; cancelling held there frees it.
    cache.queryDiskCache("probe", [&](kit::ImagePtr, kit::ImageCacheType) {
        probed = true;
        heldLoad.cancel();
    });
    ASSERT_TRUE(waitFor([&] { return low.done && normal.done; }));
    EXPECT_TRUE(probed);
    EXPECT_FALSE(held.done);

    std::vector<std::string> order;
    for (const auto& request : service.requests())
        order.push_back(request.path);
    // Low was asked before normal, yet normal's request came first.
    EXPECT_EQ(order, (std::vector<std::string>{"/held.png", "/normal.png", "/low.png"}));
}

// A loader destroyed while its download is open must never call the completion, even once the
// download times out.
TEST_F(ImageLoaderTest, ALoaderGoneMidDownloadCallsNobody)
{
    FakeAnswer never;
    never.mode = FakeAnswer::Mode::NeverAnswer;
    service.answer("/held.png", never);
    // A manual clock lets advance move time past the time-out without waiting for it.
    kit::RunLoop::main().useManualClock(1'700'000'000);
    kit::ImageCache cache(folder);
    Outcome outcome;
    {
        kit::ImageLoader loader(cache);
        kit::Cancellable loading =
            loader.load(service.baseURL() + "/held.png", kit::ImageLoadOptions::None, {}, recordInto(outcome));
        ASSERT_TRUE(waitFor([&] { return service.lastRequest("/held.png").has_value(); }));
    }
    kit::RunLoop::main().advance(60); // past the download's time-out
    kit::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(outcome.done);
}

// Many pictures loaded at once must keep the peak of reserved PictureWork bytes within the bound,
// except that one picture larger than the bound may run alone.
TEST_F(ImageLoaderTest, LargeBodiesAtOnceStayWithinTheWorkBoundFromTheNetworkAndFromDisk)
{
    constexpr std::int64_t headerBytes = 32 * 1024;
    // Room reserved for first bytes: headerSlots downloads of headerBytes each, on top of each
    // case's workBytes.
    constexpr std::int64_t headerRoom = kit::PictureWork::headerSlots * headerBytes;
    struct Picture {
        int width, height, count;
    };
    struct Case {
        const char* name;
        std::vector<Picture> pictures;
        std::int64_t workBytes; // besides the headers' room
        FakeAnswer::Mode mode = FakeAnswer::Mode::Normal;
    };
    // A 500 x 500 noisy JPEG is about 400 KB, and 1 MB decoded.
    const Case cases[] = {
        {"six at once, room for two", {{500, 500, 6}}, 3'000'000},
        {"one larger than the bound runs alone", {{200, 200, 3}, {900, 900, 1}, {200, 200, 3}}, 1'500'000},
        {"bodies of unknown length", {{300, 300, 3}}, 26'000'000, FakeAnswer::Mode::Chunked},
    };
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        struct Expected {
            std::string url;
            int width;
            std::int64_t cost, costFromDisk;
        };
        std::vector<Expected> expected;
        for (const Picture& p : c.pictures) {
            for (int i = 0; i < p.count; ++i) {
                const std::string path = "/noise-" + std::to_string(serial++) + ".jpg";
                FakeAnswer answer = picture(noisyJpeg(p.width, p.height), "image/jpeg");
                answer.mode = c.mode;
                // A body of unknown length is held as the longest a picture may be until it has all come.
                const std::int64_t pixels = std::int64_t(p.width) * p.height * 4, bytes = answer.body.size();
                // 20 << 20 is 20,971,520 bytes, charged from the network while a chunked body's
                // length is unknown; from disk the real length is charged.
                const std::int64_t announced = c.mode == FakeAnswer::Mode::Chunked ? 20 << 20 : bytes;
                expected.push_back({service.baseURL() + path, p.width, announced + pixels, bytes + pixels});
                service.answer(path, answer);
            }
        }
        // Continues the serial across cases, so every case uses new addresses and nothing is
        // already on disk.
        const std::int64_t bound = c.workBytes + headerRoom;
        // The second pass uses a fresh cache over the same folder, so every load is answered from
        // the files the first pass wrote.
        for (const bool fromDisk : {false, true}) {
            SCOPED_TRACE(fromDisk ? "from disk" : "from the network");
            std::int64_t largest = 0;
            for (const Expected& e : expected)
                largest = std::max(largest, fromDisk ? e.costFromDisk : e.cost);
            // Within the bound, or alone with no other work beside it but first bytes.
            const std::int64_t most = std::max(bound, largest + headerRoom);
            kit::PictureWork work(bound, headerBytes);
            // Handing the cache this PictureWork makes the loader's decoding and body bytes count
            // against the bound being measured.
            kit::ImageCache cache(folder, kit::ImageCache::defaultMemoryCostLimit,
                kit::ImageCache::defaultDiskSizeLimit, kit::PictureBudget::ofScreen(), work);
            kit::ImageLoader loader(cache);
            std::vector<Outcome> outcomes(expected.size());
            std::vector<kit::Cancellable> loads;
            for (size_t i = 0; i < expected.size(); ++i)
                loads.push_back(loader.load(expected[i].url, kit::ImageLoadOptions::None, {}, recordInto(outcomes[i])));
            ASSERT_TRUE(waitFor([&] {
                return std::all_of(outcomes.begin(), outcomes.end(), [](const Outcome& o) { return o.done; });
            }));
            for (size_t i = 0; i < expected.size(); ++i) {
                ASSERT_TRUE(outcomes[i].image) << expected[i].url;
                EXPECT_EQ(outcomes[i].image->pixelWidth(), expected[i].width);
                EXPECT_EQ(outcomes[i].from, fromDisk ? kit::ImageCacheType::Disk : kit::ImageCacheType::None);
            }
            EXPECT_TRUE(cache.diskImageExists(expected.back().url)); // every write is done
            EXPECT_LE(work.peak(), most);
            // The peak reaches at least the largest single picture's cost, so the cost was really
            // charged.
            EXPECT_GE(work.peak(), largest);
            // Every grant comes back, once the threads that carried a picture's work drop their tasks.
            EXPECT_TRUE(waitFor([&] { return work.held() == 0; })) << work.held();
        }
    }
}

// A download stops at its first bytes until the bound has room for the rest, and cancelling one of
// two waiting downloads returns its reserved first bytes.
TEST_F(ImageLoaderTest, ADownloadWaitsAtItsFirstBytesForRoomAndACancelledOneGivesItsPlaceBack)
{
    constexpr std::int64_t headerBytes = 64 * 1024;
    const std::string body = noisyJpeg(500, 500);
    service.answer("/waits.jpg", picture(body, "image/jpeg"));
    service.answer("/cancelled.jpg", picture(body, "image/jpeg"));
    // 4,000,000 for work plus room for headerSlots downloads' first bytes.
    kit::PictureWork work(4'000'000 + kit::PictureWork::headerSlots * headerBytes, headerBytes);
    kit::ImageCache cache(folder, kit::ImageCache::defaultMemoryCostLimit, kit::ImageCache::defaultDiskSizeLimit,
        kit::PictureBudget::ofScreen(), work);
    kit::ImageLoader loader(cache);

    // Other work holds nearly all of the bound.
    kit::PictureWork::Grant other;
    // The room is free, so the grant arrives within ask; it holds 3,500,000 until other is reset.
    kit::Cancellable otherAsk = work.ask(3'500'000, [&](kit::PictureWork::Grant grant) { other = std::move(grant); });
    ASSERT_TRUE(other);

    Outcome cancelled, waits;
    kit::Cancellable cancelledLoad = loader.load(service.baseURL() + "/cancelled.jpg", kit::ImageLoadOptions::None,
        progressInto(cancelled), recordInto(cancelled));
    kit::Cancellable waitsLoad = loader.load(
        service.baseURL() + "/waits.jpg", kit::ImageLoadOptions::None, progressInto(waits), recordInto(waits));
    // Pieces are at most 16 KiB: past this, the next one would pass the first bytes' room.
    auto atItsFirstBytes = [&](const Outcome& outcome) {
        // A report past 48 KiB means the next piece would pass 64 KiB, so the download is at its
        // limit.
        return !outcome.progress.empty() && outcome.progress.back().first > headerBytes - 16 * 1024;
    };
    ASSERT_TRUE(waitFor([&] { return atItsFirstBytes(cancelled) && atItsFirstBytes(waits); }));
    kit::RunLoop::main().runUntilIdle();
    EXPECT_LE(cancelled.progress.back().first, headerBytes);
    EXPECT_LE(waits.progress.back().first, headerBytes);
    // Each waiting download holds exactly headerBytes beside the other grant.
    EXPECT_EQ(work.held(), 3'500'000 + 2 * headerBytes);

    cancelledLoad.cancel(); // it asked first; the other takes its place
    // Its room goes back once the transfer thread lets go of the piece it may still be weighing.
    EXPECT_TRUE(waitFor([&] { return work.held() == 3'500'000 + headerBytes; })) << work.held();
    // Releasing the other grant leaves room for the waiting download's full body and decode, so it
    // can finish.
    other = {};
    ASSERT_TRUE(waitFor([&] { return waits.done; }));
    ASSERT_TRUE(waits.image);
    EXPECT_EQ(waits.progress.back().first, std::int64_t(body.size()));
    EXPECT_FALSE(cancelled.done);
    EXPECT_TRUE(cache.diskImageExists(service.baseURL() + "/waits.jpg"));
    // Once the load is done, every byte it was granted is returned.
    EXPECT_TRUE(waitFor([&] { return work.held() == 0; })) << work.held();
}
