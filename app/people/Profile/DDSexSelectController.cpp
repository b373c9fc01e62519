/*
 * Builds the sex choice list. initWithSex stores the starting code and the caller's block. The
 * table draws one row per entry of sexArray_, with a checkmark where the row index equals sex_. A
 * tap sets sex_, redraws the rows and posts submitSex with that row's code to the main loop. The
 * shared pointer held by the posted task keeps the controller alive until the report is made.
 */
#include "app/people/Profile/DDSexSelectController.h"

#include "app/Library/Category/UIFont+customFontOfSize.h"
#include "kit/foundation/BindWeak.h"
#include "kit/foundation/RunLoop.h"
#include "kit/ui/controls/Label.h"
#include "kit/ui/lists/TableViewCell.h"

namespace {

constexpr const char* kCell = "cell";

} // namespace

std::shared_ptr<DDSexSelectController> DDSexSelectController::initWithSex(
    std::uint64_t sex, CallBackBlock callBackBlock)
{
    // The constructor is private, so make_shared cannot reach it and the factory calls new itself.
    std::shared_ptr<DDSexSelectController> choice(new DDSexSelectController);
    choice->sex_ = sex;
    choice->callBackBlock_ = std::move(callBackBlock);
    return choice;
}

void DDSexSelectController::viewDidLoad()
{
    DDTableViewController::viewDidLoad();
    setTitle("性别");
    auto& table = *tableView();
    table.registerClass(
        [] { return std::make_shared<kit::TableViewCell>(kit::TableViewCellStyle::Default, kCell); }, kCell);
    table.setSeparatorStyle(kit::TableViewCellSeparatorStyle::SingleLine);
    table.setContentInset({30, 0, 0, 0});
}

int DDSexSelectController::numberOfRowsInSection(kit::TableView&, int)
{
    return int(sexArray_.size());
}

std::shared_ptr<kit::TableViewCell> DDSexSelectController::cellForRowAtIndexPath(
    kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    auto cell = tableView.dequeueReusableCellWithIdentifier(kCell, indexPath);
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    cell->textLabel()->setFont(UIFont::customFontOfSize(15));
    cell->textLabel()->setText(sexArray_[std::size_t(indexPath.row)]);
    // Comparing the row index with sex_ is what ties a code to the list's order: a sex_ of 2
    // checks the third row, "女", and a code beyond the list checks no row.
    cell->setAccessoryType(std::uint64_t(indexPath.row) == sex_ ? kit::TableViewCellAccessoryType::Checkmark
                                                                : kit::TableViewCellAccessoryType::None);
    return cell;
}

void DDSexSelectController::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    // Set before the reload so the redrawn rows show the checkmark on the tapped row.
    sex_ = std::uint64_t(indexPath.row);
    tableView.reloadData();
    // Each tap reports its own row, also when a second tap comes before the first is reported, and
    // also when the screen is left before the report: the tap started a save.
    kit::dispatchAsyncMain([self = kit::sharedFrom(this), sex = sex_] { self->submitSex(sex); }).detach();
}

void DDSexSelectController::submitSex(std::uint64_t sex)
{
    // With no block given, the report does nothing.
    if (callBackBlock_)
        callBackBlock_(sex);
}
