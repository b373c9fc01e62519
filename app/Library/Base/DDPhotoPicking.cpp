/*
 * Offers an action sheet listing the picture sources the device has, presents a picker for the
 * chosen one, and hands the compressed result to the pending block. show stores the editing flag
 * and the block, which presentPicker and the picker's callback read later. The picker reports back
 * through a weak reference to this object, so the object must be owned by a shared_ptr for the
 * callback to reach it.
 */
#include "app/Library/Base/DDPhotoPicking.h"

#include "app/Library/Category/UIImage+Compression.h"
#include "app/Library/Widget/DDActionSheet.h"
#include "kit/foundation/BindWeak.h"

#include <utility>

namespace {

// The sheet's buttons carry these titles, and picked compares the tapped title against them to
// choose the source.
constexpr const char* cameraTitle = "拍照";
constexpr const char* libraryTitle = "相册";

// The status bar stays light over every page of the picker, as over the screens of the app.
class LightStatusBarPicker final : public kit::ImagePickerController {
public:
    kit::StatusBarStyle preferredStatusBarStyle() const override { return kit::StatusBarStyle::LightContent; }
};

} // namespace

void DDPhotoPicking::show(kit::ViewController& presenter, bool allowEditing, ImageBlock block)
{
    allowEditing_ = allowEditing;
    block_ = std::move(block);

    // A source the device lacks gets no button; with neither source, the list of titles is empty.
    std::vector<std::string> titles;
    if (kit::ImagePickerController::isSourceTypeAvailable(kit::ImagePickerSourceType::Camera))
        titles.push_back(cameraTitle);
    if (kit::ImagePickerController::isSourceTypeAvailable(kit::ImagePickerSourceType::PhotoLibrary))
        titles.push_back(libraryTitle);
    // The index is ignored because either button may be missing; without a camera, index 0 is the
    // library.
    auto picked = [this](kit::ViewController& presenter, int, const std::string& title) {
        if (title == cameraTitle)
            presentPicker(presenter, kit::ImagePickerSourceType::Camera);
        else if (title == libraryTitle)
            presentPicker(presenter, kit::ImagePickerSourceType::PhotoLibrary);
    };
    // The presenter owns this object, so while the presenter lives so does `this`.
    auto sheet = DDActionSheet::initWithTitle("", kit::bindWeak(&presenter, picked), "取消", "", titles);
    sheet->show();
}

void DDPhotoPicking::presentPicker(kit::ViewController& presenter, kit::ImagePickerSourceType source)
{
    auto picker = std::make_shared<LightStatusBarPicker>();
    // The picker does not keep this object alive; weak_from_this is empty unless a shared_ptr owns
    // it.
    picker->setDelegate(weak_from_this());
    picker->setAllowsEditing(allowEditing_);
    picker->setSourceType(source);
    presenter.presentViewController(picker, true);
}

void DDPhotoPicking::imagePickerControllerDidFinishPickingMedia(
    kit::ImagePickerController& picker, const kit::ImagePickerMediaInfo& info)
{
    // With editing on, the edited image is used; with no image, the block receives nullptr.
    const auto& picked = allowEditing_ ? info.editedImage : info.originalImage;
    auto reduced = picked ? UIImage::dd_defaultCompressedImage(*picked) : nullptr;
    picker.dismissViewController(true);
    // Emptying block_ before the call means each block runs once, and a block that starts a new
    // show keeps that new block.
    if (auto block = std::exchange(block_, {}))
        block(reduced);
}
