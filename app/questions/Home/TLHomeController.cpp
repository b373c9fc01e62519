#include "app/questions/Home/TLHomeController.h"

#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/Category/UIFont+customFontOfSize.h"
#include "app/Library/NetManager/DDNetManager.h"
#include "app/Library/NetManager/NSError+dd.h"
#include "app/questions/Detail/DDQbController.h"
#include "app/questions/Model/DDHomeModel.h"
#include "app/questions/Model/TLQuestionModel.h"
#include "kit/foundation/BindWeak.h"
#include "kit/ui/controllers/NavigationController.h"
#include "kit/ui/controls/Label.h"
#include "kit/ui/controls/StatusOverlay.h"
#include "kit/ui/lists/TableViewCell.h"

namespace {
const char* const cellIdentifier = "Cell";
}

TLHomeController::TLHomeController()
{
    setHidesBottomBarWhenPushed(false);
}

void TLHomeController::viewDidLoad()
{
    DDTableViewController::viewDidLoad();
    setTitle("问答");
    tableView()->registerClass(
        [] { return std::make_shared<kit::TableViewCell>(kit::TableViewCellStyle::Subtitle, cellIdentifier); },
        cellIdentifier);
    loadLatest();
}

void TLHomeController::loadLatest()
{
    showLoading(true);
    lifetime() += DDNetManager::requestWithPath<DDHomeModel>(
        "/question/latest2", kit::Value{{"category", "0"}, {"rn", "20"}},
        kit::bindWeak(this,
            [](TLHomeController& self, std::shared_ptr<DDHomeModel> page) {
                self.showLoading(false);
                self.questions_.clear();
                for (const auto& item : page->list)
                    if (auto question = std::dynamic_pointer_cast<TLQuestionModel>(item))
                        self.questions_.push_back(question);
                self.tableView()->reloadData();
            }),
        kit::bindWeak(this, [](TLHomeController& self, const kit::Error& error) {
            self.showLoading(false);
            kit::StatusOverlay::shared().showError(NSError::dd_hudTip(error));
        }));
}

int TLHomeController::numberOfRowsInSection(kit::TableView&, int)
{
    return static_cast<int>(questions_.size());
}

std::shared_ptr<kit::TableViewCell> TLHomeController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath)
{
    auto cell = table.dequeueReusableCellWithIdentifier(cellIdentifier, indexPath);
    const auto& question = *questions_.at(indexPath.row);
    cell->textLabel()->setText(question.content);
    cell->textLabel()->setFont(UIFont::customFontOfSize(16));
    cell->textLabel()->setTextColor(UIColor::dd_textColorA());
    cell->detailTextLabel()->setText(question.createTimeStr());
    cell->detailTextLabel()->setTextColor(UIColor::dd_textColorB());
    return cell;
}

double TLHomeController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return 64;
}

void TLHomeController::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    table.deselectRowAtIndexPath(indexPath, true);
    auto detail = DDQbController::initWithQuestionModel(*questions_.at(indexPath.row));
    navigationController()->pushViewController(detail, true);
}
