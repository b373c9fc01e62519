#include "app/Library/Widget/DDAssetView.h"

#include "app/Library/Category/UIImage+Compression.h"
#include "app/Library/Model/TLField.h"
#include "app/Library/Widget/DDButton.h"
#include "app/resources/DDImages.h"
#include "kit/device/Camera.h"
#include "kit/foundation/BindWeak.h"
#include "kit/foundation/DispatchQueue.h"
#include "kit/foundation/Format.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/SharedState.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/controllers/ViewController.h"
#include "kit/ui/controls/ImageView.h"
#include "kit/ui/controls/StatusOverlay.h"
#include "kit/ui/Screen.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

namespace {

// The class's photo cache: one per process.
struct PhotoCache {
    std::optional<std::vector<std::shared_ptr<DDAssetObj>>> list; // none before the first fill
    std::shared_ptr<kit::PhotoLibrary> library;
    bool loading = false;
    kit::Cancellable enumeration;
};

PhotoCache& photoCache()
{
    static PhotoCache& cache = []() -> PhotoCache& {
        static PhotoCache made;
        kit::onSharedStateReset([] { made = PhotoCache{}; });
        return made;
    }();
    return cache;
}

// One entry per photo of the album. A photo the earlier fill had keeps its entry, so its mark,
// its link and its thumbnail survive the refill; only new photos are read.
void fillCache(
    std::vector<kit::PhotoAsset> photos, std::map<std::filesystem::path, std::shared_ptr<DDAssetObj>> earlier)
{
    auto& cache = photoCache();
    for (auto& photo : photos) {
        std::shared_ptr<DDAssetObj> entry;
        if (auto found = earlier.find(photo.file); found != earlier.end()) {
            entry = found->second;
        } else {
            entry = std::make_shared<DDAssetObj>();
            if (auto thumbnail = cache.library->thumbnail(photo))
                entry->thumbNailImage = std::make_shared<const kit::Image>(std::move(*thumbnail));
        }
        entry->asset = std::move(photo);
        entry->index = entry->asset.index;
        cache.list->push_back(std::move(entry));
    }
}

} // namespace

const TLModelInfo& DDAssetObj::modelInfo() const
{
    static const TLModelInfo info = TLModelInfo::of<DDAssetObj>({});
    return info;
}

// Tiles ------------------------------------------------------------------------------------------

DDImageCell::DDImageCell(const kit::Rect& frame) : kit::CollectionViewCell(frame)
{
    imgView_ = std::make_shared<kit::ImageView>();
    imgView_->setContentMode(kit::ContentMode::ScaleAspectFill);
    imgView_->setClipsToBounds(true);
    imgView_->setBackgroundColor(kit::Color::white(1));
    imgView_->setUserInteractionEnabled(true);
    contentView()->addSubview(imgView_);
    kit::makeConstraints(*imgView_, [&](kit::ConstraintMaker& make) { make.edges().equalTo(contentView()); });

    auto button = DDButton::buttonWithType(kit::ButtonType::Custom);
    button->setImage(DDImages::imageNamed("ask_image_unselect"), kit::ControlState::Normal);
    button->setImage(DDImages::imageNamed("ask_image_select"), kit::ControlState::Selected);
    button->setUserInteractionEnabled(false);
    contentView()->addSubview(button);
    kit::makeConstraints(*button, [&](kit::ConstraintMaker& make) {
        make.top().equalTo(contentView());
        make.trailing().equalTo(contentView()).offset(5);
    });
    selectionBtn_ = button;
}

void DDImageCell::setImgSelected(bool selected)
{
    if (auto button = selectionBtn_.lock())
        button->setSelected(selected);
}

DDImageCameraCell::DDImageCameraCell(const kit::Rect& frame) : kit::CollectionViewCell(frame)
{
    auto icon = std::make_shared<kit::ImageView>(DDImages::imageNamed("ask_btn_camera"));
    contentView()->addSubview(icon);
    kit::makeConstraints(*icon, [&](kit::ConstraintMaker& make) { make.center().equalTo(contentView()); });
}

// The cache ----------------------------------------------------------------------------------------

void DDAssetView::loadPhotos()
{
    auto& cache = photoCache();
    if (!cache.list)
        cache.list.emplace();
    if (!cache.library)
        cache.library = kit::PhotoLibrary::current();
    if (cache.loading)
        return;
    std::map<std::filesystem::path, std::shared_ptr<DDAssetObj>> earlier;
    for (auto& entry : *cache.list)
        earlier.emplace(entry->asset.file, std::move(entry));
    cache.list->clear();
    cache.loading = true;
    cache.enumeration = cache.library->enumerateSavedPhotos(
        [earlier = std::move(earlier)](std::vector<kit::PhotoAsset> photos, std::optional<kit::Error> error) mutable {
            auto& cache = photoCache();
            cache.loading = false;
            if (error)
                return;
            fillCache(std::move(photos), std::move(earlier));
            kit::NotificationCenter::defaultCenter().post(refreshedNotification);
        });
}

bool DDAssetView::backCameraIsReady()
{
    return kit::PhotoLibrary::current()->authorizationStatus() == kit::Authorization::Authorized;
}

const std::vector<std::shared_ptr<DDAssetObj>>& DDAssetView::allAssets()
{
    static const std::vector<std::shared_ptr<DDAssetObj>> none;
    const auto& list = photoCache().list;
    return list ? *list : none;
}

void DDAssetView::resetSelection()
{
    for (const auto& entry : allAssets())
        entry->selected = false;
}

// The grid -----------------------------------------------------------------------------------------

std::shared_ptr<DDAssetView> DDAssetView::initWithFrame(const kit::Rect& frame)
{
    std::shared_ptr<DDAssetView> view(new DDAssetView(frame));
    view->build();
    return view;
}

DDAssetView::DDAssetView(const kit::Rect& frame) : kit::View(frame)
{
}

DDAssetView::~DDAssetView()
{
    resetSelection();
}

double DDAssetView::preferredMaxLayoutWidth()
{
    if (preferredMaxLayoutWidth_ <= 0)
        preferredMaxLayoutWidth_ = kit::Screen::main().bounds().width();
    return preferredMaxLayoutWidth_;
}

double DDAssetView::lineSpace()
{
    if (lineSpace_ <= 0)
        lineSpace_ = 3;
    return lineSpace_;
}

std::uint64_t DDAssetView::columnCount()
{
    if (columnCount_ == 0)
        columnCount_ = 4;
    return columnCount_;
}

void DDAssetView::build()
{
    if (allAssets().empty())
        loadPhotos();
    lifetime_ += kit::NotificationCenter::defaultCenter().addObserver(refreshedNotification,
        kit::bindWeak(this, [](DDAssetView& self, const kit::Notification&) { self.refreshAssets(); }));
    setBackgroundColor(kit::Color::white(1));
    offersCamera_ = kit::Camera::current()->isAvailable();

    const double space = lineSpace();
    const double columns = static_cast<float>(columnCount());
    const double side = (preferredMaxLayoutWidth() - space * (columns - 1) - 2 * space) / columns;
    auto layout = std::make_shared<kit::CollectionViewFlowLayout>();
    layout->setScrollDirection(kit::CollectionViewScrollDirection::Vertical);
    layout->setMinimumLineSpacing(space);
    layout->setMinimumInteritemSpacing(space);
    layout->setItemSize({side, side});
    layout->setSectionInset({space, space, space, space});

    collectionView_ = std::make_shared<kit::CollectionView>(bounds(), layout);
    collectionView_->setBackgroundColor(kit::Color::white(0, 0));
    addSubview(collectionView_);
    kit::makeConstraints(*collectionView_, [&](kit::ConstraintMaker& make) { make.edges().equalTo(this); });
    collectionView_->setDataSourceAndDelegate(*this);
    collectionView_->registerClass([] { return std::make_shared<DDImageCell>(); }, DDImageCell::reuseIdentifier);
    collectionView_->registerClass(
        [] { return std::make_shared<DDImageCameraCell>(); }, DDImageCameraCell::reuseIdentifier);
    collectionView_->reloadData();
}

void DDAssetView::refreshAssets()
{
    lifetime_ += kit::dispatchAsyncMain(kit::bindWeak(this, [](DDAssetView& self) { self.reloadData(); }));
}

void DDAssetView::reloadData()
{
    collectionView_->reloadData();
    std::erase_if(picks_, [](const auto& entry) { return !entry->selected; });
}

void DDAssetView::cameraPhotoRemoved()
{
    if (cameraShots_ > 0)
        --cameraShots_;
}

std::int64_t DDAssetView::currentSelectedCount() const
{
    const auto marked = std::count_if(picks_.begin(), picks_.end(), [](const auto& entry) { return entry->selected; });
    return static_cast<std::int64_t>(marked) + cameraShots_;
}

void DDAssetView::showLimit() const
{
    kit::StatusOverlay::shared().showInfo(kit::format(limitText, {maxSelection_}));
}

// Tiles and taps -------------------------------------------------------------------------------------

int DDAssetView::numberOfItemsInSection(kit::CollectionView&, int)
{
    return static_cast<int>(allAssets().size()) + (offersCamera_ ? 1 : 0);
}

std::shared_ptr<kit::CollectionViewCell> DDAssetView::cellForItemAtIndexPath(
    kit::CollectionView& collectionView, const kit::IndexPath& indexPath)
{
    if (offersCamera_ && indexPath.item() == 0)
        return collectionView.dequeueReusableCellWithReuseIdentifier(DDImageCameraCell::reuseIdentifier, indexPath);
    auto cell = collectionView.dequeueReusableCellWithReuseIdentifier(DDImageCell::reuseIdentifier, indexPath);
    const auto entry = static_cast<std::size_t>(indexPath.item() - (offersCamera_ ? 1 : 0));
    auto* tile = dynamic_cast<DDImageCell*>(cell.get());
    // A tile beyond a cache that is being refilled keeps what it showed.
    if (tile && entry < allAssets().size()) {
        tile->imgView().setImage(allAssets()[entry]->thumbNailImage);
        tile->setImgSelected(allAssets()[entry]->selected);
    }
    return cell;
}

void DDAssetView::didSelectItemAtIndexPath(kit::CollectionView& collectionView, const kit::IndexPath& indexPath)
{
    // The mark shows the pick; the list's own selection would only stop the next tap.
    collectionView.deselectItemAtIndexPath(indexPath, false);
    if (offersCamera_ && indexPath.item() == 0)
        return showCamera();
    tapPhoto(static_cast<std::size_t>(indexPath.item() - (offersCamera_ ? 1 : 0)),
        collectionView.cellForItemAtIndexPath(indexPath).get());
}

void DDAssetView::showCamera()
{
    if (atLimit())
        return showLimit();
    auto controller = controller_.lock();
    if (!controller)
        return;
    auto picker = std::make_shared<kit::ImagePickerController>();
    picker->setSourceType(kit::ImagePickerSourceType::Camera);
    picker->setAllowsEditing(false);
    picker->setDelegate(kit::sharedFrom(this));
    controller->presentViewController(picker, true);
}

void DDAssetView::tapPhoto(std::size_t index, kit::CollectionViewCell* cell)
{
    if (index >= allAssets().size())
        return;
    auto entry = allAssets()[index];
    if (!entry->selected && atLimit())
        return showLimit();
    auto delegate = delegate_.lock();
    if (!delegate)
        return;
    entry->selected = !entry->selected;
    if (auto* tile = dynamic_cast<DDImageCell*>(cell))
        tile->setImgSelected(entry->selected);
    if (entry->selected) {
        picks_.push_back(entry);
        return fitInOrder(entry, [library = photoCache().library, asset = entry->asset]() -> kit::ImagePtr {
            auto full = library->fullImage(asset);
            return full ? std::make_shared<const kit::Image>(std::move(*full)) : nullptr;
        });
    }
    std::erase(picks_, entry);
    // Unpicked before its photo arrived: the delegate never hears of either.
    const auto waiting =
        std::find_if(fitting_.begin(), fitting_.end(), [&](const auto& pick) { return pick->entry == entry; });
    if (waiting != fitting_.end()) {
        fitting_.erase(waiting);
        return deliverFitted();
    }
    delegate->assetView(*this, entry, nullptr);
}

void DDAssetView::fitInOrder(std::shared_ptr<DDAssetObj> entry, std::function<kit::ImagePtr()> read)
{
    auto pick = std::make_shared<FittingPick>();
    pick->entry = std::move(entry);
    fitting_.push_back(pick);
    std::weak_ptr<FittingPick> weakPick = pick;
    auto fitted = kit::bindWeak(this, [weakPick](DDAssetView& self, const kit::ImagePtr& picture) {
        auto pick = weakPick.lock();
        if (!pick)
            return;
        pick->fitted = picture;
        pick->done = true;
        self.deliverFitted();
    });
    kit::DispatchQueue::global().async([weakPick, fitted, read = std::move(read)] {
        if (weakPick.expired())
            return;
        const auto photo = read();
        auto picture = photo ? UIImage::dd_defaultCompressedImage(*photo) : nullptr;
        kit::dispatchAsyncMain([fitted, picture = std::move(picture)] { fitted(picture); }).detach();
    });
}

void DDAssetView::deliverFitted()
{
    while (!fitting_.empty() && fitting_.front()->done) {
        const auto pick = fitting_.front();
        fitting_.pop_front();
        if (auto delegate = delegate_.lock())
            delegate->assetView(*this, pick->entry, pick->fitted);
    }
    if (fitting_.empty())
        for (auto& done : std::exchange(whenFitted_, {}))
            done();
}

void DDAssetView::whenFitted(std::function<void()> done)
{
    if (!done)
        return;
    if (fitting_.empty())
        return done();
    whenFitted_.push_back(std::move(done));
}

void DDAssetView::imagePickerControllerDidFinishPickingMedia(
    kit::ImagePickerController& picker, const kit::ImagePickerMediaInfo& info)
{
    fitInOrder(nullptr, [shot = info.originalImage] { return shot; });
    ++cameraShots_;
    if (auto controller = controller_.lock())
        controller->dismissViewController(true);
    else
        picker.dismissViewController(true);
}
