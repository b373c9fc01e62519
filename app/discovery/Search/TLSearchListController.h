#pragma once
// What the full result lists of one search share: the word in a search field of their own, paging
// from "pn" 0 twenty at a time, pull-to-refresh, load-more, and the way back. Nothing is searched
// for an empty word. One load at a time: a first page (a pull, or a new word) replaces the load out
// and ends its pull or spinner, so a page of the old list never lands on the new one.
#include "app/Library/Base/DDPagedLoader.h"
#include "app/Library/Base/DDTableViewController.h"
#include "kit/foundation/ValueFwd.h"
#include "kit/ui/controls/SearchBar.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

class TLSearchListController : public DDTableViewController, public DDPagedList, public kit::SearchBarDelegate {
public:
    const std::string& keyword() const { return keyword_; }
    std::shared_ptr<kit::SearchBar> searchBar() const { return searchBar_.lock(); }

    void viewDidLoad() override;
    void setUpBackItem();
    void backAction();

    // The first page; a pull shows no loading state.
    void loadQuestionListFromPullRefresh(bool fromPull);
    // The page after the entries loaded.
    void loadMore();
    std::optional<bool> takeLoadedPage(const kit::Value& payload, bool nextPage) override;

    void searchBarSearchButtonClicked(kit::SearchBar& searchBar) override;

protected:
    // Sets the word and puts the search field in the bar; called once the screen is made.
    void setUpWithKeyword(std::string keyword);

    virtual std::string path() const = 0;
    // Entries loaded so far: the next page's "pn".
    virtual std::size_t loadedCount() const = 0;
    // Takes a page in, replacing the list or after it; answers the page's size, or none when the
    // answer cannot be read (the list then stays as it was).
    virtual std::optional<std::size_t> takePage(const kit::Value& payload, bool append) = 0;
    // More pages are offered after a page of more entries than this.
    virtual std::size_t entriesBeforePaging() const = 0;

private:
    void setUpSearchBar();
    kit::Value parameters(std::size_t pn) const;

    std::string keyword_;
    std::weak_ptr<kit::SearchBar> searchBar_;
    DDPagedLoader pages_{*this, *this};
};
