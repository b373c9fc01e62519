/*
 * Provides the process-wide camera and a local one that "takes" a picture by reading a file.
 * pictureFile chooses that file: the camera section's "picture" path, else the last file
 * photoFiles lists for the photo library's folder. takePicture settles the picture or one of three
 * errors at once, then delivers them on the main loop through dispatchAsyncMain.
 */
#include "kit/device/Camera.h"

#include "kit/device/Current.h"
#include "kit/device/DeviceSettings.h"
#include "kit/device/PhotoLibrary.h"
#include "kit/foundation/Paths.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/Value.h"

namespace kit {
namespace {

Current<Camera>& slot()
{
    static Current<Camera> current([] { return std::make_shared<LocalCamera>(); });
    return current;
}

std::optional<std::filesystem::path> pictureFile()
{
    std::filesystem::path chosen = deviceText(deviceSettings("camera"), "picture");
    if (!chosen.empty())
        return chosen.is_absolute() ? chosen : dataHome() / chosen;
    auto photos = photoFiles(LocalPhotoLibrary::folder());
    if (photos.empty())
        return std::nullopt;
    return photos.back();
}

} // namespace

std::shared_ptr<Camera> Camera::current()
{
    return slot().get();
}

void Camera::setCurrent(std::shared_ptr<Camera> camera)
{
    slot().set(std::move(camera));
}

bool LocalCamera::isAvailable()
{
    return deviceFlag(deviceSettings("camera"), "available", true);
}

Cancellable LocalCamera::takePicture(PictureCallback done)
{
    std::optional<Image> picture;
    std::optional<Error> error;
    // The error codes are 1 for no camera, 2 for an unreadable file and 3 for no file to take.
    if (!isAvailable()) {
        error = Error{"kit.camera", 1, "This device has no camera."};
    } else if (auto file = pictureFile()) {
        picture = readPictureFile(*file);
        if (!picture)
            error = Error{"kit.camera", 2, "The camera's picture could not be read."};
    } else {
        error = Error{"kit.camera", 3, "There is no picture for the camera to take."};
    }
    // The callback gets either the picture or an error, and it runs from the main loop.
    return dispatchAsyncMain([picture = std::move(picture), error, done = std::move(done)] {
        if (done)
            done(picture, error);
    });
}

} // namespace kit
