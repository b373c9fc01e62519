#pragma once
// The photo picker grid: the saved photos as square tiles, newest first, after a camera tile where
// the device has a camera; a limit on the picks, and one delegate call for every pick, unpick and
// camera shot. Its photos come from a process-wide cache that the class fills (loadPhotos), so
// that a grid opens already filled. Main thread only.
#include "app/Library/Model/TLModel.h"
#include "kit/device/PhotoLibrary.h"
#include "kit/foundation/Cancellable.h"
#include "kit/foundation/InFlight.h"
#include "kit/graphics/Image.h"
#include "kit/media/ImagePickerController.h"
#include "kit/ui/lists/CollectionView.h"
#include "kit/ui/View.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace kit {
class ImageView;
class ViewController;
} // namespace kit
class DDButton;

// One saved photo: in the cache, and as each grid's own copy, which holds that grid's mark and link.
class DDAssetObj : public TLModel {
public:
    const TLModelInfo& modelInfo() const override;

    kit::ImagePtr thumbNailImage;
    kit::PhotoAsset asset;
    std::int64_t index = 0; // the album's position of the photo
    bool selected = false;
    std::shared_ptr<void> someObj; // whatever the grid's user links to the pick
};

class DDAssetView;

class DDAssetViewDelegate {
public:
    virtual ~DDAssetViewDelegate() = default;
    // A library photo picked (its image fitted within 960 x 960) or unpicked (no image); tell them
    // apart by obj->selected. Or a camera shot (no obj), fitted the same way. Photos are fitted off
    // the main loop and arrive in the order they were picked; a photo unpicked before it arrived
    // is never told of, nor one that cannot be read (the grid says so and unmarks it).
    virtual void assetView(
        DDAssetView& assetView, const std::shared_ptr<DDAssetObj>& obj, const kit::ImagePtr& image) = 0;
};

class DDImageCell : public kit::CollectionViewCell {
public:
    static constexpr const char* reuseIdentifier = "Cell";
    explicit DDImageCell(const kit::Rect& frame = {});

    kit::ImageView& imgView() const { return *imgView_; }
    std::shared_ptr<DDButton> selectionBtn() const { return selectionBtn_.lock(); }
    void setImgSelected(bool selected);

private:
    std::shared_ptr<kit::ImageView> imgView_;
    std::weak_ptr<DDButton> selectionBtn_;
};

class DDImageCameraCell : public kit::CollectionViewCell {
public:
    static constexpr const char* reuseIdentifier = "cameraCell";
    explicit DDImageCameraCell(const kit::Rect& frame = {});
};

class DDAssetView : public kit::View,
                    public kit::CollectionViewDataSource,
                    public kit::CollectionViewDelegate,
                    public kit::ImagePickerControllerDelegate {
public:
    // Posted with no object when a fill has gone through the whole album.
    static constexpr const char* refreshedNotification = "ddAssetRefreshed";
    static constexpr const char* limitText = "最多选择%@张图片";
    static constexpr const char* unreadableText = "这张图片无法读取，不能使用";

    // Starts a fill of the cache unless one is running; returns at once.
    static void loadPhotos();
    // Whether the app may read the saved photos; asks nothing.
    static bool backCameraIsReady();
    // The cache, newest first; empty before the first fill. Its thumbnails are made off the main
    // loop, and each photo joins when its own and every newer one's are made.
    static const std::vector<std::shared_ptr<DDAssetObj>>& allAssets();
    // Whether a fill is under way.
    static bool isLoading();
    // Back to the process's first state, no list and no fill: for tests.
    static void resetPhotoCache();

    // Builds the grid, starting a fill when the cache is empty.
    static std::shared_ptr<DDAssetView> initWithFrame(const kit::Rect& frame);
    ~DDAssetView() override;

    // Layout values: 0 or less reads as the main screen's width, 3 and 4.
    double preferredMaxLayoutWidth();
    double lineSpace();
    std::uint64_t columnCount();

    std::uint64_t maxSelection() const { return maxSelection_; }
    void setMaxSelection(std::uint64_t max) { maxSelection_ = max; }
    std::shared_ptr<DDAssetViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<DDAssetViewDelegate> delegate) { delegate_ = std::move(delegate); }
    // Presents and dismisses the camera.
    void setController(std::weak_ptr<kit::ViewController> controller) { controller_ = std::move(controller); }

    // The picks counted against the limit: the library photos picked here and still marked, and
    // the camera shots that the grid's user still keeps.
    std::int64_t currentSelectedCount() const;
    // Whether the first tile is the camera's: only on a device with a camera.
    bool offersCamera() const { return offersCamera_; }
    kit::CollectionView& collectionView() const { return *collectionView_; }
    // Picks and shots still being fitted, not yet told to the delegate.
    std::size_t fittingCount() const { return fitting_.size(); }
    // Calls `done` on the main loop once every photo picked or shot so far has reached the
    // delegate; at once when none is on its way.
    void whenFitted(std::function<void()> done);

    // Reloads the tiles and counts the marks again (after the user removed a photo elsewhere).
    void reloadData();
    // The user dropped a camera shot that this grid reported: it no longer counts.
    void cameraPhotoRemoved();
    // This grid's entries, one per cached photo, in the cache's order: each grid marks and links
    // its own, so two grids never share a pick.
    const std::vector<std::shared_ptr<DDAssetObj>>& assets() const { return assets_; }
    // Clears this grid's marks and links; done when the grid goes.
    void resetSelection();

    // Data source and delegate of the tiles.
    int numberOfItemsInSection(kit::CollectionView&, int section) override;
    std::shared_ptr<kit::CollectionViewCell> cellForItemAtIndexPath(
        kit::CollectionView& collectionView, const kit::IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(kit::CollectionView& collectionView, const kit::IndexPath& indexPath) override;

    // The camera.
    void imagePickerControllerDidFinishPickingMedia(
        kit::ImagePickerController& picker, const kit::ImagePickerMediaInfo& info) override;

private:
    explicit DDAssetView(const kit::Rect& frame);
    void build();
    void refreshAssets();
    void showCamera();
    void tapPhoto(std::size_t entry, kit::CollectionViewCell* cell);
    bool atLimit() const { return currentSelectedCount() >= static_cast<std::int64_t>(maxSelection_); }
    void showLimit() const;
    static void showUnreadable();
    void syncAssets();
    // Fits the photo on a background queue; the delegate hears of it after every earlier pick.
    void fitInOrder(std::shared_ptr<DDAssetObj> entry, std::function<kit::ImagePtr()> read);
    void deliverFitted();

    double preferredMaxLayoutWidth_ = 0;
    double lineSpace_ = 0;
    std::uint64_t columnCount_ = 0;
    std::uint64_t maxSelection_ = 0;
    std::weak_ptr<DDAssetViewDelegate> delegate_;
    std::weak_ptr<kit::ViewController> controller_;
    std::shared_ptr<kit::CollectionView> collectionView_;
    bool offersCamera_ = false;
    std::vector<std::shared_ptr<DDAssetObj>> assets_;
    // The entries picked here, kept so a pick counts even when a refill drops its photo.
    std::vector<std::shared_ptr<DDAssetObj>> picks_;
    std::int64_t cameraShots_ = 0;
    struct FittingPick {
        std::shared_ptr<DDAssetObj> entry; // none for a camera shot
        kit::ImagePtr fitted;
        bool done = false;
        kit::InFlight underWay; // a script waiting for the screen to settle waits for the photo too
    };
    std::deque<std::shared_ptr<FittingPick>> fitting_; // in the order of the taps
    std::vector<std::function<void()>> whenFitted_;
    kit::CancellableBag lifetime_;
};
