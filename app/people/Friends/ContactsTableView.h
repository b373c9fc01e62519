#pragma once
// A plain table with a letter strip over its right edge. The owner is the inner table's data source
// and delegate and gives the strip's titles; touching or dragging over a letter scrolls the table
// to that section. An owner that gives no titles leaves the strip without height.
#include "app/people/Friends/ContactsTableViewIndex.h"
#include "kit/ui/lists/TableView.h"

#include <memory>
#include <string>
#include <vector>

class ContactsTableView;

class ContactsTableViewDelegate : public kit::TableViewDataSource, public kit::TableViewDelegate {
public:
    // The strip's titles; none leaves it empty.
    virtual std::vector<std::string> sectionIndexTitlesForABELTableView(ContactsTableView&) = 0;
};

class ContactsTableView : public kit::View, public ContactsTableViewIndexDelegate {
public:
    static constexpr double kStripWidth = 30;

    static std::shared_ptr<ContactsTableView> initWithFrame(const kit::Rect& frame);

    const std::shared_ptr<kit::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ContactsTableViewIndex>& tableViewIndex() const { return tableViewIndex_; }

    // The owner becomes the inner table's data source and delegate; the strip is centred in the
    // view's height and draws the owner's titles.
    void setDelegate(const std::shared_ptr<ContactsTableViewDelegate>& delegate);
    std::shared_ptr<ContactsTableViewDelegate> delegate() const { return delegate_.lock(); }

    // Reloads the table and the strip, which is then centred between the table's content insets
    // and 20 points lower.
    void reloadData();

    void tableViewIndexDidSelectSection(ContactsTableViewIndex&, int index, const std::string& title) override;
    std::vector<std::string> tableViewIndexTitle(ContactsTableViewIndex&) override;

private:
    explicit ContactsTableView(const kit::Rect& frame);
    std::vector<std::string> ownerTitles();
    void placeStrip(double y, std::size_t titles);

    std::shared_ptr<kit::TableView> tableView_;
    std::shared_ptr<ContactsTableViewIndex> tableViewIndex_;
    std::weak_ptr<ContactsTableViewDelegate> delegate_;
};
