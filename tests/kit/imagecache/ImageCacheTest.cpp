/*
 * Tests a two-level image cache: MemoryCache with its cost limit, DiskCache with its size limit
 * and index file, ImageCache which combines the two and answers queries on a later turn of the run
 * loop, and PictureBudget, which decides how many pixels a picture from disk is decoded to. Each
 * test gets its own folder named after the test. ImageCache instances are closed in an inner scope
 * before a fresh one reopens the same folder, so disk hits come from what was written, not from
 * memory. The query helper spins the loop until its callback fires and checks that the callback
 * never runs before queryDiskCache returns. Later tests check that hostile keys become
 * 32-hex-digit file names, that files are the owner's alone, and that decoded sizes follow the
 * budget.
 */
#include "kit/imagecache/ImageCache.h"

#include "kit/foundation/Paths.h"
#include "kit/foundation/RunLoop.h"
#include "kit/imagecache/DiskCache.h"
#include "kit/imagecache/MemoryCache.h"
#include "kit/testing/Loop.h"
#include "tests/kit/imagecache/Pictures.h"
#include "tests/support/ExifJpeg.h"
#include "tests/support/HostilePictures.h"
#include "tests/support/PrivateModes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <algorithm>

using namespace kit::test;

namespace {

// A folder of its own for each test, so tests run in one process do not meet.
std::filesystem::path testRoot()
{
    return kit::dataHome() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

std::filesystem::path cacheFolder()
{
    // One level below the test root, so that the hostile-keys test can check that nothing appears
    // beside it.
    return testRoot() / "ImageCache";
}

// Filled in by the callback; done is needed because image is null on a miss, so image alone cannot
// show that an answer has arrived.
struct Answer {
    bool done = false;
    kit::ImagePtr image;
    kit::ImageCacheType from = kit::ImageCacheType::None;
};

Answer query(kit::ImageCache& cache, const std::string& key)
{
    Answer answer;
    // The callback captures answer by reference; runUntil below keeps this frame alive while the
    // loop delivers the answer.
    cache.queryDiskCache(key, [&](kit::ImagePtr image, kit::ImageCacheType from) {
        answer = {true, std::move(image), from};
    });
    EXPECT_FALSE(answer.done); // always in a later turn of the loop
    EXPECT_TRUE(kit::testing::runUntil([&] { return answer.done; }));
    return answer;
}

// Wraps a picture in the shared const pointer the caches take; comparing two such pointers
// compares identity, not pixels.
kit::ImagePtr shared(kit::Image image)
{
    return std::make_shared<const kit::Image>(std::move(image));
}

} // namespace

TEST(MemoryCache, DropsTheLeastRecentlyUsedPastItsCostLimit)
{
    // Each 8 x 6 picture costs 192 bytes; room for two.
    kit::MemoryCache memory(2 * 192);
    memory.insert("a", shared(solid(red)));
    memory.insert("b", shared(solid(red)));
    ASSERT_TRUE(memory.find("a")); // a is now the more recent
    memory.insert("c", shared(solid(blue)));
    EXPECT_TRUE(memory.find("a"));
    EXPECT_FALSE(memory.find("b"));
    EXPECT_TRUE(memory.find("c"));
    EXPECT_EQ(memory.totalCost(), 2 * 192);

    memory.insert("c", shared(solid(blue, 4, 4))); // replacing counts the new cost only
    // c was 192 bytes and is now 4 x 4 x 4 = 64, next to a's 192.
    EXPECT_EQ(memory.totalCost(), 192 + 64);
    memory.insert("huge", shared(solid(blue, 100, 100))); // dearer than the whole limit: not kept
    EXPECT_FALSE(memory.find("huge"));
    // Refusing huge evicted nothing: a is still present.
    EXPECT_TRUE(memory.find("a"));
    memory.clear();
    EXPECT_EQ(memory.totalCost(), 0);
    EXPECT_FALSE(memory.find("a"));
}

TEST(ImageCache, AnswersFromMemoryThenFromDiskInAFreshInstance)
{
    const std::string key = "http://127.0.0.1/pic/1.png";
    kit::ImagePtr picture = shared(solid(red));
    {
        kit::ImageCache cache(cacheFolder());
        // A miss still answers through the callback, with ImageCacheType::None.
        EXPECT_EQ(query(cache, key).from, kit::ImageCacheType::None);
        // No original bytes are given here, yet the fresh instance below decodes an 8-wide red
        // picture from disk, so the disk copy is made from the image itself.
        cache.storeImage(picture, key, true);
        // The same pointer comes back: memory keeps the shared image itself.
        EXPECT_EQ(cache.imageFromMemoryCache(key), picture);
        Answer fromMemory = query(cache, key);
        EXPECT_EQ(fromMemory.from, kit::ImageCacheType::Memory);
        EXPECT_EQ(fromMemory.image, picture);
        EXPECT_TRUE(cache.diskImageExists(key));
    }

    // The first instance was destroyed at the closing brace, so this one starts with empty memory
    // and shares only the folder.
    kit::ImageCache fresh(cacheFolder());
    EXPECT_FALSE(fresh.imageFromMemoryCache(key));
    EXPECT_TRUE(fresh.diskImageExists(key));
    Answer fromDisk = query(fresh, key);
    ASSERT_EQ(fromDisk.from, kit::ImageCacheType::Disk);
    ASSERT_TRUE(fromDisk.image);
    EXPECT_EQ(fromDisk.image->pixelWidth(), 8);
    EXPECT_EQ(fromDisk.image->pixel(3, 3), red);
    EXPECT_TRUE(fresh.imageFromMemoryCache(key)); // a disk hit is kept in memory
}

TEST(ImageCache, MakingItLeavesTheDiskToItsOwnQueue)
{
    // The main loop makes the shared cache when a screen first shows a picture: the index, whose
    // making waits for the disk, is the queue's first work instead.
    kit::ImageCache cache(cacheFolder());
    // Constructing the cache must not touch the disk; the folder and the index exist only after
    // the first query has run.
    EXPECT_FALSE(std::filesystem::exists(cacheFolder()));
    EXPECT_EQ(query(cache, "http://127.0.0.1/pic/3.png").from, kit::ImageCacheType::None);
    EXPECT_TRUE(std::filesystem::exists(cacheFolder() / "index.sqlite"));
}

TEST(ImageCache, KeepsDownloadedBytesAsTheyCame)
{
    const std::string key = "http://127.0.0.1/pic/2.jpg";
    std::string jpeg = jpegOf(blue);
    kit::ImageCache cache(cacheFolder());
    // jpeg is passed as the downloaded bytes, and the file on disk must equal them byte for byte.
    cache.storeImage(shared(solid(blue)), jpeg, key, true);
    ASSERT_TRUE(cache.diskImageExists(key));
    // fileNameFor gives the file's name inside the folder for a key, so the test can open the file
    // directly.
    std::ifstream file(cacheFolder() / kit::DiskCache::fileNameFor(key), std::ios::binary);
    std::string stored((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(stored, jpeg);
}

TEST(ImageCache, MemoryOnlyStoresRemovalAndClearing)
{
    kit::ImageCache cache(cacheFolder());
    cache.storeImage(shared(solid(red)), "memory-only", false);
    EXPECT_TRUE(cache.imageFromMemoryCache("memory-only"));
    EXPECT_FALSE(cache.diskImageExists("memory-only"));

    cache.storeImage(shared(solid(red)), "both", true);
    cache.removeImage("both");
    EXPECT_FALSE(cache.imageFromMemoryCache("both"));
    EXPECT_FALSE(cache.diskImageExists("both"));

    cache.storeImage(shared(solid(red)), "kept", true);
    cache.clearMemory();
    EXPECT_FALSE(cache.imageFromMemoryCache("kept"));
    // clearMemory leaves disk copies, so this query is answered from Disk. clearDisk then removes
    // them, and the second clearMemory drops the copy that this disk hit put back in memory, so
    // the final query finds nothing.
    EXPECT_EQ(query(cache, "kept").from, kit::ImageCacheType::Disk);
    cache.clearDisk();
    EXPECT_FALSE(cache.diskImageExists("kept"));
    cache.clearMemory();
    EXPECT_EQ(query(cache, "kept").from, kit::ImageCacheType::None);
}

TEST(ImageCache, ADiskCopyThatIsNoPictureAnswersNoneAndGoes)
{
    const std::string key = "http://127.0.0.1/broken.png";
    kit::ImageCache cache(cacheFolder());
    // The image is a picture but the stored bytes are not, so decoding them on a query fails.
    cache.storeImage(shared(solid(red)), "<html>not found</html>", key, true);
    cache.clearMemory();
    ASSERT_TRUE(cache.diskImageExists(key));
    Answer answer = query(cache, key);
    EXPECT_FALSE(answer.image);
    // A failed decode answers with no image and removes the disk copy as well.
    EXPECT_FALSE(cache.diskImageExists(key));
}

TEST(ImageCache, HostileKeysStayInsideTheCacheFolder)
{
    // Keys that climb out of the folder, name absolute or drive paths, match the index file's
    // name, or are empty or 5000 bytes long; each must still store and read back.
    const std::vector<std::string> keys = {
        "../../escape.png",
        "/tmp/absolute.png",
        "a/../../../b.png",
        "..",
        ".",
        "index.sqlite",
        "http://host/../../x.png?y=../z",
        "C:\\Windows\\x.png",
        std::string(5000, 'k'),
        "名字/图片.png",
        "",
    };
    {
        kit::ImageCache cache(cacheFolder());
        for (size_t i = 0; i < keys.size(); ++i)
            cache.storeImage(shared(solid(i % 2 ? red : blue)), keys[i], true);
        for (const auto& key : keys)
            EXPECT_TRUE(cache.diskImageExists(key)) << key;
    }

    std::vector<std::string> atRoot;
    for (const auto& entry : std::filesystem::directory_iterator(testRoot()))
        atRoot.push_back(entry.path().filename().string());
    // Only the cache folder may appear at the test root; a key that climbed out with ../ would
    // leave a file here.
    EXPECT_EQ(atRoot, std::vector<std::string>{"ImageCache"});
    // Every picture file must be named by exactly 32 digits or lower-case a-f, whatever its key;
    // starts_with also admits files whose names extend index.sqlite.
    auto isDigest = [](const std::string& name) {
        return name.size() == 32 &&
            std::all_of(name.begin(), name.end(), [](char c) { return std::isdigit(c) || (c >= 'a' && c <= 'f'); });
    };
    for (const auto& entry : std::filesystem::recursive_directory_iterator(cacheFolder())) {
        std::string name = entry.path().filename().string();
        EXPECT_TRUE(entry.is_regular_file()) << name;
        EXPECT_TRUE(isDigest(name) || name.starts_with("index.sqlite")) << name;
    }

    // Read back through a fresh instance, so each image is decoded from its own disk file.
    kit::ImageCache fresh(cacheFolder());
    for (size_t i = 0; i < keys.size(); ++i) {
        Answer answer = query(fresh, keys[i]);
        ASSERT_TRUE(answer.image) << keys[i];
        EXPECT_EQ(answer.image->pixel(0, 0), i % 2 ? red : blue) << keys[i];
    }
}

TEST(DiskCache, DropsTheLeastRecentlyReadPastItsSizeLimit)
{
    // 250 bytes hold two 100-byte entries, not three.
    kit::DiskCache disk(cacheFolder(), 250);
    disk.write("a", std::string(100, 'a'));
    disk.write("b", std::string(100, 'b'));
    ASSERT_TRUE(disk.read("a")); // b is now the least recently used
    disk.write("c", std::string(100, 'c'));
    EXPECT_TRUE(disk.contains("a"));
    EXPECT_FALSE(disk.contains("b"));
    // Eviction removes the file as well as the index entry.
    EXPECT_FALSE(std::filesystem::exists(cacheFolder() / kit::DiskCache::fileNameFor("b")));
    EXPECT_EQ(disk.read("c"), std::string(100, 'c'));
    // 300 bytes exceed the whole 250-byte limit: the entry is not written, and a survives, so
    // nothing was evicted for it.
    disk.write("too big", std::string(300, 'x'));
    EXPECT_FALSE(disk.contains("too big"));
    EXPECT_TRUE(disk.contains("a"));
}

TEST(DiskCache, AFileGoneFromUnderTheIndexIsAMiss)
{
    kit::DiskCache disk(cacheFolder(), 1 << 20);
    disk.write("k", "bytes");
    // The file is deleted behind the index's back. contains and read must report a miss rather
    // than trust the index, and writing the same key again must work.
    std::filesystem::remove(cacheFolder() / kit::DiskCache::fileNameFor("k"));
    EXPECT_FALSE(disk.contains("k"));
    EXPECT_FALSE(disk.read("k"));
    disk.write("k", "again");
    EXPECT_EQ(disk.read("k"), "again");
}

TEST(DiskCache, ADamagedIndexStartsOverEmpty)
{
    std::filesystem::create_directories(cacheFolder());
    // 4096 bytes of 'z' are not a valid SQLite database, and the orphan picture beside it has no
    // index entry.
    std::ofstream(cacheFolder() / "index.sqlite") << std::string(4096, 'z');
    std::ofstream(cacheFolder() / kit::DiskCache::fileNameFor("old")) << "orphan";

    // Opening must start over with an empty index rather than fail, must not report the orphan,
    // and must be usable at once.
    kit::DiskCache disk(cacheFolder(), 1 << 20);
    EXPECT_FALSE(disk.contains("old"));
    disk.write("new", "bytes");
    EXPECT_EQ(disk.read("new"), "bytes");
}

TEST(DiskCache, ItsFolderIndexAndPicturesAreTheOwnersAlone)
{
    // Under a usual umask, new files would be readable by others unless DiskCache sets their modes
    // itself. notPrivate must then find nothing among the folder, the index and the picture.
    tillora::test::useUsualUmask();
    kit::DiskCache disk(cacheFolder(), 1 << 20);
    disk.write("http://127.0.0.1/avatar.jpg", "bytes");
    ASSERT_EQ(disk.read("http://127.0.0.1/avatar.jpg"), "bytes");
    EXPECT_TRUE(std::filesystem::exists(cacheFolder() / "index.sqlite"));
    EXPECT_EQ(tillora::test::notPrivate(cacheFolder()), std::vector<std::string>{});
}

// On an iPhone 6 Plus (1242 x 2208 pixels), from the iPhone 4's (640 x 960) up.
TEST(PictureBudget, IsWhatTheViewerOrATileShowsOfThePictureAndAtLeastAMegapixel)
{
    // Budgets are in pixels, and fractions round up. A 3000 x 4000 portrait at 1242 wide is 1242 x
    // 1656. A 4000 x 3000 landscape gives 3000 x 1242 / 4000 = 931.5, so 932. A 2000 x 8000 strip
    // is bound by the height, 2208, so 8000 / 4 = 552 wide. A 12000 x 2000 panorama would be 1242
    // x 207, under the floor.
    struct Case {
        const char* what;
        std::int64_t screenWidth, screenHeight, width, height, pixels;
        // Cases that leave out fit and scale fit the screen at scale 3.
        kit::PictureFit fit = kit::PictureFit::Screen;
        double scale = 3;
    };
    // Tile cases: 100 points at scale 3 is 300 pixels on the short side, so 4032 x 3024 gives 400
    // x 300; at scale 2 it is 200, and 4032 x 200 / 3024 = 266.7, so 267. A long 1080 x 16000
    // notice is 414 (1242 / 3) across and 16000 x 414 / 1080 = 6133.3, so 6134 high; as a tile it
    // is 300 across and 4445 high.
    const Case cases[] = {
        {"square, on a tall screen: its width squared", 1242, 2208, 8000, 8000, 1242 * 1242},
        {"portrait photo: the screen's width", 1242, 2208, 3000, 4000, 1242 * 1656},
        {"landscape photo: the screen's width", 1242, 2208, 4000, 3000, 1242 * 932},
        {"taller than the screen: its height", 1242, 2208, 2000, 8000, 552 * 2208},
        {"the screen's own shape: the whole screen", 1242, 2208, 2484, 4416, 1242 * 2208},
        {"a panorama fitted is tiny: the floor", 1242, 2208, 12000, 2000, kit::PictureBudget::floor},
        {"within the screen: the floor holds it whole", 1242, 2208, 960, 720, kit::PictureBudget::floor},
        {"small screen: the floor", 640, 960, 8000, 8000, kit::PictureBudget::floor},
        {"unknown size: the floor", 1242, 2208, 0, 0, kit::PictureBudget::floor},
        {"a long notice: a tile keeps a third of the screen's width across", 1242, 2208, 1080, 16000, 414 * 6134},
        {"longer still: the screen's pixels at most", 1242, 2208, 1080, 100000, 1242 * 2208},
        {"a tile alone: its 100 points, below the floor", 1242, 2208, 4032, 3024, 400 * 300, kit::PictureFit::Tile},
        {"a tile of a long notice: its width fills 100 points", 1242, 2208, 1080, 16000, 300 * 4445,
            kit::PictureFit::Tile},
        {"a tile on a smaller screen", 640, 960, 4032, 3024, 267 * 200, kit::PictureFit::Tile, 2},
        {"a tile of a small picture: the picture", 640, 960, 100, 80, 100 * 80, kit::PictureFit::Tile, 2},
        {"a tile of unknown size: the floor", 640, 960, 0, 0, kit::PictureBudget::floor, kit::PictureFit::Tile, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(
            kit::PictureBudget(c.screenWidth, c.screenHeight, c.scale).pixelsFor(c.width, c.height, c.fit), c.pixels);
    }
}

TEST(ImageCache, DecodesAPictureFromDiskNoLargerThanTheScreenShowsIt)
{
    using tillora::test::quartersPNG;
    const kit::PictureBudget iPhone6Plus(1242, 2208, 3);
    struct Case {
        int width, height;
    };
    // All cases are larger than the screen: a square, a portrait, a landscape and a tall strip.
    const Case cases[] = {{5000, 5000}, {3000, 4000}, {4000, 3000}, {2000, 8000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const std::string key = "http://127.0.0.1/pic/" + std::to_string(c.width) + "x" + std::to_string(c.height);
        {
            kit::ImageCache cache(cacheFolder(), kit::ImageCache::defaultMemoryCostLimit,
                kit::ImageCache::defaultDiskSizeLimit, iPhone6Plus);
            // Quarters of two colours; checking the top-left and bottom-right pixels after
            // decoding shows the whole picture was scaled down, not one part of it kept.
            cache.storeImage(
                shared(solid(red)), asText(quartersPNG(c.width, c.height, {red, blue, red, blue})), key, true);
            ASSERT_TRUE(cache.diskImageExists(key));
        }
        kit::ImageCache fresh(
            cacheFolder(), kit::ImageCache::defaultMemoryCostLimit, kit::ImageCache::defaultDiskSizeLimit, iPhone6Plus);
        Answer fromDisk = query(fresh, key);
        ASSERT_TRUE(fromDisk.image);
        const int w = fromDisk.image->pixelWidth(), h = fromDisk.image->pixelHeight();
        // Fitted within the screen, and filling it along one side.
        EXPECT_LE(w, 1242);
        EXPECT_LE(h, 2208);
        // One side must fill the screen, give or take one pixel for rounding, hence 1241 and 2207.
        EXPECT_TRUE(w >= 1241 || h >= 2207) << w << " x " << h;
        EXPECT_EQ(fromDisk.image->pixel(0, 0), red);
        EXPECT_EQ(fromDisk.image->pixel(w - 1, h - 1), blue);
    }
}

TEST(ImageCache, ReckonsASidewaysPhotosBudgetFromTheShapeItShowsAt)
{
    // Stored 2000 x 1500 and turned by its EXIF tag, it shows 1500 x 2000: on an iPhone 6 Plus it may
    // fill the screen's width (1242 x 1656), so it is decoded 1656 x 1242 as stored. Reckoned from the
    // stored shape (1242 x 932) it would show 931 pixels across.
    const kit::PictureBudget iPhone6Plus(1242, 2208, 3);
    const std::string key = "http://127.0.0.1/pic/sideways.jpg";
    const std::vector<std::uint8_t> jpeg =
        tillora::test::withExifOrientation(solid(red, 2000, 1500).encodeJPEG(0.9), 6);
    {
        kit::ImageCache cache(
            cacheFolder(), kit::ImageCache::defaultMemoryCostLimit, kit::ImageCache::defaultDiskSizeLimit, iPhone6Plus);
        cache.storeImage(shared(solid(red)), asText(jpeg), key, true);
        ASSERT_TRUE(cache.diskImageExists(key));
    }
    kit::ImageCache fresh(
        cacheFolder(), kit::ImageCache::defaultMemoryCostLimit, kit::ImageCache::defaultDiskSizeLimit, iPhone6Plus);
    Answer fromDisk = query(fresh, key);
    ASSERT_TRUE(fromDisk.image);
    EXPECT_TRUE(kit::isSideways(fromDisk.image->orientation()));
    // The decoded pixels keep the stored landscape shape, 1656 x 1242; the orientation carries the
    // turn to the display.
    EXPECT_EQ(fromDisk.image->pixelWidth(), 1656);
    EXPECT_EQ(fromDisk.image->pixelHeight(), 1242);
}
