#pragma once
// The crop picker "关注作物": a category menu on the left and every category's crops section by
// section on the right, kept in step while either moves; a search over the whole catalogue by name or
// pinyin; the chosen crops (five at most by hand) as tags in a bottom strip, which a tap removes.
// "完成" goes through the sign-in gate, sends the strip's keys and makes them the current user's
// followed crops, even when the answer comes after the picker has gone. The home feed's header and
// the followed-crop list open it. Main thread only.
#include "app/Library/Base/DDBaseViewController.h"
#include "app/Library/NetManager/DDWriteRequest.h"
#include "app/discovery/Crop/DDCropDetailCell.h"
#include "app/discovery/Crop/DDCropPickerSources.h"
#include "app/discovery/Crop/DDCropTagStrip.h"
#include "kit/ui/controls/SearchBar.h"
#include "kit/ui/gestures/GestureRecognizer.h"
#include "kit/ui/lists/TableView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kit {
class Control;
class MadeConstraint;
} // namespace kit
class DDButton;
class DDCrop;
class DDCropCategoryModel;
class DDUser;
class DDScrollableStorageView;

class DDFollowCropController : public DDBaseViewController,
                               public kit::SearchBarDelegate,
                               public DDCropDetailCellDelegate,
                               public kit::GestureRecognizerDelegate {
public:
    static constexpr std::size_t kMaxCrops = 5;
    static constexpr double kBottomBarHeight = DDCropTagStrip::kHeight;
    // Shown when a crop listed in a second category is added again.
    static constexpr const char* kAlreadyChosenTip = "该作物已添加";
    // How long a tapped menu row stays selected while the list scrolls to its section.
    static constexpr double kMenuTapHold = 0.7;
    // How long the success mark shows before the screen goes back.
    static constexpr double kPopDelay = 1.0;

    ~DDFollowCropController() override;
    void viewDidLoad() override;

    // The catalogue as it is now; empty without one.
    const std::vector<std::shared_ptr<DDCropCategoryModel>>& crops() const;

    std::shared_ptr<kit::TableView> menuTableView() const { return menuTableView_.lock(); }
    std::shared_ptr<kit::TableView> detailTableView() const { return detailTableView_.lock(); }
    std::shared_ptr<kit::TableView> searchTableView() const { return searchTableView_.lock(); }
    std::shared_ptr<kit::SearchBar> searchBar() const { return searchBar_.lock(); }
    std::shared_ptr<DDCropTagStrip> tagStrip() const { return tagStrip_.lock(); }
    std::shared_ptr<DDScrollableStorageView> storageView() const;
    const std::shared_ptr<kit::MadeConstraint>& bottomBarHeightCs() const;
    // Made on the first begin-editing, under the search bar and over everything else.
    std::shared_ptr<kit::Control> searchBarCover();
    const std::vector<std::shared_ptr<DDCrop>>& searchedCrop() const { return searchSource_->crops(); }

    int currentIndex() const { return currentIndex_; }
    // The menu follows the list's first visible section.
    void setCurrentIndex(int index);
    bool disableMenuTableAutoSelection() const { return disableMenuTableAutoSelection_; }

    // The strip: the tags' crops in their order.
    std::vector<std::shared_ptr<DDCrop>> chosenCrops() const;
    void addCrop(const std::shared_ptr<DDCrop>& crop);
    // None only collapses an empty strip and reloads the list.
    void removeTag(const std::shared_ptr<DDButton>& tag);
    std::shared_ptr<DDButton> tagBtnWithTitle(const std::string& title);

    // "完成": through the sign-in gate. A strip changed while the last is on its way goes after it.
    void finishAction();
    void coverTaped();

    // Search bar ------------------------------------------------------------------------------------
    bool searchBarShouldBeginEditing(kit::SearchBar&) override;
    bool searchBarShouldEndEditing(kit::SearchBar&) override;
    void searchBarTextDidChange(kit::SearchBar&, const std::string& searchText) override;
    void searchBarSearchButtonClicked(kit::SearchBar&) override;

    // A crop row's add button.
    void cropDetailCell(DDCropDetailCell& cell, const std::shared_ptr<DDCrop>& crop) override;
    // The search table's tap leaves the rows' buttons their own taps.
    bool gestureRecognizerShouldReceiveTouch(kit::GestureRecognizer&, const kit::Touch& touch) override;

private:
    void setUpViews();
    void menuSelected(int category);
    void listScrolled(kit::ScrollView& list);
    void selectFirstCategory();
    // Brings a category to the top of the list: its first row, or its header when it has none.
    void scrollListToCategory(int section);
    // The send of the strip as the gate runs it.
    std::function<void(const std::shared_ptr<DDUser>&)> chosenCropsSender();
    // The rows show the crops' marks again.
    void reloadCropRows();

    std::weak_ptr<kit::TableView> menuTableView_;
    std::weak_ptr<kit::TableView> detailTableView_;
    std::weak_ptr<kit::TableView> searchTableView_;
    std::weak_ptr<kit::SearchBar> searchBar_;
    std::weak_ptr<kit::Control> searchBarCover_;
    std::weak_ptr<DDCropTagStrip> tagStrip_;
    // The tables hold their sources weakly.
    std::shared_ptr<DDCropPicker::MenuSource> menuSource_;
    std::shared_ptr<DDCropPicker::ListSource> listSource_;
    std::shared_ptr<DDCropPicker::SearchSource> searchSource_;
    int currentIndex_ = 0;
    bool disableMenuTableAutoSelection_ = false;
    DDWriteRequest fillinfoRequest_{DDWriteRequest::InTurn{}};
    std::string sentKeys_; // the strip last handed to the request
    bool leaving_ = false; // the strip's crops went; the screen goes back
};
