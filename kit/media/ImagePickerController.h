#pragma once
// The platform's picture picker, shown modally. From the photo library it shows the saved photos as
// a grid of thumbnails, newest first, and a tap picks one; from the camera it shows a shutter, and
// a press takes the picture the device's camera gives. With editing allowed, the pick also carries
// the edited picture: the middle square of the upright original, as the editor proposes it.
// A delegate hears of the pick or the cancel; without one the picker closes itself. Main thread only.
#include "kit/foundation/Cancellable.h"
#include "kit/graphics/Image.h"
#include "kit/ui/controllers/ViewController.h"

#include <functional>
#include <memory>
#include <vector>

namespace kit {

class Control;
class ImagePickerController;
class Label;
class ScrollView;

enum class ImagePickerSourceType { PhotoLibrary, Camera };

struct ImagePickerMediaInfo {
    ImagePtr originalImage;
    ImagePtr editedImage; // none unless editing is allowed
};

// Both operations close the picker by default, as the platform does for a delegate without them.
class ImagePickerControllerDelegate {
public:
    virtual ~ImagePickerControllerDelegate() = default;
    virtual void imagePickerControllerDidFinishPickingMedia(
        ImagePickerController& picker, const ImagePickerMediaInfo& info);
    virtual void imagePickerControllerDidCancel(ImagePickerController& picker);
};

class ImagePickerController : public ViewController {
public:
    // Texts the picker shows.
    static constexpr const char* cancelTitle = "取消";
    static constexpr const char* libraryTitle = "照片";
    static constexpr const char* shutterTitle = "拍照";
    static constexpr const char* noPhotosText = "没有照片或视频";
    static constexpr const char* noAccessText = "此应用程序没有权限访问您的照片或视频。";
    // Grid of the library: tiles per row and the gap between them.
    static constexpr int columns = 4;
    static constexpr double spacing = 2;

    ImagePickerController();
    ~ImagePickerController() override;

    static bool isSourceTypeAvailable(ImagePickerSourceType type);

    // Set before the picker is shown.
    ImagePickerSourceType sourceType() const { return sourceType_; }
    void setSourceType(ImagePickerSourceType type) { sourceType_ = type; }
    bool allowsEditing() const { return allowsEditing_; }
    void setAllowsEditing(bool allows) { allowsEditing_ = allows; }
    void setDelegate(std::weak_ptr<ImagePickerControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<ImagePickerControllerDelegate> delegate() const { return delegate_.lock(); }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    struct Tile;
    // A control action that reaches this picker while it lives.
    std::function<void(Control&)> action(void (ImagePickerController::*operation)());
    void showLibrary();
    void showCamera();
    void loadPhotos();
    void showMessage(const std::string& text);
    void pick(std::size_t tile);
    void takePicture();
    void finish(Image original);
    void cancel();

    ImagePickerSourceType sourceType_ = ImagePickerSourceType::PhotoLibrary;
    bool allowsEditing_ = false;
    std::weak_ptr<ImagePickerControllerDelegate> delegate_;
    std::shared_ptr<View> bar_; // the library's navigation bar, or the camera's bar
    std::shared_ptr<View> shutter_; // the camera's
    std::shared_ptr<View> cancelButton_; // the camera's
    std::shared_ptr<ScrollView> grid_;
    std::shared_ptr<Label> message_;
    std::vector<Tile> tiles_;
    Cancellable request_;
};

} // namespace kit
