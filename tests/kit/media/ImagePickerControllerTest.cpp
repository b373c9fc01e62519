/*
 * Tests ImagePickerController against files on disk: photos written into
 * LocalPhotoLibrary::folder(), whose modification times set their order, and a device.json under
 * dataHome() that sets photo access and the camera. Each test presents a picker over the root
 * controller of a visible window, runs the loop until idle, finds views by name or text and taps
 * them. A Recorder delegate notes picks and cancels and then calls the base delegate, which the
 * tests expect to close the picker. SetUp clears both kinds of file and puts the main run loop on
 * a manual clock, so time moves only through advance and runUntilIdle.
 */
#include "kit/media/ImagePickerController.h"

#include "kit/device/Camera.h"
#include "kit/device/PhotoLibrary.h"
#include "kit/foundation/Paths.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/Value.h"
#include "kit/testing/Find.h"
#include "kit/testing/Finger.h"
#include "kit/testing/Loop.h"
#include "kit/ui/controllers/NavigationBar.h"
#include "kit/ui/controls/Button.h"
#include "kit/ui/controls/Label.h"
#include "kit/ui/Rendering.h"
#include "kit/ui/Window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>

using namespace kit;
using namespace std::chrono_literals;

namespace {

void writeDeviceJson(const Value& settings)
{
    // Replaces the whole file, so settings from an earlier call do not survive the next one.
    std::ofstream(dataHome() / "device.json", std::ios::binary) << settings.dump();
}

// A real PNG of one colour, saved as a library photo whose age sets its place in the album.
std::filesystem::path savePhoto(const std::string& name, int width, int height, Pixel colour, int hoursAgo)
{
    Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, colour);
    // The photo is a real PNG encoding, so the picker has to decode it as it would any library
    // file.
    auto bytes = image.encodePNG();
    auto file = LocalPhotoLibrary::folder() / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Backdates the file by hoursAgo, so a larger value means an older photo; for example, 10
    // hours is older than 5.
    std::filesystem::last_write_time(
        file, std::filesystem::file_time_type::clock::now() - std::chrono::hours(hoursAgo));
    return file;
}

constexpr Pixel red{255, 0, 0, 255};
constexpr Pixel green{0, 255, 0, 255};
constexpr Pixel blue{0, 0, 255, 255};

// Keeps a copy of each pick and counts cancels, then passes on to the base implementation, which
// closes the picker in these tests.
class Recorder : public ImagePickerControllerDelegate {
public:
    void imagePickerControllerDidFinishPickingMedia(
        ImagePickerController& picker, const ImagePickerMediaInfo& info) override
    {
        picked = info;
        ImagePickerControllerDelegate::imagePickerControllerDidFinishPickingMedia(picker, info);
    }
    void imagePickerControllerDidCancel(ImagePickerController& picker) override
    {
        ++cancels;
        ImagePickerControllerDelegate::imagePickerControllerDidCancel(picker);
    }
    std::optional<ImagePickerMediaInfo> picked;
    int cancels = 0;
};

class ImagePickerControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Time then moves only when a test advances it, so the one-second advances below are
        // deterministic.
        RunLoop::main().useManualClock(1'700'000'000);
        // Clears photos and device settings that an earlier test may have left behind.
        std::filesystem::remove_all(LocalPhotoLibrary::folder());
        std::filesystem::remove(dataHome() / "device.json");
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        kit::testing::runUntilIdle();
    }

    // Presents without animation; with withDelegate false no delegate is set, so the picker's own
    // behaviour without one is tested.
    std::shared_ptr<ImagePickerController> present(ImagePickerSourceType source, bool editing, bool withDelegate = true)
    {
        auto picker = std::make_shared<ImagePickerController>();
        picker->setSourceType(source);
        picker->setAllowsEditing(editing);
        if (withDelegate)
            picker->setDelegate(recorder);
        root->presentViewController(picker, false);
        kit::testing::runUntilIdle();
        return picker;
    }

    // Collects the buttons named photo.0, photo.1 and so on, in index order, and stops at the
    // first missing index, so a gap would hide every tile after it.
    std::vector<std::shared_ptr<Button>> tiles(ImagePickerController& picker)
    {
        std::vector<std::shared_ptr<Button>> found;
        for (int i = 0;; ++i) {
            auto tile = std::dynamic_pointer_cast<Button>(
                kit::testing::findViewByName(*picker.view(), "photo." + std::to_string(i)));
            if (!tile)
                return found;
            found.push_back(tile);
        }
    }

    std::shared_ptr<Window> window = std::make_shared<Window>();
    std::shared_ptr<ViewController> root = std::make_shared<ViewController>();
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

} // namespace

TEST_F(ImagePickerControllerTest, LibraryShowsThumbnailsNewestFirstInFourColumns)
{
    // Six 8 by 8 photos aged 10 down to 5 hours: p0 is red and the oldest, p5 blue and the newest,
    // and the rest are green.
    for (int i = 0; i < 6; ++i)
        savePhoto("p" + std::to_string(i) + ".png", 8, 8, i == 0 ? red : i == 5 ? blue : green, 10 - i);
    auto picker = present(ImagePickerSourceType::PhotoLibrary, false);

    auto shown = tiles(*picker);
    ASSERT_EQ(shown.size(), 6u);
    const double width = window->bounds().width();
    // Four tiles share the width with three gaps between them; for a width of 320 and a spacing of
    // 2 each side is 78.5.
    const double side = (width - 3 * ImagePickerController::spacing) / 4;
    const double top = shown[0]->convertRect(shown[0]->bounds(), nullptr).origin.y;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(i);
        Rect onScreen = shown[i]->convertRect(shown[i]->bounds(), nullptr);
        // The step of side + 2 assumes a spacing of 2; in the 320-wide example, tile 5 sits in
        // column 1 of row 1, at x 80.5 and y top + 80.5.
        EXPECT_DOUBLE_EQ(onScreen.origin.x, double(i % 4) * (side + 2));
        EXPECT_DOUBLE_EQ(onScreen.origin.y, top + double(i / 4) * (side + 2));
        EXPECT_DOUBLE_EQ(onScreen.size.width, side);
        EXPECT_DOUBLE_EQ(onScreen.size.height, side);
    }
    EXPECT_GE(top, 64) << "below the bar with the title";
    EXPECT_TRUE(kit::testing::findViewByText(*picker->view(), ImagePickerController::libraryTitle));
    // Newest first: the blue photo is the youngest, the red one the oldest.
    EXPECT_EQ(shown.front()->backgroundImageForState(ControlState::Normal)->pixel(10, 10), blue);
    EXPECT_EQ(shown.back()->backgroundImageForState(ControlState::Normal)->pixel(10, 10), red);
}

TEST_F(ImagePickerControllerTest, TappingAPhotoDeliversItAndWithEditingItsMiddleSquare)
{
    // The tall photo is one hour younger than the wide one, so it is tile 0 and the wide one is
    // tile 1.
    savePhoto("wide.png", 60, 20, red, 3);
    savePhoto("tall.png", 10, 30, green, 2);
    struct Case {
        const char* what;
        bool editing;
        int tile;
        Size original;
        std::optional<Size> edited;
        Pixel colour;
    };
    // With editing, the square's side is the shorter edge: 10 by 30 gives 10 by 10, and 60 by 20
    // gives 20 by 20.
    const Case cases[] = {
        {"newest, no editing", false, 0, {10, 30}, std::nullopt, green},
        {"oldest, no editing", false, 1, {60, 20}, std::nullopt, red},
        {"tall, editing", true, 0, {10, 30}, Size{10, 10}, green},
        {"wide, editing", true, 1, {60, 20}, Size{20, 20}, red},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so the pick checked below must come from this case's tap.
        recorder->picked.reset();
        auto picker = present(ImagePickerSourceType::PhotoLibrary, c.editing);
        auto shown = tiles(*picker);
        ASSERT_EQ(shown.size(), 2u);
        kit::testing::tap(*shown[std::size_t(c.tile)]);
        ASSERT_TRUE(recorder->picked);
        ASSERT_TRUE(recorder->picked->originalImage);
        EXPECT_EQ(recorder->picked->originalImage->size(), c.original);
        EXPECT_EQ(recorder->picked->originalImage->pixel(0, 0), c.colour);
        if (c.edited) {
            ASSERT_TRUE(recorder->picked->editedImage);
            EXPECT_EQ(recorder->picked->editedImage->size(), *c.edited);
            EXPECT_EQ(recorder->picked->editedImage->pixel(0, 0), c.colour);
        } else {
            EXPECT_FALSE(recorder->picked->editedImage);
        }
        // Lets the dismissal that the delegate started finish before the next case presents a new
        // picker.
        kit::testing::advance(1);
        EXPECT_EQ(root->presentedViewController(), nullptr) << "closed by the delegate";
    }
}

TEST_F(ImagePickerControllerTest, EditedSquareIsCutFromTheMiddleOfTheUprightPicture)
{
    // Left third red, middle third green, right third blue: the square is the green middle.
    Image image(30, 10);
    // No file time is set, so this photo is the only one in the library and the only tile.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 30; ++x)
            image.setPixel(x, y, x < 10 ? red : x < 20 ? green : blue);
    auto bytes = image.encodePNG();
    std::filesystem::create_directories(LocalPhotoLibrary::folder());
    std::ofstream(LocalPhotoLibrary::folder() / "stripes.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));

    auto picker = present(ImagePickerSourceType::PhotoLibrary, true);
    auto shown = tiles(*picker);
    ASSERT_EQ(shown.size(), 1u);
    kit::testing::tap(*shown[0]);
    ASSERT_TRUE(recorder->picked && recorder->picked->editedImage);
    const Image& edited = *recorder->picked->editedImage;
    EXPECT_EQ(edited.size(), (Size{10, 10}));
    // Both edge columns of the square are green, so the crop starts at x 10 and ends at x 19 of
    // the source.
    for (int x : {0, 9})
        EXPECT_EQ(edited.pixel(x, 5), green) << x;
}

TEST_F(ImagePickerControllerTest, CancelTellsTheDelegateOrClosesByItself)
{
    savePhoto("p.png", 8, 8, red, 1);
    for (bool withDelegate : {true, false}) {
        SCOPED_TRACE(withDelegate);
        recorder->cancels = 0;
        auto picker = present(ImagePickerSourceType::PhotoLibrary, false, withDelegate);
        auto cancel = kit::testing::findViewByText(*picker->view(), ImagePickerController::cancelTitle);
        ASSERT_TRUE(cancel);
        kit::testing::tap(*cancel);
        kit::testing::advance(1);
        // With a delegate, the cancel is reported and the base implementation closes the picker;
        // without one, the picker closes itself and nothing is counted.
        EXPECT_EQ(recorder->cancels, withDelegate ? 1 : 0);
        EXPECT_FALSE(recorder->picked);
        EXPECT_EQ(root->presentedViewController(), nullptr);
    }
}

TEST_F(ImagePickerControllerTest, WithoutADelegateAPickClosesThePicker)
{
    savePhoto("p.png", 8, 8, red, 1);
    auto picker = present(ImagePickerSourceType::PhotoLibrary, false, false);
    auto shown = tiles(*picker);
    ASSERT_EQ(shown.size(), 1u);
    kit::testing::tap(*shown[0]);
    kit::testing::advance(1);
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(ImagePickerControllerTest, AccessDecidesBetweenPhotosAndANotice)
{
    struct Case {
        const char* authorization;
        const char* answer;
        bool photosShown;
    };
    // An answer matters only for notDetermined, where it stands for the reply to the access
    // prompt; denied and restricted show the notice whatever the answer.
    const Case cases[] = {
        {"authorized", "authorized", true},
        {"notDetermined", "authorized", true},
        {"notDetermined", "denied", false},
        {"denied", "authorized", false},
        {"restricted", "authorized", false},
    };
    savePhoto("p.png", 8, 8, red, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.authorization) + " / " + c.answer);
        writeDeviceJson({{"photos", {{"authorization", c.authorization}, {"answer", c.answer}}}});
        // A new library for each case, so each case starts from the settings just written rather
        // than the state left by the previous case.
        PhotoLibrary::setCurrent(std::make_shared<LocalPhotoLibrary>());
        auto picker = present(ImagePickerSourceType::PhotoLibrary, false);
        EXPECT_EQ(tiles(*picker).size(), c.photosShown ? 1u : 0u);
        EXPECT_EQ(kit::testing::findViewByText(*picker->view(), ImagePickerController::noAccessText) != nullptr,
            !c.photosShown);
        // Closed here because no pick closes it, and the next case presents another picker.
        picker->dismissViewController(false);
    }
}

// The library's bar is a navigation bar in the app's look, as the platform's picker is: an app with
// dark bars that keeps its status bar light over the picker gets light text on a dark band, and an
// app without a look dark text on the light one.
TEST_F(ImagePickerControllerTest, TheLibrarysBarTakesTheAppsLookSoTheStatusBarReads)
{
    // Asks for a light status bar, as an app with dark bars would.
    struct LightPicker : ImagePickerController {
        StatusBarStyle preferredStatusBarStyle() const override { return StatusBarStyle::LightContent; }
    };
    struct Case {
        const char* app;
        bool darkBars;
    } cases[] = {{"without a look", false}, {"with dark bars and a light status bar", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.app);
        const Color ink = c.darkBars ? Color{1, 1, 1, 1} : Color{0, 0, 0, 1};
        // The look is set before the picker is presented and cleared right after, so the checks
        // below show the bar keeps the look it took while presenting, and nothing leaks into the
        // next case.
        if (c.darkBars)
            NavigationBar::appearance() = {Color{0.13, 0.13, 0.13, 1}, ink, {ink, std::nullopt}, nullptr, nullptr};
        std::shared_ptr<ImagePickerController> picker =
            c.darkBars ? std::make_shared<LightPicker>() : std::make_shared<ImagePickerController>();
        root->presentViewController(picker, false);
        kit::testing::runUntilIdle();
        NavigationBar::appearance() = {};

        auto title = std::dynamic_pointer_cast<Label>(
            kit::testing::findViewByText(*picker->view(), ImagePickerController::libraryTitle));
        ASSERT_TRUE(title);
        EXPECT_EQ(title->textColor(), ink);
        const Image screen = snapshotScreen();
        // Average of the three channels from 0 to 1, at a point given in points and converted to
        // pixels with the screen's scale.
        auto brightness = [&](double x, double y) {
            const Pixel p = screen.pixel(int(x * screen.scale()), int(y * screen.scale()));
            return (p.red + p.green + p.blue) / (3 * 255.0);
        };
        const double inkBrightness = (ink.red + ink.green + ink.blue) / 3;
        for (double y : {10.0, 40.0}) // the status bar's band, and the bar under it
            EXPECT_GT(std::abs(brightness(4, y) - inkBrightness), 0.6) << "y " << y;
        picker->dismissViewController(false);
        kit::testing::runUntilIdle();
    }
}

TEST_F(ImagePickerControllerTest, AnEmptyLibrarySaysSo)
{
    // No photos were saved, so the library folder is empty.
    auto picker = present(ImagePickerSourceType::PhotoLibrary, false);
    EXPECT_TRUE(tiles(*picker).empty());
    EXPECT_TRUE(kit::testing::findViewByText(*picker->view(), ImagePickerController::noPhotosText));
}

TEST_F(ImagePickerControllerTest, CameraSourceFollowsTheDevice)
{
    writeDeviceJson({{"camera", {{"available", false}}}});
    // Each answer reflects the device.json written just before it, so availability is read at call
    // time.
    EXPECT_FALSE(ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::Camera));
    EXPECT_TRUE(ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::PhotoLibrary));
    writeDeviceJson({{"camera", {{"available", true}}}});
    EXPECT_TRUE(ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::Camera));
}

TEST_F(ImagePickerControllerTest, ShutterTakesTheCamerasPicture)
{
    auto shot = savePhoto("shot.png", 40, 30, blue, 1);
    // The device's camera returns the saved 40 by 30 blue PNG as its picture.
    writeDeviceJson({{"camera", {{"available", true}, {"picture", shot.string()}}}});
    for (bool editing : {false, true}) {
        SCOPED_TRACE(editing);
        recorder->picked.reset();
        auto picker = present(ImagePickerSourceType::Camera, editing);
        EXPECT_TRUE(tiles(*picker).empty());
        auto shutter = kit::testing::findViewByText(*picker->view(), ImagePickerController::shutterTitle);
        ASSERT_TRUE(shutter);
        kit::testing::tap(*shutter);
        ASSERT_TRUE(recorder->picked);
        EXPECT_EQ(recorder->picked->originalImage->size(), (Size{40, 30}));
        EXPECT_EQ(recorder->picked->originalImage->pixel(5, 5), blue);
        const Size edited = recorder->picked->editedImage ? recorder->picked->editedImage->size() : Size{};
        // Editing crops a square whose side is the shorter edge, 30; without editing there is no
        // edited image, so the size used is the default Size{}.
        EXPECT_EQ(edited, (editing ? Size{30, 30} : Size{}));
        kit::testing::advance(1);
        EXPECT_EQ(root->presentedViewController(), nullptr);
    }
}

TEST_F(ImagePickerControllerTest, ACameraWithoutAPictureShowsWhyAndPicksNothing)
{
    writeDeviceJson({{"camera", {{"available", false}}}});
    // The camera is unavailable, yet the shutter is still shown; tapping it must report why and
    // pick nothing.
    auto picker = present(ImagePickerSourceType::Camera, false);
    auto shutter = kit::testing::findViewByText(*picker->view(), ImagePickerController::shutterTitle);
    ASSERT_TRUE(shutter);
    kit::testing::tap(*shutter);
    EXPECT_FALSE(recorder->picked);
    EXPECT_TRUE(kit::testing::findViewByText(*picker->view(), "This device has no camera."));
    EXPECT_EQ(root->presentedViewController(), picker) << "still open";
}
