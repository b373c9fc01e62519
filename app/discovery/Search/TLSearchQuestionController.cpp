/*
 * Lists the questions matching a word page by page. takePage maps each answer into a
 * TLSearchQuestionModel and either replaces the held model or appends its items, and the table
 * reads every row from that model. Row heights are measured in the estimate and stored on each
 * item, and heightForRow reads only that stored value. A row pushes the question's screen.
 */
#include "app/discovery/Search/TLSearchQuestionController.h"

#include "app/discovery/Search/TLSearchQuestionCell.h"
#include "app/discovery/Search/TLSearchResultModel.h"
#include "app/Library/Category/UITableView+ZDAutoLayoutCell.h"
#include "app/questions/Detail/DDQbController.h"
#include "kit/foundation/Value.h"
#include "kit/ui/controllers/NavigationController.h"

namespace {

constexpr const char* kCell = "questionCell";

} // namespace

std::shared_ptr<TLSearchQuestionController> TLSearchQuestionController::initWithKeyword(std::string keyword)
{
    // make_shared is needed because setUpWithKeyword calls shared_from_this.
    auto screen = std::make_shared<TLSearchQuestionController>();
    screen->setUpWithKeyword(std::move(keyword));
    return screen;
}

void TLSearchQuestionController::viewDidLoad()
{
    TLSearchListController::viewDidLoad();
    // The maker uses the same identifier, so a cell dequeued under kCell is a
    // TLSearchQuestionCell, as the static_pointer_cast below relies on.
    tableView()->registerClass(
        [] { return std::make_shared<TLSearchQuestionCell>(kit::TableViewCellStyle::Default, kCell); }, kCell);
}

void TLSearchQuestionController::setModel(std::shared_ptr<TLSearchQuestionModel> model)
{
    model_ = std::move(model);
    tableView()->reloadData();
}

std::size_t TLSearchQuestionController::loadedCount() const
{
    // No model yet counts as none loaded.
    return model_ ? model_->data.size() : 0;
}

std::optional<std::size_t> TLSearchQuestionController::takePage(const kit::Value& payload, bool append)
{
    auto page = TLModel::modelOfClass<TLSearchQuestionModel>(payload);
    // An unreadable answer leaves the list untouched.
    if (!page)
        return std::nullopt;
    // Counted here, before the page is moved away below.
    const std::size_t entries = page->data.size();
    // Appending before any first page falls back to replacing.
    if (append && model_) {
        model_->data.insert(model_->data.end(), page->data.begin(), page->data.end());
        // The same model is set again only to reload the table.
        setModel(model_);
    } else {
        setModel(std::move(page));
    }
    return entries;
}

int TLSearchQuestionController::numberOfRowsInSection(kit::TableView&, int)
{
    return static_cast<int>(loadedCount());
}

std::shared_ptr<kit::TableViewCell> TLSearchQuestionController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath)
{
    auto cell =
        std::static_pointer_cast<TLSearchQuestionCell>(table.dequeueReusableCellWithIdentifier(kCell, indexPath));
    // Rows exist only when model_ is set, since the count is 0 otherwise; at() throws on a row out
    // of range.
    cell->setItemModel(*model_->data.at(indexPath.row));
    return cell;
}

double TLSearchQuestionController::estimatedHeightForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath)
{
    auto& item = *model_->data.at(indexPath.row);
    // Measured on a sizing cell filled just as the shown cell is, then stored for heightForRow.
    item.cellHeight = UITableView::zd_cellHeightWithReuseIdentifier(
        table, kCell, [&](kit::TableViewCell& cell) { static_cast<TLSearchQuestionCell&>(cell).setItemModel(item); });
    return item.cellHeight;
}

double TLSearchQuestionController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    // Still 0 for an item whose estimate has not run yet.
    return model_->data.at(indexPath.row)->cellHeight;
}

void TLSearchQuestionController::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    // Deselected so the row does not stay grey after the way back.
    table.deselectRowAtIndexPath(indexPath, true);
    if (auto stack = navigationController())
        stack->pushViewController(DDQbController::initWithQid(model_->data.at(indexPath.row)->id), true);
}
