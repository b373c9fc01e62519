#pragma once
// The saved photos. The local phone keeps them as picture files (JPEG, PNG) in $TILLORA_HOME/Photos;
// access follows the "photos" section of device.json (Permission.h).
#include "kit/foundation/Cancellable.h"
#include "kit/device/Permission.h"
#include "kit/foundation/Error.h"
#include "kit/foundation/RunLoop.h"
#include "kit/graphics/Image.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kit {

struct PhotoAsset {
    std::filesystem::path file;
    // Position in the album, oldest photo 0.
    std::int64_t index = 0;
    bool operator==(const PhotoAsset&) const = default;
};

class PhotoLibrary {
public:
    // Posted on the default notification centre, on the main loop, when the saved photos changed.
    static constexpr const char* changedNotification = "kit.PhotoLibraryChanged";
    // Thumbnails are squares of this many points, at scale 2.
    static constexpr int thumbnailPoints = 90;

    using EnumerationCallback = std::function<void(std::vector<PhotoAsset>, std::optional<Error>)>;

    static std::shared_ptr<PhotoLibrary> current();
    static void setCurrent(std::shared_ptr<PhotoLibrary> library);

    virtual ~PhotoLibrary() = default;

    virtual Authorization authorizationStatus() = 0;
    // Asks the person while not determined; the new status arrives on the main loop.
    virtual void requestAuthorization(std::function<void(Authorization)> done) = 0;
    // The saved photos, newest first, on the main loop; an error without access.
    [[nodiscard]] virtual Cancellable enumerateSavedPhotos(EnumerationCallback done) = 0;
    // The photo upright, cropped to the middle square; none when it cannot be read.
    virtual std::optional<Image> thumbnail(const PhotoAsset& photo) = 0;
    // The photo at full resolution and scale 1, with its orientation.
    virtual std::optional<Image> fullImage(const PhotoAsset& photo) = 0;
};

class LocalPhotoLibrary : public PhotoLibrary {
public:
    // Looks for changes of the folder every `checkInterval` seconds of the main loop's clock.
    explicit LocalPhotoLibrary(double checkInterval = 1.0);
    ~LocalPhotoLibrary() override;

    static std::filesystem::path folder();

    Authorization authorizationStatus() override;
    void requestAuthorization(std::function<void(Authorization)> done) override;
    Cancellable enumerateSavedPhotos(EnumerationCallback done) override;
    std::optional<Image> thumbnail(const PhotoAsset& photo) override;
    std::optional<Image> fullImage(const PhotoAsset& photo) override;

    // Looks for changes now, as the timer does; posts the notice when there were some.
    void checkForChanges();

private:
    struct Watch;
    std::shared_ptr<Watch> watch_;
    RunLoop::TimerId timer_ = 0;
    Permission permission_{"photos"};
};

// The album order of the picture files in a folder, oldest first (by modification time, then name).
std::vector<std::filesystem::path> photoFiles(const std::filesystem::path& folder);
// A picture file read, with its orientation (a JPEG decodes on first use); none when it cannot be read.
std::optional<Image> readPictureFile(const std::filesystem::path& file);

} // namespace kit
