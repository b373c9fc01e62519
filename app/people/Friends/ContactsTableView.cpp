/*
 * Builds a table with a letter strip over its right edge. The constructor lays the inner table
 * over the whole bounds and the strip over the right 30 points. setDelegate and reloadData each
 * fetch the owner's titles, size the strip to 16 points per title, place it vertically, store the
 * titles in it and make this view its delegate. Setting the delegate makes the strip fetch the
 * titles once more through tableViewIndexTitle and redraw its letters. Selections on the strip
 * come back through tableViewIndexDidSelectSection and scroll the inner table.
 */
#include "app/people/Friends/ContactsTableView.h"

#include "kit/foundation/BindWeak.h"

std::shared_ptr<ContactsTableView> ContactsTableView::initWithFrame(const kit::Rect& frame)
{
    // The constructor is private and out of make_shared's reach, so the pointer is built from new
    // here.
    return std::shared_ptr<ContactsTableView>(new ContactsTableView(frame));
}

ContactsTableView::ContactsTableView(const kit::Rect& frame) : kit::View(frame)
{
    tableView_ = std::make_shared<kit::TableView>(bounds(), kit::TableViewStyle::Plain);
    tableView_->setShowsVerticalScrollIndicator(false);
    tableView_->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    tableView_->setAutoresizingMask(kit::Autoresizing::FlexibleWidth | kit::Autoresizing::FlexibleHeight);
    addSubview(tableView_);
    // The strip's x comes from the frame's width: a 320-point-wide view puts it at 290. Its height
    // is the full frame until placeStrip sets it.
    tableViewIndex_ = std::make_shared<ContactsTableViewIndex>(
        kit::Rect{frame.size.width - kStripWidth, 0, kStripWidth, frame.size.height});
    addSubview(tableViewIndex_);
}

void ContactsTableView::setDelegate(const std::shared_ptr<ContactsTableViewDelegate>& delegate)
{
    delegate_ = delegate;
    tableView_->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(delegate));
    tableView_->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(delegate));
    auto titles = ownerTitles();
    // Centred in the bounds: 600 points high with 10 titles gives a 160-point strip at y 220. With
    // no titles the strip has no height and sits at mid-height.
    const double height = ContactsTableViewIndex::kLetterHeight * double(titles.size());
    placeStrip((bounds().size.height - height) / 2, titles.size());
    tableViewIndex_->setIndexes(std::move(titles));
    // The strip takes this view as a weak delegate. Setting it pulls the titles again through
    // tableViewIndexTitle and rebuilds the labels.
    tableViewIndex_->setTableViewIndexDelegate(kit::sharedFrom(this));
}

void ContactsTableView::reloadData()
{
    tableView_->reloadData();
    auto titles = ownerTitles();
    const double height = ContactsTableViewIndex::kLetterHeight * double(titles.size());
    const kit::EdgeInsets insets = tableView_->contentInset();
    // With a 600-point view, a 64-point top inset, no bottom inset and 10 titles: 64 + (600 − 160
    // − 64) / 2 + 20 = 272.
    placeStrip(insets.top + (bounds().size.height - height - insets.top - insets.bottom) / 2 + 20, titles.size());
    tableViewIndex_->setIndexes(std::move(titles));
    tableViewIndex_->setTableViewIndexDelegate(kit::sharedFrom(this));
}

void ContactsTableView::placeStrip(double y, std::size_t titles)
{
    kit::Rect frame = tableViewIndex_->frame();
    frame.origin.y = y;
    frame.size.height = ContactsTableViewIndex::kLetterHeight * double(titles);
    tableViewIndex_->setFrame(frame);
}

std::vector<std::string> ContactsTableView::ownerTitles()
{
    auto owner = delegate_.lock();
    // The owner is held weakly; once it is gone the titles are empty and the strip shrinks to zero
    // height.
    return owner ? owner->sectionIndexTitlesForABELTableView(*this) : std::vector<std::string>{};
}

void ContactsTableView::tableViewIndexDidSelectSection(ContactsTableViewIndex&, int index, const std::string&)
{
    // Guards against a title list longer than the table's sections; the title itself is not used.
    if (index < 0 || index >= tableView_->numberOfSections())
        return;
    // Jumps without animation to the section's first row.
    tableView_->scrollToRowAtIndexPath({index, 0}, kit::TableViewScrollPosition::Top, false);
}

std::vector<std::string> ContactsTableView::tableViewIndexTitle(ContactsTableViewIndex&)
{
    return ownerTitles();
}
