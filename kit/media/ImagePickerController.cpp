/*
 * Builds and runs the picker's two screens. viewDidLoad chooses the library or camera screen from
 * sourceType_, and viewDidLayoutSubviews lays out whichever was built. Library photos arrive
 * asynchronously through request_ and become tiles_, each a button whose tap calls pick with its
 * index. The camera's shutter calls takePicture, which also goes through request_. Both routes end
 * in finish, which packages the image (plus a middle square when editing is allowed) for the
 * delegate, while cancel reports a cancel; with no live delegate, a default delegate dismisses the
 * picker.
 */
#include "kit/media/ImagePickerController.h"

#include "kit/device/Camera.h"
#include "kit/device/PhotoLibrary.h"
#include "kit/foundation/BindWeak.h"
#include "kit/media/SystemSheetLook.h"
#include "kit/ui/controllers/BarButtonItem.h"
#include "kit/ui/controllers/NavigationBar.h"
#include "kit/ui/controls/Button.h"
#include "kit/ui/controls/Label.h"
#include "kit/ui/lists/ScrollView.h"

#include <algorithm>
#include <cstring>

namespace kit {
namespace {

using sheet::barHeight;
using sheet::textButton;

// Height of the camera screen's bottom bar; the shutter is centred in it and the message fills the
// space above it.
constexpr double cameraBarHeight = 96;
// Shutter diameter; half of it becomes the corner radius, which makes the button round.
constexpr double shutterSize = 66;

// The middle square of the upright picture, at the picture's scale.
Image middleSquare(const Image& picture)
{
    // The crop is taken from the upright redraw, so the square follows the picture as shown rather
    // than its stored pixel order.
    const Image upright = picture.redrawnUpright();
    const int side = std::min(upright.pixelWidth(), upright.pixelHeight());
    // For a 4000×3000 picture, side is 3000, left is 500 and top is 0, so equal margins are
    // trimmed from the longer dimension only.
    const int left = (upright.pixelWidth() - side) / 2;
    const int top = (upright.pixelHeight() - side) / 2;
    Image square(side, side, upright.scale());
    // Copies one row per pass at 4 bytes per pixel; each source row starts (top + y) × full width
    // + left pixels into the upright image.
    for (int y = 0; y < side; ++y)
        std::memcpy(square.data() + std::size_t(y) * side * 4,
            upright.rgba().data() + (std::size_t(top + y) * upright.pixelWidth() + left) * 4, std::size_t(side) * 4);
    return square;
}

} // namespace

// Pairs a library photo with the grid button showing its thumbnail; its index in tiles_ is what
// that button's action passes to pick.
struct ImagePickerController::Tile {
    PhotoAsset photo;
    std::shared_ptr<Button> button;
};

// Both default reactions dismiss the picker with animation; finish and cancel construct a
// temporary default delegate when no delegate is set or it has been released.
void ImagePickerControllerDelegate::imagePickerControllerDidFinishPickingMedia(
    ImagePickerController& picker, const ImagePickerMediaInfo&)
{
    picker.dismissViewController(true);
}

void ImagePickerControllerDelegate::imagePickerControllerDidCancel(ImagePickerController& picker)
{
    picker.dismissViewController(true);
}

ImagePickerController::ImagePickerController() = default;
ImagePickerController::~ImagePickerController() = default;

Control::Action ImagePickerController::action(void (ImagePickerController::*operation)())
{
    return weakCallback(this, operation);
}

bool ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType type)
{
    // The library is always there; whether the app may read it is asked when it shows.
    return type == ImagePickerSourceType::PhotoLibrary || Camera::current()->isAvailable();
}

// sourceType_ is read here to build one screen and again in every layout pass, so it has to stay
// unchanged once the view has loaded.
void ImagePickerController::viewDidLoad()
{
    if (sourceType_ == ImagePickerSourceType::Camera)
        showCamera();
    else
        showLibrary();
}

void ImagePickerController::showLibrary()
{
    view()->setBackgroundColor({1, 1, 1, 1});
    // Bounces vertically even when the tiles don't fill it, so a short or empty grid still
    // responds to a drag.
    grid_ = std::make_shared<ScrollView>();
    grid_->setAlwaysBounceVertical(true);
    view()->addSubview(grid_);

    // A navigation bar, as the platform's picker is a navigation stack: it takes the app's bar look,
    // which the status bar style the app asks for over the picker is chosen to read against.
    navigationItem().setTitle(libraryTitle);
    navigationItem().setRightBarButtonItem(BarButtonItem::withTitle(
        cancelTitle, bindWeak(this, [](ImagePickerController& self, BarButtonItem&) { self.cancel(); })));
    auto bar = std::make_shared<NavigationBar>();
    // The top item is this picker's navigation item; the nullptr leaves no item beneath it.
    bar->setItems(&navigationItem(), nullptr);
    bar_ = bar;
    view()->addSubview(bar_);

    // Starts hidden over the grid; showMessage reveals it for missing access or an empty library.
    message_ = std::make_shared<Label>();
    message_->setTextColor({0.56, 0.56, 0.58, 1});
    message_->setTextAlignment(TextAlignment::Center);
    message_->setNumberOfLines(0);
    message_->setHidden(true);
    view()->addSubview(message_);

    auto library = PhotoLibrary::current();
    // Authorized loads at once, NotDetermined asks and then either loads or explains, and any
    // other status shows the no-access text straight away.
    switch (library->authorizationStatus()) {
    case Authorization::Authorized:
        loadPhotos();
        break;
    case Authorization::NotDetermined: {
        library->requestAuthorization(bindWeak(this, [](ImagePickerController& self, Authorization status) {
            if (status == Authorization::Authorized)
                self.loadPhotos();
            else
                self.showMessage(noAccessText);
        }));
        break;
    }
    default:
        showMessage(noAccessText);
    }
}

void ImagePickerController::loadPhotos()
{
    // The enumeration's handle is kept in request_ for the picker's lifetime; the answer detaches
    // it first, so request_ no longer holds work.
    request_ = PhotoLibrary::current()->enumerateSavedPhotos(
        bindWeak(this, [](ImagePickerController& self, std::vector<PhotoAsset> photos, std::optional<Error> error) {
            self.request_.detach(); // answered
            if (error)
                return self.showMessage(noAccessText);
            auto library = PhotoLibrary::current();
            // Photos without a thumbnail are skipped, so tile indices count only the shown photos;
            // pick reads the tile's own stored photo, so these indices never need to line up with
            // positions in photos.
            for (auto& photo : photos) {
                auto thumbnail = library->thumbnail(photo);
                if (!thumbnail)
                    continue;
                auto button = std::make_shared<Button>(ButtonType::Custom);
                button->setBackgroundImage(std::make_shared<Image>(std::move(*thumbnail)), ControlState::Normal);
                // The index is read before push_back, so it is the new tile's position: the first
                // tile gets 0 and the identifier photo.0.
                const std::size_t index = self.tiles_.size();
                button->setAccessibilityIdentifier("photo." + std::to_string(index));
                button->addTarget(
                    bindWeak(&self, [index](ImagePickerController& picker, Control&) { picker.pick(index); }),
                    ControlEvents::TouchUpInside);
                self.grid_->addSubview(button);
                self.tiles_.push_back({std::move(photo), std::move(button)});
            }
            // This also covers the case where every photo lacked a thumbnail: the no-photos text
            // shows then too.
            if (self.tiles_.empty())
                self.showMessage(noPhotosText);
            // Tiles get frames only in viewDidLayoutSubviews, so a layout pass is requested once
            // they have been added.
            self.view()->setNeedsLayout();
        }));
}

void ImagePickerController::showCamera()
{
    view()->setBackgroundColor({0, 0, 0, 1});
    message_ = std::make_shared<Label>();
    message_->setTextColor({1, 1, 1, 1});
    message_->setTextAlignment(TextAlignment::Center);
    message_->setNumberOfLines(0);
    message_->setHidden(true);
    view()->addSubview(message_);

    // On this path bar_ is a plain view and grid_ stays null, which is why layout returns early
    // for the camera before touching the grid.
    bar_ = std::make_shared<View>();
    bar_->setBackgroundColor({0.1, 0.1, 0.1, 1});
    auto shutter = textButton(shutterTitle, {0, 0, 0, 1});
    shutter->setBackgroundColor({1, 1, 1, 1});
    shutter->setCornerRadius(shutterSize / 2);
    shutter->addTarget(action(&ImagePickerController::takePicture), ControlEvents::TouchUpInside);
    bar_->addSubview(shutter);
    shutter_ = shutter;
    auto cancelButton = textButton(cancelTitle, {1, 1, 1, 1});
    cancelButton->addTarget(action(&ImagePickerController::cancel), ControlEvents::TouchUpInside);
    bar_->addSubview(cancelButton);
    cancelButton_ = cancelButton;
    view()->addSubview(bar_);
}

void ImagePickerController::viewDidLayoutSubviews()
{
    const Rect bounds = view()->bounds();
    const double width = bounds.width();
    if (sourceType_ == ImagePickerSourceType::Camera) {
        // The shutter's frame is in the bar's coordinates: with a 96-point bar and a 66-point
        // shutter, its y is (96 − 66) / 2 = 15.
        bar_->setFrame({0, bounds.height() - cameraBarHeight, width, cameraBarHeight});
        shutter_->setFrame({(width - shutterSize) / 2, (cameraBarHeight - shutterSize) / 2, shutterSize, shutterSize});
        cancelButton_->setFrame({10, 0, 70, cameraBarHeight});
        message_->setFrame({20, 0, width - 40, bounds.height() - cameraBarHeight});
        return;
    }
    // The library's bar takes the top barHeight points; the grid and the message share the space
    // below it.
    bar_->setFrame({0, 0, width, barHeight});
    grid_->setFrame({0, barHeight, width, bounds.height() - barHeight});
    message_->setFrame({20, barHeight, width - 40, bounds.height() - barHeight});

    // The tiles fill the width around columns − 1 gaps: at 320 points wide, with 4 columns and
    // spacing 2, side = (320 − 6) / 4 = 78.5.
    const double side = (width - spacing * (columns - 1)) / columns;
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        // Tile 5 lands in column 5 % 4 = 1 and row 5 / 4 = 1, so x = y = 1 × (78.5 + 2) = 80.5.
        const double x = double(i % columns) * (side + spacing);
        const double y = double(i / columns) * (side + spacing);
        tiles_[i].button->setFrame({x, y, side, side});
    }
    // Ceiling division: 5 tiles make 2 rows. The height drops the gap after the last row, so 2
    // rows give 2 × 80.5 − 2 = 159, and no tiles give 0 rather than −2.
    const std::size_t rows = (tiles_.size() + columns - 1) / columns;
    grid_->setContentSize({width, rows == 0 ? 0 : double(rows) * (side + spacing) - spacing});
}

void ImagePickerController::showMessage(const std::string& text)
{
    message_->setText(text);
    message_->setHidden(false);
}

void ImagePickerController::pick(std::size_t tile)
{
    // at throws for an index outside tiles_; when no full image comes back, the picker stays open
    // with no message.
    auto picture = PhotoLibrary::current()->fullImage(tiles_.at(tile).photo);
    if (picture)
        finish(std::move(*picture));
}

void ImagePickerController::takePicture()
{
    if (request_.holdsWork())
        return; // one shot at a time
    request_ = Camera::current()->takePicture(
        bindWeak(this, [](ImagePickerController& self, std::optional<Image> picture, std::optional<Error> error) {
            // Detached before anything else, so another press is accepted after this answer
            // whatever the outcome; a failure carrying no error shows an empty message.
            self.request_.detach(); // answered
            if (picture)
                self.finish(std::move(*picture));
            else
                self.showMessage(error ? error->description : std::string());
        }));
}

void ImagePickerController::finish(Image original)
{
    ImagePickerMediaInfo info;
    // The square is cut before original is moved from on the next line.
    if (allowsEditing_)
        info.editedImage = std::make_shared<Image>(middleSquare(original));
    info.originalImage = std::make_shared<Image>(std::move(original));
    auto keep = shared_from_this(); // closing may let the last holder go
    // A delegate that has been released counts as none, and the default reaction dismisses the
    // picker.
    if (auto delegate = delegate_.lock())
        delegate->imagePickerControllerDidFinishPickingMedia(*this, info);
    else
        ImagePickerControllerDelegate().imagePickerControllerDidFinishPickingMedia(*this, info);
}

void ImagePickerController::cancel()
{
    auto keep = shared_from_this(); // closing may let the last holder go
    if (auto delegate = delegate_.lock())
        delegate->imagePickerControllerDidCancel(*this);
    else
        ImagePickerControllerDelegate().imagePickerControllerDidCancel(*this);
}

} // namespace kit
