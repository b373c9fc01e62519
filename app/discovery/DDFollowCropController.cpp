/*
 * Runs the crop picker: a search bar on top, the category menu beside the catalogue list, and the
 * strip of chosen crops at the bottom. A results table is built on a cover under the bar the first
 * time the user edits. Add buttons in any crop row reach cropDetailCell, which refuses duplicates
 * and anything past the limit before passing the crop to the strip; tapped tags come back to
 * removeTag. Menu taps scroll the list and list scrolling moves the menu selection, with a hold
 * flag so the two do not fight. "完成" sends the strip's keys, then updates the user record and
 * leaves once the last send succeeds.
 */
#include "app/discovery/DDFollowCropController.h"

#include "app/Library/Category/UIView+Gesture.h"
#include "app/Library/DDResourceManager.h"
#include "app/Library/DDUserManager.h"
#include "app/Library/Model/DDCropCategoryModel.h"
#include "app/Library/Model/DDUser.h"
#include "app/Library/NetManager/NSError+dd.h"
#include "app/Library/Widget/DDButton.h"
#include "app/Library/Widget/DDScrollableStorageView.h"
#include "app/discovery/Crop/DDCropMenuCell.h"
#include "app/discovery/Crop/DDCropSearch.h"
#include "kit/foundation/BindWeak.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Touch.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/controllers/NavigationController.h"
#include "kit/ui/controls/StatusOverlay.h"

#include <optional>
#include <set>
#include <string>

namespace {

constexpr double kMenuWidthShare = 0.248;
constexpr double kSearchFade = 0.3;

// Walks up from the touched view through its ancestors, so a touch on a button or anywhere inside
// one counts.
bool isInsideButton(const std::shared_ptr<kit::View>& view)
{
    for (kit::View* v = view.get(); v; v = v->superview())
        if (dynamic_cast<kit::Button*>(v))
            return true;
    return false;
}

// The crops' keys as the service takes them: in order, joined by ",".
std::string keysOf(const std::vector<std::shared_ptr<DDCrop>>& crops)
{
    std::string keys;
    for (const auto& crop : crops)
        keys += (keys.empty() ? "" : ",") + crop->key;
    return keys;
}

// The user's followed crops become `chosen`. A crop followed before and not now loses its mark as
// well, or it would stand chosen in the next picker with no tag to take it away.
void follow(const std::vector<std::shared_ptr<DDCrop>>& chosen)
{
    kit::StatusOverlay::shared().showSuccess("关注成功");
    // The new choice's keys are collected to compare against the old record.
    std::set<std::string> kept;
    for (const auto& crop : chosen) {
        crop->followed = true;
        crop->selected = true;
        kept.insert(crop->key);
    }
    auto& users = DDUserManager::sharedInstance();
    if (const auto& user = users.user()) {
        std::set<std::string> dropped;
        // Keys the user followed before that are not in the new choice.
        for (const auto& crop : user->gzzuowu)
            if (!kept.contains(crop->key))
                dropped.insert(crop->key);
        // The user record may hold crops of its own beside the catalogue's.
        auto catalogue = DDResourceManager::sharedInstance().allCrops().value_or(DDResourceManager::Crops{});
        for (const auto& list : {user->gzzuowu, catalogue})
            for (const auto& crop : list)
                if (dropped.contains(crop->key))
                    crop->selected = false;
        // The record now holds the strip's own crop objects.
        user->gzzuowu = chosen;
    }
    // Fired even without a user, so observers such as the followed-crops list reload.
    users.triggerUserChangeKvo();
}

} // namespace

// Reads the strip while its weak reference still holds; if the strip is already gone, nothing is
// unmarked.
DDFollowCropController::~DDFollowCropController()
{
    // Out of the strip, no longer chosen.
    for (const auto& crop : chosenCrops())
        crop->selected = false;
}

const std::vector<std::shared_ptr<DDCropCategoryModel>>& DDFollowCropController::crops() const
{
    // Read afresh through DDCropPicker, so the menu, list, search and this controller all see one
    // catalogue.
    return DDCropPicker::catalogue();
}

void DDFollowCropController::viewDidLoad()
{
    DDBaseViewController::viewDidLoad();
    setUpViews();
    // Runs on a later main-queue turn rather than inside viewDidLoad, weakly and tied to
    // lifetime().
    lifetime() += kit::dispatchAsyncMain(kit::weakCallback(this, &DDFollowCropController::selectFirstCategory));

    const auto& user = DDUserManager::sharedInstance().user();
    // With nothing followed, a removeTag without a tag collapses the empty strip.
    if (!user || user->gzzuowu.empty())
        return removeTag(nullptr);
    // The catalogue's own crop where there is one, so that its mark leaves with the strip.
    const auto all = DDResourceManager::sharedInstance().allCrops().value_or(DDResourceManager::Crops{});
    for (const auto& followed : user->gzzuowu) {
        // Matched by key: a followed crop with key "x" is replaced by the catalogue's crop with
        // key "x" when one exists.
        auto same = std::find_if(all.begin(), all.end(), [&](const auto& crop) { return crop->key == followed->key; });
        // addCrop marks whichever object it gets as selected, so the catalogue rows then hide
        // their add buttons.
        addCrop(same != all.end() ? *same : followed);
    }
}

std::shared_ptr<DDScrollableStorageView> DDFollowCropController::storageView() const
{
    auto strip = tagStrip();
    return strip ? strip->storageView() : nullptr;
}

const std::shared_ptr<kit::MadeConstraint>& DDFollowCropController::bottomBarHeightCs() const
{
    // A static null lets the returned reference outlive the call when there is no strip.
    static const std::shared_ptr<kit::MadeConstraint> none;
    auto strip = tagStrip();
    return strip ? strip->heightCs() : none;
}

void DDFollowCropController::setUpViews()
{
    setTitle("关注作物");
    addRightItemWithTitle("完成", kit::weakCallback(this, &DDFollowCropController::finishAction));
    auto& root = view();
    root->setBackgroundColor(kit::Color::white(1));

    auto bar = std::make_shared<kit::SearchBar>();
    bar->setPlaceholder("搜索作物");
    bar->setDelegate(kit::sharedFrom(this));
    root->addSubview(bar);
    kit::makeConstraints(*bar, [&](kit::ConstraintMaker& make) { make.top().leading().trailing().equalTo(root); });
    searchBar_ = bar;

    // Tag taps go to removeTag through a weak callback.
    auto bottomBar = DDCropTagStrip::initWithTapped(kit::weakCallback(this, &DDFollowCropController::removeTag));
    root->addSubview(bottomBar);
    kit::makeConstraints(
        *bottomBar, [&](kit::ConstraintMaker& make) { make.leading().trailing().bottom().equalTo(root); });
    tagStrip_ = bottomBar;

    // The list and search sources take this controller, held weakly, as their rows' delegate.
    auto self = kit::sharedFrom(this);
    menuSource_ =
        std::make_shared<DDCropPicker::MenuSource>(kit::weakCallback(this, &DDFollowCropController::menuSelected));
    listSource_ = std::make_shared<DDCropPicker::ListSource>(
        self, kit::weakCallback(this, &DDFollowCropController::listScrolled));
    searchSource_ = std::make_shared<DDCropPicker::SearchSource>(self);

    auto menu = std::make_shared<kit::TableView>();
    menu->setBackgroundColor(kit::Color::white(1));
    menu->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    menu->setShowsVerticalScrollIndicator(false);
    menu->registerClass(
        [] { return std::make_shared<DDCropMenuCell>(kit::TableViewCellStyle::Default, "Cell"); }, "Cell");
    root->addSubview(menu);
    kit::makeConstraints(*menu, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(root);
        make.top().equalTo(bar->bottomAnchor());
        make.bottom().equalTo(bottomBar->topAnchor());
        // The menu takes 24.8% of the width; on a view 375 wide that is 93.
        make.width().equalTo(root).multipliedBy(kMenuWidthShare);
    });
    menuTableView_ = menu;

    auto list = std::make_shared<kit::TableView>();
    list->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    list->registerClass(
        [] { return std::make_shared<DDCropDetailCell>(kit::TableViewCellStyle::Default, "Cell"); }, "Cell");
    root->addSubview(list);
    kit::makeConstraints(*list, [&](kit::ConstraintMaker& make) {
        // The list starts 10 after the menu and shares its top and bottom, so it also stops above
        // the strip.
        make.leading().equalTo(menu->trailingAnchor()).offset(10);
        make.trailing().equalTo(root);
        make.top().bottom().equalTo(menu);
    });
    detailTableView_ = list;

    // Each table gets one source object as both its data source and its delegate.
    menu->setDataSource(menuSource_);
    menu->setDelegate(menuSource_);
    list->setDataSource(listSource_);
    list->setDelegate(listSource_);
    for (const auto& table : {menu, list})
        table->reloadData();
    // Raised above the tables and the strip, which were all added after it.
    root->bringSubviewToFront(*bar);
}

void DDFollowCropController::selectFirstCategory()
{
    // An empty catalogue has no first row: nothing is selected.
    if (crops().empty())
        return;
    menuTableView()->selectRowAtIndexPath({0, 0}, false, kit::TableViewScrollPosition::Bottom);
}

// Menu and list in step -------------------------------------------------------------------------

void DDFollowCropController::setCurrentIndex(int index)
{
    // An unchanged index does nothing, so each scroll event inside one category does not select
    // the same row again.
    if (index == currentIndex_)
        return;
    currentIndex_ = index;
    // The menu has one section, so {0, index} is section 0, row index.
    menuTableView()->selectRowAtIndexPath({0, index}, false, kit::TableViewScrollPosition::Bottom);
}

void DDFollowCropController::scrollListToCategory(int section)
{
    auto list = detailTableView();
    // scrollToRowAtIndexPath needs a row, so a category with crops scrolls to its first one.
    if (list->numberOfRowsInSection(section) > 0)
        return list->scrollToRowAtIndexPath({section, 0}, kit::TableViewScrollPosition::Top, true);
    // A category without crops: its header comes as near the top as the list allows.
    const double end = std::max(0.0, list->contentSize().height - list->bounds().height());
    list->setContentOffset({0, std::min(list->rectForHeaderInSection(section).minY(), end)}, true);
}

void DDFollowCropController::listScrolled(kit::ScrollView&)
{
    auto list = detailTableView();
    // While a menu tap is being followed, the list's own scrolling must not move the menu
    // selection.
    if (!list || disableMenuTableAutoSelection_)
        return;
    const auto visible = list->indexPathsForVisibleRows();
    // The section of the topmost visible row is the current category.
    if (!visible.empty())
        setCurrentIndex(visible.front().section);
}

// The strip -------------------------------------------------------------------------------------

std::vector<std::shared_ptr<DDCrop>> DDFollowCropController::chosenCrops() const
{
    auto strip = tagStrip();
    // With no strip there are no chosen crops.
    return strip ? strip->crops() : std::vector<std::shared_ptr<DDCrop>>{};
}

std::shared_ptr<DDButton> DDFollowCropController::tagBtnWithTitle(const std::string& title)
{
    return tagStrip()->tagBtnWithTitle(title);
}

void DDFollowCropController::addCrop(const std::shared_ptr<DDCrop>& crop)
{
    tagStrip()->addCrop(crop);
}

void DDFollowCropController::removeTag(const std::shared_ptr<DDButton>& tag)
{
    tagStrip()->removeTag(tag);
    // The list reloads so that a removed crop's rows show their add button again.
    detailTableView()->reloadData();
}

void DDFollowCropController::cropDetailCell(DDCropDetailCell& cell, const std::shared_ptr<DDCrop>& crop)
{
    // The strip is read once, and both checks below use that snapshot.
    const auto chosen = chosenCrops();
    // The catalogue may list one crop in two categories: its key goes to the service once, and the
    // user learns why the second listing adds nothing.
    if (std::any_of(chosen.begin(), chosen.end(), [&](const auto& other) { return other->key == crop->key; }))
        return kit::StatusOverlay::shared().showInfo(kAlreadyChosenTip);
    // At the limit the crop is refused with a message, and the strip is left as it was.
    if (chosen.size() >= kMaxCrops)
        return kit::StatusOverlay::shared().showInfo("最多添加5种作物");
    addCrop(crop);
    // Giving the row its crop again redraws its button from the crop's new mark.
    cell.setCropModel(crop);
    reloadCropRows();
}

void DDFollowCropController::reloadCropRows()
{
    // Another row of the same crop, in the list or the results, must not keep its add button.
    for (const auto& table : {detailTableView(), searchTableView()})
        if (table)
            table->reloadData();
}

// Finishing -------------------------------------------------------------------------------------

void DDFollowCropController::finishAction()
{
    // Once a send has succeeded and the pop is scheduled, further taps do nothing.
    if (leaving_)
        return;
    DDUserManager::sharedInstance().operationAfterLoginWithUserBlock(chosenCropsSender());
}

std::function<void(const std::shared_ptr<DDUser>&)> DDFollowCropController::chosenCropsSender()
{
    using Chosen = std::optional<std::vector<std::shared_ptr<DDCrop>>>;
    // The strip as it stands when the send goes, none when that strip is already on its way; once
    // the picker has gone, the strip as it stood at the tap.
    auto strip = kit::bindWeakOr(this, Chosen(chosenCrops()), [](DDFollowCropController& self) -> Chosen {
        auto chosen = self.chosenCrops();
        auto keys = keysOf(chosen);
        // A second tap while the same keys are on their way is dropped. Different keys are sent
        // anyway, so the service ends up with the latest choice.
        if (self.leaving_ || (self.fillinfoRequest_.isSending() && keys == self.sentKeys_))
            return std::nullopt;
        // Kept so the next tap can be compared with it.
        self.sentKeys_ = std::move(keys);
        return chosen;
    });
    auto goBack = kit::bindWeak(this, [](DDFollowCropController& self) {
        // The screen goes once the user's last choice is in.
        if (self.fillinfoRequest_.isSending())
            return;
        // From here on every tap and every queued send is refused, even before the pop happens.
        self.leaving_ = true;
        // The pop waits kPopDelay and is bound weakly, so a screen that has already gone is not
        // touched.
        self.lifetime() += kit::dispatchAfter(kPopDelay, kit::bindWeak(&self, [](DDFollowCropController& shown) {
            if (auto stack = shown.navigationController())
                stack->popViewController(true);
        }));
    });
    // The user asked for it: held at the gate, it goes after the sign-in even when the picker has
    // been left by then, and touches the picker only while it is there.
    return [request = fillinfoRequest_, strip, goBack](const std::shared_ptr<DDUser>&) mutable {
        auto chosen = strip();
        if (!chosen)
            return;
        // Sends the comma-joined keys as gzzuowu; a failure shows the error tip.
        request.send(
            "/user/submit/fillinfo", kit::Value{{"gzzuowu", keysOf(*chosen)}},
            [chosen = *chosen, goBack](const kit::Value&) {
                // The captured list is the one that was sent, so the user record gets exactly what
                // the service got.
                follow(chosen);
                goBack();
            },
            NSError::dd_showHudTip);
    };
}

// Searching -------------------------------------------------------------------------------------

std::shared_ptr<kit::Control> DDFollowCropController::searchBarCover()
{
    // Built once and reused for as long as the view holds it.
    if (auto cover = searchBarCover_.lock())
        return cover;
    auto& root = view();
    auto cover = std::make_shared<kit::Control>(root->bounds());
    // The cover is transparent and starts at alpha 0; the visible dimming comes from the results
    // table's half-black background.
    cover->setBackgroundColor(kit::Color{0, 0, 0, 0});
    cover->setAlpha(0);
    // Placed under the bar, so the bar stays usable above it.
    root->insertSubviewBelow(cover, *searchBar());
    searchBarCover_ = cover;

    auto results = std::make_shared<kit::TableView>();
    results->setBackgroundColor(kit::Color{0, 0, 0, 0.5});
    results->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    results->registerClass(
        [] { return std::make_shared<DDCropDetailCell>(kit::TableViewCellStyle::Default, "searchCell"); },
        "searchCell");
    cover->addSubview(results);
    kit::makeConstraints(*results, [&](kit::ConstraintMaker& make) {
        make.top().equalTo(searchBar()->bottomAnchor());
        make.leading().trailing().bottom().equalTo(cover);
    });
    auto tap =
        UIView::dd_addTapgestureWithTarget(*results, kit::weakCallback(this, &DDFollowCropController::coverTaped));
    // This controller filters the tap's touches, so the add buttons in result rows still get
    // theirs.
    tap->setDelegate(kit::sharedFrom(this));
    searchTableView_ = results;
    results->setDataSource(searchSource_);
    results->setDelegate(searchSource_);
    results->reloadData();
    return cover;
}

bool DDFollowCropController::gestureRecognizerShouldReceiveTouch(kit::GestureRecognizer&, const kit::Touch& touch)
{
    return !isInsideButton(touch.view());
}

bool DDFollowCropController::searchBarShouldBeginEditing(kit::SearchBar&)
{
    auto cover = searchBarCover();
    // One keyframe covering the whole 0.3 s fades the cover in.
    kit::View::animateKeyframes(kSearchFade, 0, kit::AnimationOptions::None,
        [&] { kit::View::addKeyframe(0, 1, [&] { cover->setAlpha(1); }); });
    return true;
}

bool DDFollowCropController::searchBarShouldEndEditing(kit::SearchBar&)
{
    // Only an existing cover is faded; editing that ends before any has begun fades nothing.
    if (auto cover = searchBarCover_.lock())
        kit::View::animate(kSearchFade, [&] { cover->setAlpha(0); });
    return true;
}

void DDFollowCropController::searchBarTextDidChange(kit::SearchBar&, const std::string& searchText)
{
    // Every change runs the full scan again. The results are stored even before their table exists
    // and are shown once it is built.
    searchSource_->setCrops(DDCropSearch::cropsMatching(crops(), searchText));
    if (auto results = searchTableView())
        results->reloadData();
}

void DDFollowCropController::searchBarSearchButtonClicked(kit::SearchBar& bar)
{
    bar.resignFirstResponder();
}

void DDFollowCropController::coverTaped()
{
    // A tap on the dimmed results area outside any button ends editing.
    searchBar()->resignFirstResponder();
}

// The menu -------------------------------------------------------------------------------------

void DDFollowCropController::menuSelected(int category)
{
    // Set directly, so the row the user just tapped is not selected again.
    currentIndex_ = category;
    // Stops listScrolled from moving the menu during the animated scroll, until kMenuTapHold has
    // passed.
    disableMenuTableAutoSelection_ = true;
    scrollListToCategory(category);
    lifetime() += kit::dispatchAfter(kMenuTapHold,
        kit::bindWeak(this, [](DDFollowCropController& self) { self.disableMenuTableAutoSelection_ = false; }));
}
