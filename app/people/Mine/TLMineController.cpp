#include "app/people/Mine/TLMineController.h"

#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/Category/UILabel+DD.h"
#include "app/Library/DDRedDotManager.h"
#include "app/Library/DDUserManager.h"
#include "app/Library/Model/DDUser.h"
#include "kit/ui/lists/TableViewCell.h"

namespace {

enum Row { NameRow, ActivityRow, RowCount };
constexpr double kRowHeight = 44;

} // namespace

TLMineController::TLMineController()
{
    setHidesBottomBarWhenPushed(false);
    userToken_ = DDUserManager::sharedInstance().observeUser([this](const std::shared_ptr<DDUser>&) {
        if (isViewLoaded())
            tableView()->reloadData();
    });
}

void TLMineController::viewDidLoad()
{
    TLStroyBoardTableViewController::viewDidLoad();
    setTitle("我的");
}

int TLMineController::numberOfRowsInSection(kit::TableView&, int)
{
    return RowCount;
}

std::shared_ptr<kit::TableViewCell> TLMineController::cellForRowAtIndexPath(
    kit::TableView&, const kit::IndexPath& indexPath)
{
    auto cell = std::make_shared<kit::TableViewCell>();
    auto label = UILabel::dd_labelWithFontSize(15, UIColor::dd_textColorA(), 1);
    if (indexPath.row == NameRow) {
        const auto& user = DDUserManager::sharedInstance().user();
        label->setText(user ? user->name : "");
    } else {
        label->setText("优惠活动");
    }
    label->sizeToFit();
    label->setFrame({kit::TableViewCell::margin, (kRowHeight - label->frame().height()) / 2, label->frame().width(),
        label->frame().height()});
    cell->contentView()->addSubview(label);
    if (indexPath.row == ActivityRow) {
        const auto& dot = DDRedDotManager::sharedManager().activityRedDot();
        dot->setFrame({label->frame().maxX(), label->frame().minY(), dot->frame().width(), dot->frame().height()});
        cell->contentView()->addSubview(dot);
    }
    return cell;
}
