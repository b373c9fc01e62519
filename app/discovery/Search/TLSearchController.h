#pragma once
// The search tab: the user's search history and the popular searches as tappable words, a dimmed
// layer while the field is edited, and the results of a search in one table, questions first and
// users second, each with a header and, when the service has more, a footer opening the full list.
// A search with no result shows the not-found picture. Only the newest search's answer is shown.
#include "app/discovery/Search/DDSearchTagView.h"
#include "app/discovery/Search/TLSearchCellModel.h"
#include "app/Library/Base/DDBaseViewController.h"
#include "kit/foundation/Cancellable.h"
#include "kit/foundation/ValueFwd.h"
#include "kit/ui/controls/SearchBar.h"
#include "kit/ui/lists/TableView.h"

#include <memory>
#include <string>
#include <vector>

namespace kit {
class Control;
}
class DDImageView;
class TLSearchResultModel;

class TLSearchController : public DDBaseViewController,
                           public kit::SearchBarDelegate,
                           public kit::TableViewDataSource,
                           public kit::TableViewDelegate,
                           public DDSearchTagViewDelegate {
public:
    using Sections = std::vector<std::vector<TLSearchCellModel>>;

    TLSearchController();
    ~TLSearchController() override;

    void viewDidLoad() override;
    void scrollVIewTaped();
    void setUpSearchBar();

    std::shared_ptr<kit::SearchBar> searchBar() const { return searchBar_.lock(); }
    std::shared_ptr<kit::Control> bgControl() const { return bgControl_.lock(); }
    std::shared_ptr<DDImageView> notFondView() const { return notFondView_.lock(); }
    const std::shared_ptr<kit::TableView>& resultTableView() const { return resultTableView_; }
    const std::shared_ptr<TLSearchResultModel>& resultModel() const { return resultModel_; }
    const Sections& tableDataSourceArr() const { return tableDataSourceArr_; }

    int numberOfSections(kit::TableView&) override;
    int numberOfRowsInSection(kit::TableView&, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    double estimatedHeightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

    void tagViewSelectTagWithWord(DDSearchTagView&, const std::string& word, DDButton&) override;

    // Sections the answer of a search and shows them, or the not-found picture for none.
    void setResultModel(std::shared_ptr<TLSearchResultModel> resultModel);

    void searchBarTextDidChange(kit::SearchBar&, const std::string& searchText) override;
    void searchBarSearchButtonClicked(kit::SearchBar&) override;
    void searchBarTextDidBeginEditing(kit::SearchBar&) override;
    void searchBarTextDidEndEditing(kit::SearchBar&) override;

    // Sends "/search"; an answer to an earlier search still on its way is dropped.
    void searchContentWithWord(const std::string& word);
    void bgTaped();
    void loadSearchSug();
    void setUPTagViewWithResponseObject(const kit::Value& responseObject);

private:
    TLSearchCellModel& row(const kit::IndexPath& indexPath);
    // The word a footer's full list searches: the field's text, or the shown results' word when the
    // field holds only blanks.
    std::string footerWord() const;

    std::weak_ptr<kit::SearchBar> searchBar_;
    std::weak_ptr<kit::Control> bgControl_;
    std::weak_ptr<DDImageView> notFondView_;
    std::shared_ptr<kit::TableView> resultTableView_;
    std::shared_ptr<TLSearchResultModel> resultModel_;
    Sections tableDataSourceArr_;
    std::string searchingWord_; // of the search on its way
    std::string resultWord_; // of the results shown
    kit::Cancellable searchRequest_;
};
