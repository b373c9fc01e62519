#pragma once
// The camera. The local phone "takes" a picture file: the "picture" of the "camera" section of
// device.json (a path, relative ones under $TILLORA_HOME), else the newest saved photo.
// {"camera": {"available": true, "picture": "shots/leaf.jpg"}}
#include "kit/foundation/Cancellable.h"
#include "kit/foundation/Error.h"
#include "kit/graphics/Image.h"

#include <functional>
#include <memory>
#include <optional>

namespace kit {

class Camera {
public:
    using PictureCallback = std::function<void(std::optional<Image>, std::optional<Error>)>;

    static std::shared_ptr<Camera> current();
    static void setCurrent(std::shared_ptr<Camera> camera);

    virtual ~Camera() = default;

    virtual bool isAvailable() = 0;
    // The shot's unedited picture, with its orientation, on the main loop; an error when there is none.
    [[nodiscard]] virtual Cancellable takePicture(PictureCallback done) = 0;
};

class LocalCamera : public Camera {
public:
    bool isAvailable() override;
    Cancellable takePicture(PictureCallback done) override;
};

} // namespace kit
