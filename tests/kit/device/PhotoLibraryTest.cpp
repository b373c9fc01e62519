/*
 * Tests the local photo library, which reads picture files from a folder under the data home.
 * Enumeration, answered on the main loop, lists image files newest first and fails without access;
 * thumbnails are upright centre squares, full images keep their stored pixels and orientation, and
 * unreadable files give nothing. A timed check posts one change notice per change of the folder,
 * and the camera returns a configured picture or else the newest photo. The helpers make
 * two-colour JPEGs so that cropping and turning can be checked by pixel colour, and set file times
 * so ordering does not depend on when files were written.
 */
#include "kit/device/Camera.h"
#include "kit/device/PhotoLibrary.h"

#include "DeviceTestSupport.h"
#include "kit/foundation/NotificationCenter.h"
#include "tests/support/ExifJpeg.h"

#include <gtest/gtest.h>

using tillora::test::withExifOrientation;

namespace {

using namespace std::chrono_literals;

// A real picture: left half red, right half blue.
std::vector<std::uint8_t> twoColourJpeg(int width, int height)
{
    // For width 8, columns 0 to 3 are red and 4 to 7 blue.
    kit::Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, x < width / 2 ? kit::Pixel{255, 0, 0, 255} : kit::Pixel{0, 0, 255, 255});
    // A high quality keeps the colours close to pure, so the pixel thresholds of 200 below hold
    // after compression.
    return image.encodeJPEG(0.95);
}

std::filesystem::path addPhoto(
    const std::string& name, const std::vector<std::uint8_t>& bytes, std::filesystem::file_time_type modified)
{
    auto file = kit::LocalPhotoLibrary::folder() / name;
    writeFile(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    // Setting the modification time makes the newest-first order depend on the test, not on write
    // timing.
    std::filesystem::last_write_time(file, modified);
    return file;
}

class PhotoLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        loop.useManualClock(1'000'000);
        std::filesystem::remove_all(kit::LocalPhotoLibrary::folder());
        std::filesystem::remove(kit::dataHome() / "device.json");
    }
    // Runs the main loop until idle and expects exactly one answer; the error goes to failure only
    // when the caller asks for it.
    std::vector<kit::PhotoAsset> enumerate(kit::PhotoLibrary& library, std::optional<kit::Error>* failure = nullptr)
    {
        std::vector<kit::PhotoAsset> photos;
        bool answered = false;
        // The handle is held until the loop has run so that the answer is delivered.
        auto request = library.enumerateSavedPhotos([&](auto found, auto error) {
            answered = true;
            photos = found;
            if (failure)
                *failure = error;
        });
        loop.runUntilIdle();
        EXPECT_TRUE(answered);
        return photos;
    }

    kit::RunLoop& loop = kit::RunLoop::main();
    // One day back, so every time used (base up to base + 3h) lies in the past.
    const std::filesystem::file_time_type base = std::filesystem::file_time_type::clock::now() - 24h;
};

} // namespace

TEST_F(PhotoLibraryTest, EnumeratesPicturesNewestFirstByTimeThenName)
{
    kit::LocalPhotoLibrary library;
    auto jpeg = twoColourJpeg(8, 8);
    auto oldest = addPhoto("oldest.jpg", jpeg, base);
    // a.PNG and b.jpeg share a time, so their order comes from their names: b comes before a.
    auto tieA = addPhoto("a.PNG", kit::Image(4, 4).encodePNG(), base + 1h);
    auto tieB = addPhoto("b.jpeg", jpeg, base + 1h);
    auto newest = addPhoto("newest.JPG", jpeg, base + 2h);
    // A non-image extension, a hidden file and a folder named like a picture must all be left out;
    // upper-case extensions still count.
    addPhoto("notes.txt", jpeg, base + 3h);
    addPhoto(".hidden.jpg", jpeg, base + 3h);
    std::filesystem::create_directories(kit::LocalPhotoLibrary::folder() / "album.jpg");

    EXPECT_EQ(enumerate(library), (std::vector<kit::PhotoAsset>{{newest, 3}, {tieB, 2}, {tieA, 1}, {oldest, 0}}));
}

TEST_F(PhotoLibraryTest, EmptyOrMissingFolderHasNoPhotos)
{
    kit::LocalPhotoLibrary library;
    // The folder is removed after construction, so a missing folder must give an empty answer
    // rather than an error.
    std::filesystem::remove_all(kit::LocalPhotoLibrary::folder());
    EXPECT_TRUE(enumerate(library).empty());
}

TEST_F(PhotoLibraryTest, WithoutAccessEnumerationFails)
{
    // Each of these statuses fails, including notDetermined, since enumeration asks nobody.
    for (const char* status : {"denied", "restricted", "notDetermined"}) {
        writeDeviceJson({{"photos", {{"authorization", status}}}});
        kit::LocalPhotoLibrary library;
        addPhoto("p.jpg", twoColourJpeg(4, 4), base);
        std::optional<kit::Error> failure;
        EXPECT_TRUE(enumerate(library, &failure).empty()) << status;
        EXPECT_TRUE(failure) << status;
    }
}

TEST_F(PhotoLibraryTest, ThumbnailIsTheUprightMiddleSquareAndTheFullImageKeepsItsOrientation)
{
    kit::LocalPhotoLibrary library;
    auto wide = addPhoto("wide.jpg", twoColourJpeg(400, 200), base);

    auto thumbnail = library.thumbnail({wide, 0});
    ASSERT_TRUE(thumbnail);
    // 180 pixels over 90 points means a scale of 2.
    EXPECT_EQ(thumbnail->pixelWidth(), 180);
    EXPECT_EQ(thumbnail->pixelHeight(), 180);
    EXPECT_EQ(thumbnail->size(), (kit::Size{90, 90}));
    // The centre square of 400x200 covers columns 100 to 299 and red ends at 199, so its left half
    // is red; scaled to 180, column 20 is red and 160 blue.
    EXPECT_GT(thumbnail->pixel(20, 90).red, 200) << "the middle square still holds red on its left";
    EXPECT_GT(thumbnail->pixel(160, 90).blue, 200) << "and blue on its right";

    // Stored 40 x 20, to be turned a quarter to the right: upright it is 20 wide, red on top.
    auto turned = addPhoto("turned.jpg", withExifOrientation(twoColourJpeg(40, 20), 6), base);
    auto full = library.fullImage({turned, 1});
    ASSERT_TRUE(full);
    EXPECT_EQ(full->orientation(), kit::ImageOrientation::Right);
    // The full image is not turned: it keeps the stored 40 width and leaves the turn to its
    // orientation.
    EXPECT_EQ(full->pixelWidth(), 40) << "full resolution, as stored";
    EXPECT_EQ(full->scale(), 1);

    auto turnedThumbnail = library.thumbnail({turned, 1});
    ASSERT_TRUE(turnedThumbnail);
    EXPECT_EQ(turnedThumbnail->orientation(), kit::ImageOrientation::Up);
    // Turned upright it is 20 wide and 40 tall with red on top; the centre square covers rows 10
    // to 29, red in 10 to 19, so row 20 of 180 is red and row 160 blue.
    EXPECT_GT(turnedThumbnail->pixel(90, 20).red, 200);
    EXPECT_GT(turnedThumbnail->pixel(90, 160).blue, 200);

    // A camera-sized photo, decoded straight at a fraction of its size, makes the same square.
    auto camera = addPhoto("camera.jpg", withExifOrientation(twoColourJpeg(2400, 1200), 6), base);
    auto cameraThumbnail = library.thumbnail({camera, 2});
    ASSERT_TRUE(cameraThumbnail);
    EXPECT_EQ(cameraThumbnail->pixelWidth(), 180);
    EXPECT_EQ(cameraThumbnail->size(), (kit::Size{90, 90}));
    EXPECT_EQ(cameraThumbnail->orientation(), kit::ImageOrientation::Up);
    // The same colours at the same rows as the small turned picture show that decoding at reduced
    // size crops and turns alike.
    EXPECT_GT(cameraThumbnail->pixel(90, 20).red, 200);
    EXPECT_GT(cameraThumbnail->pixel(90, 160).blue, 200);
}

TEST_F(PhotoLibraryTest, DamagedOrVanishedFilesGiveNoPicture)
{
    kit::LocalPhotoLibrary library;
    auto broken = kit::LocalPhotoLibrary::folder() / "broken.jpg";
    // Named as a JPEG but its contents do not decode as one.
    writeFile(broken, "\xFF\xD8 not really a picture");
    EXPECT_FALSE(library.thumbnail({broken, 0}));
    EXPECT_FALSE(library.fullImage({broken, 0}));
    // A file that does not exist gives no image either.
    EXPECT_FALSE(library.fullImage({kit::LocalPhotoLibrary::folder() / "gone.jpg", 1}));
}

TEST_F(PhotoLibraryTest, ChangesOfTheFolderPostOneNoticeAtTheNextCheck)
{
    kit::LocalPhotoLibrary library(1.0);
    int notices = 0;
    auto subscription = kit::NotificationCenter::defaultCenter().addObserver(
        kit::PhotoLibrary::changedNotification, [&](const kit::Notification&) { ++notices; });
    loop.advance(3);
    EXPECT_EQ(notices, 0) << "nothing changed";

    auto photo = addPhoto("new.jpg", twoColourJpeg(4, 4), base);
    // Adding a file posts nothing by itself; the notice comes only when the next check runs.
    EXPECT_EQ(notices, 0) << "the notice waits for the check";
    loop.advance(1);
    EXPECT_EQ(notices, 1);
    loop.advance(5);
    // No further notice without a further change.
    EXPECT_EQ(notices, 1);

    std::filesystem::remove(photo);
    // A direct check compares at once, without waiting for the timer.
    library.checkForChanges();
    EXPECT_EQ(notices, 2) << "a removal, seen by a direct check";

    std::filesystem::remove_all(kit::LocalPhotoLibrary::folder());
    loop.advance(1);
    // Losing the whole folder counts as a change.
    EXPECT_EQ(notices, 3) << "the folder itself went away";
    addPhoto("again.jpg", twoColourJpeg(4, 4), base);
    loop.advance(1);
    // The folder made again is compared at the next check like any other change.
    EXPECT_EQ(notices, 4) << "the folder made again is watched again";
}

TEST_F(PhotoLibraryTest, ADroppedLibraryStopsChecking)
{
    int notices = 0;
    auto subscription = kit::NotificationCenter::defaultCenter().addObserver(
        kit::PhotoLibrary::changedNotification, [&](const kit::Notification&) { ++notices; });
    {
        // Destroyed at once, so its timer must not fire afterwards.
        kit::LocalPhotoLibrary library(1.0);
    }
    addPhoto("late.jpg", twoColourJpeg(4, 4), base);
    loop.advance(2);
    EXPECT_EQ(notices, 0);
}

TEST_F(PhotoLibraryTest, CameraTakesTheChosenPictureElseTheNewestPhoto)
{
    kit::LocalCamera camera;
    // Runs the main loop once per picture request and returns the picture and the error together.
    auto take = [&] {
        std::optional<kit::Image> picture;
        std::optional<kit::Error> failure;
        auto shot = camera.takePicture([&](auto image, auto error) {
            picture = image;
            failure = error;
        });
        loop.runUntilIdle();
        return std::pair(picture, failure);
    };

    // With no setting and an empty library the answer is an error with no picture.
    auto [nothing, noPicture] = take();
    EXPECT_FALSE(nothing);
    EXPECT_TRUE(noPicture) << "an empty library and no chosen picture";

    addPhoto("old.jpg", twoColourJpeg(10, 10), base);
    addPhoto("new.jpg", twoColourJpeg(30, 10), base + 1h);
    auto [newest, fine] = take();
    ASSERT_TRUE(newest);
    EXPECT_FALSE(fine);
    // The newer photo is 30 wide, so it was chosen over the older one.
    EXPECT_EQ(newest->pixelWidth(), 30);

    auto shots = kit::dataHome() / "shots" / "leaf.jpg";
    auto leaf = twoColourJpeg(20, 10);
    writeFile(shots, std::string_view(reinterpret_cast<const char*>(leaf.data()), leaf.size()));
    writeDeviceJson({{"camera", {{"picture", "shots/leaf.jpg"}}}});
    // The configured path is taken relative to the data home.
    EXPECT_EQ(take().first->pixelWidth(), 20) << "a path relative to the data directory";

    writeDeviceJson({{"camera", {{"picture", "shots/missing.jpg"}}}});
    // A configured picture that is missing fails rather than falling back to the newest photo.
    EXPECT_TRUE(take().second);

    writeDeviceJson({{"camera", {{"available", false}}}});
    EXPECT_FALSE(camera.isAvailable());
    // An unavailable camera fails to take a picture.
    EXPECT_TRUE(take().second);
}
