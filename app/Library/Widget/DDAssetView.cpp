/*
 * Keeps one process-wide list of the saved photos with their thumbnails, and shows it as a grid of
 * square tiles the user picks from. loadPhotos enumerates the library. fillCache reuses the
 * entries of known files and queues a thumbnail for each new photo on a serial worker. handOver
 * appends entries to the list in album order as each leading run becomes ready, then posts
 * refreshedNotification. Each grid observes that notification and rebuilds its own entries on a
 * later main-loop turn. A pick is compressed on a global queue and reported to the delegate
 * through fitting_, in tap order.
 */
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

// A fill under way: one place per photo of the album, newest first. A photo's entry joins the cache
// once its thumbnail is made, after every newer one, so the tiles keep the album's order.
struct Fill {
    // Album order; a thumbnail task reports back by its place in this vector.
    std::vector<std::shared_ptr<DDAssetObj>> entries;
    // Parallel to entries: true once the entry's thumbnail attempt has finished, whether or not an
    // image came out.
    std::vector<bool> ready;
    // Count of leading entries already pushed to the cache list; it only grows.
    std::size_t handedOver = 0;
    kit::InFlight underWay; // a script waiting for the screen to settle waits for the tiles too
};

// The class's photo cache: one per process.
struct PhotoCache {
    std::optional<std::vector<std::shared_ptr<DDAssetObj>>> list; // none before the first fill
    std::shared_ptr<kit::PhotoLibrary> library;
    // True from the start of an enumeration until its error or the end of handOver; while true,
    // loadPhotos returns at once.
    bool loading = false;
    // Holds the handle returned by the running enumeration.
    kit::Cancellable enumeration;
    // The only strong owner of the running fill; thumbnail tasks hold it weakly, so resetting this
    // drops their late results.
    std::shared_ptr<Fill> fill;
};

PhotoCache& photoCache()
{
    // The static reference is set once; the inner lambda also registers a hook that puts the cache
    // back to a fresh PhotoCache on a shared-state reset.
    static PhotoCache& cache = []() -> PhotoCache& {
        static PhotoCache made;
        kit::onSharedStateReset([] { made = PhotoCache{}; });
        return made;
    }();
    return cache;
}

// Thumbnails are made one at a time off the main loop: a camera photo's decode takes longer than a
// frame, and one worker leaves the other cores to the app while the cache fills.
kit::DispatchQueue& thumbnailQueue()
{
    // Never destroyed, as the global pool: a thumbnail being made must not hold up the exit.
    static auto* queue = new std::shared_ptr<kit::DispatchQueue>(kit::DispatchQueue::serial("tillora.thumbnails"));
    return **queue;
}

// Hands the entries whose thumbnails are made, and every newer one's, to the cache; the fill ends
// with the last of them.
void handOver(Fill& fill)
{
    auto& cache = photoCache();
    const std::size_t before = fill.handedOver;
    // Example: with ready [true, false, true] and nothing handed over, only entry 0 goes in; once
    // entry 1 is ready, a later call pushes entries 1 and 2 and ends the fill.
    while (fill.handedOver < fill.entries.size() && fill.ready[fill.handedOver])
        cache.list->push_back(fill.entries[fill.handedOver++]);
    const bool done = fill.handedOver == fill.entries.size();
    if (done) {
        cache.loading = false;
        // Dropping the fill expires the weak handle that any queued thumbnail task still holds.
        cache.fill.reset();
    }
    // Posts only on progress or at the end, so the grids reload no more often than entries join;
    // an empty album ends and posts at once.
    if (done || fill.handedOver > before)
        kit::NotificationCenter::defaultCenter().post(DDAssetView::refreshedNotification);
}

void makeThumbnail(const std::shared_ptr<Fill>& fill, std::size_t place)
{
    std::weak_ptr<Fill> weakFill = fill;
    // The library and asset are captured by value, so the worker never reads the main-thread
    // cache.
    thumbnailQueue().async([weakFill, place, library = photoCache().library, asset = fill->entries[place]->asset] {
        // Skips the decode when the fill was dropped while the task waited, for example by a
        // reset.
        if (weakFill.expired())
            return;
        auto made = library->thumbnail(asset);
        // A failed thumbnail leaves a null image, but its place still counts as ready, so it never
        // stalls the hand-over; tapPhoto later refuses such a photo.
        kit::ImagePtr thumbnail = made ? std::make_shared<const kit::Image>(std::move(*made)) : nullptr;
        // Results are written on the main loop, the only place the fill and the cache are touched.
        kit::dispatchAsyncMain([weakFill, place, thumbnail = std::move(thumbnail)] {
            auto fill = weakFill.lock();
            if (!fill)
                return;
            fill->entries[place]->thumbNailImage = thumbnail;
            fill->ready[place] = true;
            handOver(*fill);
        }).detach();
    });
}

// One entry per photo of the album. A photo the earlier fill had keeps its entry and thumbnail;
// only new photos are read.
void fillCache(
    std::vector<kit::PhotoAsset> photos, std::map<std::filesystem::path, std::shared_ptr<DDAssetObj>> earlier)
{
    auto fill = std::make_shared<Fill>();
    fill->ready.assign(photos.size(), false);
    std::vector<std::size_t> unread;
    for (auto& photo : photos) {
        std::shared_ptr<DDAssetObj> entry;
        if (auto found = earlier.find(photo.file); found != earlier.end()) {
            entry = found->second;
            // A reused entry keeps its thumbnail and is ready at once; its place is the index it
            // is about to be pushed at.
            fill->ready[fill->entries.size()] = true;
        } else {
            entry = std::make_shared<DDAssetObj>();
            unread.push_back(fill->entries.size());
        }
        // A reused entry still takes the new asset and index, since the photo's place in the album
        // may have moved.
        entry->asset = std::move(photo);
        entry->index = entry->asset.index;
        fill->entries.push_back(std::move(entry));
    }
    // Stored before any task is queued, so the cache owns the fill that the tasks refer to weakly.
    photoCache().fill = fill;
    for (std::size_t place : unread)
        makeThumbnail(fill, place);
    // Hands over the leading reused entries at once; with no new photos this also ends the fill.
    handOver(*fill);
}

// A copy of a cache entry for one grid: its mark and link are that grid's alone.
std::shared_ptr<DDAssetObj> gridEntry(const DDAssetObj& photo)
{
    // selected and someObj keep their defaults, so a new grid entry starts unmarked and unlinked.
    auto entry = std::make_shared<DDAssetObj>();
    entry->thumbNailImage = photo.thumbNailImage;
    entry->asset = photo.asset;
    entry->index = photo.index;
    return entry;
}

} // namespace

const TLModelInfo& DDAssetObj::modelInfo() const
{
    // Built once, with an empty field list.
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
    // The mark only shows state; with interaction off, taps reach the cell and so
    // didSelectItemAtIndexPath.
    button->setUserInteractionEnabled(false);
    contentView()->addSubview(button);
    kit::makeConstraints(*button, [&](kit::ConstraintMaker& make) {
        make.top().equalTo(contentView());
        make.trailing().equalTo(contentView()).offset(5);
    });
    // Held weakly, since the content view owns the button.
    selectionBtn_ = button;
}

void DDImageCell::setImgSelected(bool selected)
{
    // Does nothing once the button has gone.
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
    // An empty list replaces none, so allAssets and handOver have a list to read and append to.
    if (!cache.list)
        cache.list.emplace();
    if (!cache.library)
        cache.library = kit::PhotoLibrary::current();
    // A running fill is left alone; its own hand-over will refresh the grids.
    if (cache.loading)
        return;
    std::map<std::filesystem::path, std::shared_ptr<DDAssetObj>> earlier;
    // Moves every cached entry into a map keyed by file so the new fill can reuse it, then empties
    // the list, which the fill rebuilds in album order.
    for (auto& entry : *cache.list)
        earlier.emplace(entry->asset.file, std::move(entry));
    cache.list->clear();
    cache.loading = true;
    cache.enumeration = cache.library->enumerateSavedPhotos(
        [earlier = std::move(earlier)](std::vector<kit::PhotoAsset> photos, std::optional<kit::Error> error) mutable {
            // On failure the list stays empty and the old entries go with the map; loading is
            // cleared so a later call can start again.
            if (error) {
                photoCache().loading = false;
                return;
            }
            fillCache(std::move(photos), std::move(earlier));
        });
}

bool DDAssetView::backCameraIsReady()
{
    // Any status other than Authorized, including one not yet decided, gives false.
    return kit::PhotoLibrary::current()->authorizationStatus() == kit::Authorization::Authorized;
}

const std::vector<std::shared_ptr<DDAssetObj>>& DDAssetView::allAssets()
{
    static const std::vector<std::shared_ptr<DDAssetObj>> none;
    const auto& list = photoCache().list;
    // Before the first fill, a static empty vector is returned so callers always get a valid
    // reference.
    return list ? *list : none;
}

bool DDAssetView::isLoading()
{
    return photoCache().loading;
}

void DDAssetView::resetPhotoCache()
{
    // Also drops the fill, so pending thumbnail tasks find their weak handle expired and stop.
    photoCache() = PhotoCache{};
}

void DDAssetView::resetSelection()
{
    for (const auto& entry : assets_) {
        entry->selected = false;
        // Both lists are cleared, because a pick may have left assets_ after a refill.
        entry->someObj.reset();
    }
    for (const auto& entry : picks_) {
        entry->selected = false;
        entry->someObj.reset();
    }
    // assets_ keeps its entries, now unmarked.
    picks_.clear();
}

// The grid -----------------------------------------------------------------------------------------

std::shared_ptr<DDAssetView> DDAssetView::initWithFrame(const kit::Rect& frame)
{
    // build runs only once the view is held by a shared_ptr.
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
    // Computed on first use and kept, so a later screen change does not alter it.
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
    // Only an empty cache starts a fill; a filled one is shown as it stands.
    if (allAssets().empty())
        loadPhotos();
    // The subscription is added to lifetime_ and bound weakly to the view.
    lifetime_ += kit::NotificationCenter::defaultCenter().addObserver(refreshedNotification,
        kit::bindWeak(this, [](DDAssetView& self, const kit::Notification&) { self.refreshAssets(); }));
    setBackgroundColor(kit::Color::white(1));
    // Fixed at build, so the camera tile and the index shift it causes never change afterwards.
    offersCamera_ = kit::Camera::current()->isAvailable();

    const double space = lineSpace();
    const double columns = static_cast<float>(columnCount());
    // Leaves room for columns - 1 gaps plus both side insets; for example, a width of 375, spacing
    // 3 and 4 columns give (375 - 9 - 6) / 4 = 90 points per tile.
    const double side = (preferredMaxLayoutWidth() - space * (columns - 1) - 2 * space) / columns;
    auto layout = std::make_shared<kit::CollectionViewFlowLayout>();
    layout->setScrollDirection(kit::CollectionViewScrollDirection::Vertical);
    layout->setMinimumLineSpacing(space);
    layout->setMinimumInteritemSpacing(space);
    layout->setItemSize({side, side});
    layout->setSectionInset({space, space, space, space});

    collectionView_ = std::make_shared<kit::CollectionView>(bounds(), layout);
    // Transparent, so the view's white background shows through.
    collectionView_->setBackgroundColor(kit::Color::white(0, 0));
    addSubview(collectionView_);
    kit::makeConstraints(*collectionView_, [&](kit::ConstraintMaker& make) { make.edges().equalTo(this); });
    collectionView_->setDataSourceAndDelegate(*this);
    collectionView_->registerClass([] { return std::make_shared<DDImageCell>(); }, DDImageCell::reuseIdentifier);
    collectionView_->registerClass(
        [] { return std::make_shared<DDImageCameraCell>(); }, DDImageCameraCell::reuseIdentifier);
    // Builds this grid's entries before the first reload so the tile count is right.
    syncAssets();
    collectionView_->reloadData();
}

void DDAssetView::syncAssets()
{
    // A photo keeps its entry here through refills, found by its file, so its mark and link stay.
    std::map<std::filesystem::path, std::shared_ptr<DDAssetObj>> mine;
    // picks_ go in first and emplace never overwrites, so for a file in both lists the picked
    // entry wins.
    for (const auto& entry : picks_)
        mine.emplace(entry->asset.file, entry);
    for (const auto& entry : assets_)
        mine.emplace(entry->asset.file, entry);
    std::vector<std::shared_ptr<DDAssetObj>> synced;
    synced.reserve(allAssets().size());
    for (const auto& photo : allAssets()) {
        auto found = mine.find(photo->asset.file);
        // A photo new to this grid gets a fresh unmarked copy; a picked photo missing from the
        // cache leaves assets_ but stays in picks_.
        auto entry = found == mine.end() ? gridEntry(*photo) : found->second;
        entry->thumbNailImage = photo->thumbNailImage;
        entry->asset = photo->asset;
        entry->index = photo->index;
        synced.push_back(std::move(entry));
    }
    assets_ = std::move(synced);
}

void DDAssetView::refreshAssets()
{
    // Deferred to a later main-loop turn, bound weakly to the view, and held in lifetime_.
    lifetime_ += kit::dispatchAsyncMain(kit::bindWeak(this, [](DDAssetView& self) { self.reloadData(); }));
}

void DDAssetView::reloadData()
{
    syncAssets();
    collectionView_->reloadData();
    // After the reload, picks that were unmarked elsewhere stop counting.
    std::erase_if(picks_, [](const auto& entry) { return !entry->selected; });
}

void DDAssetView::cameraPhotoRemoved()
{
    // Never goes below zero, even when called more often than shots were taken.
    if (cameraShots_ > 0)
        --cameraShots_;
}

std::int64_t DDAssetView::currentSelectedCount() const
{
    const auto marked = std::count_if(picks_.begin(), picks_.end(), [](const auto& entry) { return entry->selected; });
    // Camera shots count from the moment they are taken, before they are fitted.
    return static_cast<std::int64_t>(marked) + cameraShots_;
}

void DDAssetView::showLimit() const
{
    kit::StatusOverlay::shared().showInfo(kit::format(limitText, {maxSelection_}));
}

void DDAssetView::showUnreadable()
{
    kit::StatusOverlay::shared().showError(unreadableText);
}

// Tiles and taps -------------------------------------------------------------------------------------

int DDAssetView::numberOfItemsInSection(kit::CollectionView&, int)
{
    // One extra item leads when the camera tile is offered.
    return static_cast<int>(assets_.size()) + (offersCamera_ ? 1 : 0);
}

std::shared_ptr<kit::CollectionViewCell> DDAssetView::cellForItemAtIndexPath(
    kit::CollectionView& collectionView, const kit::IndexPath& indexPath)
{
    if (offersCamera_ && indexPath.item() == 0)
        return collectionView.dequeueReusableCellWithReuseIdentifier(DDImageCameraCell::reuseIdentifier, indexPath);
    auto cell = collectionView.dequeueReusableCellWithReuseIdentifier(DDImageCell::reuseIdentifier, indexPath);
    // Shifts past the camera tile: with it, item 1 shows entry 0.
    const auto entry = static_cast<std::size_t>(indexPath.item() - (offersCamera_ ? 1 : 0));
    auto* tile = dynamic_cast<DDImageCell*>(cell.get());
    // A cell of another type, or an index beyond assets_, is returned as dequeued and keeps
    // whatever it last showed.
    if (tile && entry < assets_.size()) {
        tile->imgView().setImage(assets_[entry]->thumbNailImage);
        tile->setImgSelected(assets_[entry]->selected);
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
    // A shot counts against the limit like a pick, so with maxSelection 0 the camera never opens.
    if (atLimit())
        return showLimit();
    auto controller = controller_.lock();
    // Without a live controller there is nothing to present the picker, so the tap does nothing.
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
    // Guards against a tap on a tile drawn before assets_ shrank.
    if (index >= assets_.size())
        return;
    auto entry = assets_[index];
    // Only a new pick is checked against the limit; unpicking is never blocked by it.
    if (!entry->selected && atLimit())
        return showLimit();
    // A photo whose thumbnail could not be made cannot be read: it would go nowhere.
    if (!entry->selected && !entry->thumbNailImage)
        return showUnreadable();
    auto delegate = delegate_.lock();
    // With no delegate, the tap is dropped before the mark changes, so no mark appears that would
    // not be reported.
    if (!delegate)
        return;
    entry->selected = !entry->selected;
    if (auto* tile = dynamic_cast<DDImageCell*>(cell))
        tile->setImgSelected(entry->selected);
    if (entry->selected) {
        // Counted at once, so the limit holds while the photo is still being read.
        picks_.push_back(entry);
        // The full image is read on the background queue; the library and asset are captured by
        // value for that.
        return fitInOrder(entry, [library = photoCache().library, asset = entry->asset]() -> kit::ImagePtr {
            auto full = library->fullImage(asset);
            return full ? std::make_shared<const kit::Image>(std::move(*full)) : nullptr;
        });
    }
    std::erase(picks_, entry);
    // Unpicked before its photo arrived: the delegate never hears of either.
    const auto waiting =
        std::find_if(fitting_.begin(), fitting_.end(), [&](const auto& pick) { return pick->entry == entry; });
    // Removing a waiting pick may free the front of the queue, so finished later picks are
    // delivered now.
    if (waiting != fitting_.end()) {
        fitting_.erase(waiting);
        return deliverFitted();
    }
    // An entry already delivered as picked is now reported unpicked, with a null image.
    delegate->assetView(*this, entry, nullptr);
}

void DDAssetView::fitInOrder(std::shared_ptr<DDAssetObj> entry, std::function<kit::ImagePtr()> read)
{
    auto pick = std::make_shared<FittingPick>();
    pick->entry = std::move(entry);
    // Queued in tap order before any work starts; deliverFitted releases picks only from the
    // front.
    fitting_.push_back(pick);
    std::weak_ptr<FittingPick> weakPick = pick;
    auto fitted = kit::bindWeak(this, [weakPick](DDAssetView& self, const kit::ImagePtr& picture) {
        // A pick removed from fitting_ by an unpick has no owner left, so its late result is
        // dropped.
        auto pick = weakPick.lock();
        if (!pick)
            return;
        pick->fitted = picture;
        pick->done = true;
        self.deliverFitted();
    });
    kit::DispatchQueue::global().async([weakPick, fitted, read = std::move(read)] {
        // Skips the read when the pick was already withdrawn.
        if (weakPick.expired())
            return;
        const auto photo = read();
        // A failed read gives a null picture, which deliverFitted treats as unreadable for a
        // library photo.
        auto picture = photo ? UIImage::dd_defaultCompressedImage(*photo) : nullptr;
        kit::dispatchAsyncMain([fitted, picture = std::move(picture)] { fitted(picture); }).detach();
    });
}

void DDAssetView::deliverFitted()
{
    // Stops at the first unfinished pick, so a quick later pick waits for a slow earlier one.
    while (!fitting_.empty() && fitting_.front()->done) {
        const auto pick = fitting_.front();
        fitting_.pop_front();
        // Only library picks take this path; a camera shot with no picture still goes to the
        // delegate.
        if (pick->entry && !pick->fitted) {
            // The photo could not be read after all: it is no pick.
            pick->entry->selected = false;
            std::erase(picks_, pick->entry);
            // Reloads so the tile drops its mark.
            collectionView_->reloadData();
            showUnreadable();
            continue;
        }
        if (auto delegate = delegate_.lock())
            delegate->assetView(*this, pick->entry, pick->fitted);
    }
    // Waiters run only when the queue is empty; exchange empties the list first, so a waiter added
    // while they run is kept for the next time.
    if (fitting_.empty())
        for (auto& done : std::exchange(whenFitted_, {}))
            done();
}

void DDAssetView::whenFitted(std::function<void()> done)
{
    if (!done)
        return;
    // With nothing in flight, it runs at once, inside this call.
    if (fitting_.empty())
        return done();
    whenFitted_.push_back(std::move(done));
}

void DDAssetView::imagePickerControllerDidFinishPickingMedia(
    kit::ImagePickerController& picker, const kit::ImagePickerMediaInfo& info)
{
    // The shot is already an image, so the read just returns it; a null entry is what marks it as
    // a camera shot in deliverFitted.
    fitInOrder(nullptr, [shot = info.originalImage] { return shot; });
    ++cameraShots_;
    if (auto controller = controller_.lock())
        controller->dismissViewController(true);
    else
        picker.dismissViewController(true);
}
