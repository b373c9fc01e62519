/*
 * Serves the saved photos from picture files in the Photos folder of the data home. The album
 * order comes from the files' modification times, thumbnails are decoded small and cropped to the
 * middle square, and a repeating main-loop timer polls a FolderWatch and posts changedNotification
 * when it reports changes. The slot holds a LocalPhotoLibrary unless setCurrent replaces it.
 */
#include "kit/device/PhotoLibrary.h"

#include "kit/foundation/AsciiCase.h"
#include "kit/device/Current.h"
#include "kit/device/FolderWatch.h"
#include "kit/foundation/BindWeak.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/Paths.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <tuple>

namespace kit {
namespace {

Current<PhotoLibrary>& slot()
{
    static Current<PhotoLibrary> current([] { return std::make_shared<LocalPhotoLibrary>(); });
    return current;
}

bool isPictureFile(const std::filesystem::directory_entry& entry)
{
    std::error_code error;
    // Hidden files (leading dot) and anything but regular files are skipped; the extension check
    // ignores case, so "IMG_1.JPG" counts.
    if (!entry.is_regular_file(error) || entry.path().filename().string().starts_with("."))
        return false;
    const std::string extension = asciiLowercase(entry.path().extension().string());
    return extension == ".jpg" || extension == ".jpeg" || extension == ".png";
}

// The middle square of an upright picture, at scale 2 so that `side` pixels show as side / 2 points.
Image middleSquare(const Image& upright)
{
    // For a 400 × 300 picture: side 300, left 50, top 0, so each of the 300 rows copies 1200 bytes
    // starting 50 pixels in.
    int side = std::min(upright.pixelWidth(), upright.pixelHeight());
    int left = (upright.pixelWidth() - side) / 2;
    int top = (upright.pixelHeight() - side) / 2;
    Image square(side, side, 2);
    const std::uint8_t* source = upright.rgba().data();
    for (int y = 0; y < side; ++y) {
        std::memcpy(square.data() + static_cast<size_t>(y) * side * 4,
            source + (static_cast<size_t>(top + y) * upright.pixelWidth() + left) * 4, static_cast<size_t>(side) * 4);
    }
    return square;
}

void noticeChanges(FolderWatch& folder)
{
    // Posts only when takeChanges reports any.
    if (folder.takeChanges())
        NotificationCenter::defaultCenter().post(PhotoLibrary::changedNotification);
}

} // namespace

struct LocalPhotoLibrary::Watch {
    FolderWatch folder{LocalPhotoLibrary::folder()};
};

std::shared_ptr<PhotoLibrary> PhotoLibrary::current()
{
    return slot().get();
}

void PhotoLibrary::setCurrent(std::shared_ptr<PhotoLibrary> library)
{
    slot().set(std::move(library));
}

std::vector<std::filesystem::path> photoFiles(const std::filesystem::path& folder)
{
    struct Found {
        std::filesystem::file_time_type modified;
        std::filesystem::path file;
    };
    std::vector<Found> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (!isPictureFile(entry))
            continue;
        // A file whose modification time cannot be read is left out; each later call resets the
        // error code.
        auto modified = entry.last_write_time(error);
        if (!error)
            found.push_back({modified, entry.path()});
    }
    // Equal times fall back to the path, so the order, and with it each photo's index, stays the
    // same between listings.
    std::sort(found.begin(), found.end(),
        [](const Found& a, const Found& b) { return std::tie(a.modified, a.file) < std::tie(b.modified, b.file); });
    std::vector<std::filesystem::path> files;
    for (auto& f : found)
        files.push_back(std::move(f.file));
    return files;
}

std::optional<Image> readPictureFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return Image::decodeWhenUsed(std::move(bytes));
}

LocalPhotoLibrary::LocalPhotoLibrary(double checkInterval) : watch_(std::make_shared<Watch>())
{
    // The first check comes one interval after construction and then repeats every interval; the
    // timer reaches the watch through bindWeak on watch_, not through this.
    timer_ = RunLoop::main().schedule(
        checkInterval, bindWeak(watch_, [](Watch& watch) { noticeChanges(watch.folder); }), checkInterval);
}

LocalPhotoLibrary::~LocalPhotoLibrary()
{
    RunLoop::main().cancel(timer_);
}

std::filesystem::path LocalPhotoLibrary::folder()
{
    return dataHome() / "Photos";
}

Authorization LocalPhotoLibrary::authorizationStatus()
{
    return permission_.status();
}

void LocalPhotoLibrary::requestAuthorization(std::function<void(Authorization)> done)
{
    // The permission is asked at once, on the calling thread; only the reply waits for the main
    // loop.
    RunLoop::main().post([status = permission_.ask(), done = std::move(done)] {
        if (done)
            done(status);
    });
}

Cancellable LocalPhotoLibrary::enumerateSavedPhotos(EnumerationCallback done)
{
    std::vector<PhotoAsset> photos;
    std::optional<Error> error;
    // The permission check and the folder listing happen now; the callback only receives their
    // result later.
    if (authorizationStatus() != Authorization::Authorized) {
        error = Error{"kit.photos", 1, "The app may not read the saved photos."};
    } else {
        auto files = photoFiles(folder());
        // Walks from newest to oldest, so the list comes out newest first while each index stays
        // the album position, oldest 0; the signed index starts at -1 for an empty folder and
        // skips the loop.
        for (std::int64_t index = static_cast<std::int64_t>(files.size()) - 1; index >= 0; --index)
            photos.push_back({files[static_cast<size_t>(index)], index});
    }
    return dispatchAsyncMain([photos = std::move(photos), error, done = std::move(done)] {
        if (done)
            done(photos, error);
    });
}

std::optional<Image> LocalPhotoLibrary::thumbnail(const PhotoAsset& photo)
{
    auto image = readPictureFile(photo.file);
    if (!image)
        return std::nullopt;
    // 180 pixels: the 90-point square at scale 2.
    constexpr double side = thumbnailPoints * 2;
    // A camera JPEG decodes straight at the smallest fraction whose short side still covers the square.
    const Size upright = image->size();
    // For a 4000 × 3000 photo the fraction is 0.06, so the decode asks for at least 240 × 180;
    // when decodedAtLeast gives nothing the full image stays.
    const double fraction = side / std::min(upright.width, upright.height);
    if (auto smaller =
            image->decodedAtLeast({std::ceil(upright.width * fraction), std::ceil(upright.height * fraction)}))
        image = std::move(smaller);
    // The crop comes after the upright redraw, so the square is the middle of the picture as it is
    // seen.
    return middleSquare(image->redrawnUpright()).resized({side, side});
}

std::optional<Image> LocalPhotoLibrary::fullImage(const PhotoAsset& photo)
{
    return readPictureFile(photo.file);
}

void LocalPhotoLibrary::checkForChanges()
{
    noticeChanges(watch_->folder);
}

} // namespace kit
