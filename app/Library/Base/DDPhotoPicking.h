#pragma once
// A screen's photo request: the sheet offering "拍照" and "相册" (each only when the device has
// it), the platform's picker over the screen, and the picked picture made small enough to send.
// One request is pending at a time; a newer one replaces it. A cancelled picker keeps it pending.
#include "kit/graphics/Image.h"
#include "kit/media/ImagePickerController.h"

#include <functional>
#include <memory>

namespace kit {
class ViewController;
}

class DDPhotoPicking : public kit::ImagePickerControllerDelegate, public std::enable_shared_from_this<DDPhotoPicking> {
public:
    using ImageBlock = std::function<void(const kit::ImagePtr&)>;

    // The picker shows over the presenter, which must live as long as this request.
    void show(kit::ViewController& presenter, bool allowEditing, ImageBlock block);
    bool photoAllowEditing() const { return allowEditing_; }
    void clear() { block_ = {}; }

    void imagePickerControllerDidFinishPickingMedia(
        kit::ImagePickerController& picker, const kit::ImagePickerMediaInfo& info) override;

private:
    void presentPicker(kit::ViewController& presenter, kit::ImagePickerSourceType source);

    bool allowEditing_ = false;
    ImageBlock block_;
};
