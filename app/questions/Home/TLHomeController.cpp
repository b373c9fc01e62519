/*
 * Runs the home feed screen. viewDidLoad registers the two row kinds, wires pull-to-refresh and
 * load-more to loadDataWithLastObject, shows the stored feed and starts a refresh. Pages come back
 * through takeLoadedPage, which replaces or extends the model; setModel then reloads the table and
 * saves the feed. A user observer shows a follow-crops header while the user follows nothing, and
 * row taps push the question detail or the activity screen.
 */
#include "app/questions/Home/TLHomeController.h"

#include "app/Library/Category/UIButton+DD.h"
#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/Category/UIImage+Additions.h"
#include "app/Library/Category/UILabel+DD.h"
#include "app/Library/Category/UIScrollView+DDRefresh.h"
#include "app/Library/Category/UITableView+ZDAutoLayoutCell.h"
#include "app/Library/Category/UIView+Additions.h"
#include "app/Library/DDFeatureScreens.h"
#include "app/Library/DDUserManager.h"
#include "app/Library/Model/DDUser.h"
#include "app/Library/Model/TLHomeActivityModel.h"
#include "app/Library/Widget/DDButton.h"
#include "app/questions/Detail/DDQbController.h"
#include "app/questions/Home/TLHomeActivityCell.h"
#include "app/questions/Home/TLHomeCell.h"
#include "app/questions/Model/DDHomeModel.h"
#include "app/questions/Model/TLQuestionModel.h"
#include "app/resources/DDImages.h"
#include "kit/foundation/BindWeak.h"
#include "kit/foundation/Value.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/controllers/NavigationController.h"
#include "kit/ui/controls/ImageView.h"
#include "kit/ui/controls/Label.h"

namespace {

const char* const questionCell = "Cell";
const char* const activityCell = "AcitvityCell";

// Fills a row of either kind with its item; a plain row stays empty.
void fillRow(kit::TableViewCell& cell, const std::shared_ptr<TLHomeModelProtocol>& item)
{
    // An item of the wrong class casts to null, and both setters then leave the row's old contents
    // as they were.
    if (auto* row = dynamic_cast<TLHomeCell*>(&cell))
        row->setModel(std::dynamic_pointer_cast<TLQuestionModel>(item));
    else if (auto* activityRow = dynamic_cast<TLHomeActivityCell*>(&cell))
        activityRow->setActivityModel(std::dynamic_pointer_cast<TLHomeActivityModel>(item));
}

} // namespace

TLHomeController::TLHomeController()
{
    setHidesBottomBarWhenPushed(false);
}

TLHomeController::~TLHomeController() = default;

void TLHomeController::viewDidLoad()
{
    DDTableViewController::viewDidLoad();
    setTitle("问答");
    auto& table = *tableView();
    table.registerClass(
        [] { return std::make_shared<TLHomeCell>(kit::TableViewCellStyle::Default, questionCell); }, questionCell);
    table.registerClass(
        [] { return std::make_shared<TLHomeActivityCell>(kit::TableViewCellStyle::Default, activityCell); },
        activityCell);
    // Pull-to-refresh always asks for the first page; the handler is bound weakly to the
    // controller.
    UIScrollView::dd_addPullToRefreshWithHandler(table,
        kit::bindWeak(this, [](TLHomeController& self, kit::ScrollView&) { self.loadDataWithLastObject(nullptr); }));
    // The stored feed shows while the first page loads.
    model();
    table.reloadData();
    UIScrollView::dd_beginPullToRefresh(table);
    UIScrollView::dd_addLoadMoreWithHandler(table, kit::bindWeak(this, [](TLHomeController& self, kit::ScrollView&) {
        const auto& list = self.model()->list;
        // An empty list asks for the first page instead of a next page.
        self.loadDataWithLastObject(list.empty() ? nullptr : list.back());
    }));
    userObservation_ =
        DDUserManager::sharedInstance().observeUser(kit::weakCallback(this, &TLHomeController::userChanged));
}

const std::shared_ptr<DDHomeModel>& TLHomeController::model()
{
    // The stored feed is read lazily on first use; load always returns a model, so callers below
    // never see null.
    if (!model_)
        model_ = DDHomeFeedStore::load();
    return model_;
}

void TLHomeController::setModel(std::shared_ptr<DDHomeModel> model)
{
    model_ = std::move(model);
    tableView()->reloadData();
    // Each change is saved whole, whether it is a new first page or an appended one.
    store_.save(*model_);
}

// Loading -------------------------------------------------------------------------------------

void TLHomeController::loadDataWithLastObject(const std::shared_ptr<TLHomeModelProtocol>& lastObject)
{
    // Twenty items per page in category 0; the first page carries no cursor.
    kit::Value parameters{{"category", "0"}, {"rn", "20"}};
    if (!lastObject)
        return pages_.loadFirstPage("/question/latest2", parameters, DDPagedLoader::Shows::Pull);
    auto* question = dynamic_cast<const TLQuestionModel*>(lastObject.get());
    // The cursor is the last item's createtime when it is a question that has one, else the
    // model's lastCreatetime. For example, an activity at the end of the list pages from the
    // model's own value.
    parameters["precreatetime"] =
        question && !question->createtime.empty() ? question->createtime : model()->lastCreatetime();
    pages_.loadNextPage("/question/latest2", parameters);
}

std::optional<bool> TLHomeController::takeLoadedPage(const kit::Value& payload, bool nextPage)
{
    // An unreadable payload returns nullopt and leaves the shown feed untouched.
    auto page = TLModel::modelOfClass<DDHomeModel>(payload);
    if (!page)
        return std::nullopt;
    if (!nextPage) {
        setModel(std::move(page));
    } else {
        // The next page's items are appended to the current list as they come; no duplicates are
        // removed.
        auto& list = model()->list;
        list.insert(list.end(), page->list.begin(), page->list.end());
        // Passing the same model again still reloads the table and saves the longer list.
        setModel(model_);
    }
    return true;
}

// The follow-crops header --------------------------------------------------------------------------

void TLHomeController::userChanged(const std::shared_ptr<DDUser>& user)
{
    // A null user leaves the current header in place.
    if (!user)
        return;
    // The header shows only while gzzuowu is empty; otherwise it is removed.
    tableView()->setTableHeaderView(user->gzzuowu.empty() ? followCropView() : nullptr);
}

const std::shared_ptr<kit::View>& TLHomeController::followCropView()
{
    // Built once and kept, so switching the header off and on reuses the same view.
    if (followCropView_)
        return followCropView_;
    // Its width is the table's width at the first build; its height is 49 points.
    auto header = std::make_shared<kit::View>(kit::Rect{0, 0, tableView()->bounds().width(), 49});
    header->setBackgroundColor(kit::Color::white(1));
    UIView::dd_addBottomBorder(*header);

    auto button = DDButton::buttonWithType(kit::ButtonType::Custom);
    button->setBackgroundImage(
        UIImage::dd_imageWithColor(UIColor::dd_highLightColor()), kit::ControlState::Highlighted);
    UIButton::dd_addTarget(*button, kit::weakCallback(this, &TLHomeController::followAction));
    header->addSubview(button);
    // The button fills the header, so a tap anywhere on it runs followAction.
    kit::makeConstraints(*button, [&](kit::ConstraintMaker& make) { make.edges().equalTo(header); });

    auto label = UILabel::dd_labelWithFontSize(15, UIColor::dd_textColorA(), 1);
    label->setText("您还没有关注任何作物, 请点击去关注");
    // The button under it takes the tap.
    label->setUserInteractionEnabled(false);
    header->addSubview(label);
    kit::makeConstraints(*label, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(header).offset(18);
        make.centerY().equalTo(header);
    });

    auto arrow = std::make_shared<kit::ImageView>(DDImages::imageNamed("home_icon_arrow"));
    header->addSubview(arrow);
    kit::makeConstraints(*arrow, [&](kit::ConstraintMaker& make) {
        make.trailing().equalTo(header).offset(-15);
        make.centerY().equalTo(header);
    });
    followCropView_ = header;
    return followCropView_;
}

void TLHomeController::followAction()
{
    auto stack = navigationController();
    auto picker = DDFeatureScreens::followCropController();
    // Without a navigation stack or a picker, the tap does nothing.
    if (stack && picker)
        stack->pushViewController(picker, true);
}

// Rows ----------------------------------------------------------------------------------------

const char* TLHomeController::cellIdentiferWithItemTpye(std::int64_t itemType)
{
    // Type 1 is a question row; any other type gets the activity identifier.
    return itemType == 1 ? questionCell : activityCell;
}

int TLHomeController::numberOfRowsInSection(kit::TableView&, int)
{
    return static_cast<int>(model()->list.size());
}

std::shared_ptr<kit::TableViewCell> TLHomeController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath)
{
    const auto& item = model()->list.at(indexPath.row);
    // Types other than 1 and 2 get a new plain cell, not a dequeued one.
    if (item->item_type != 1 && item->item_type != 2)
        return std::make_shared<kit::TableViewCell>();
    auto cell = table.dequeueReusableCellWithIdentifier(cellIdentiferWithItemTpye(item->item_type), indexPath);
    fillRow(*cell, item);
    return cell;
}

double TLHomeController::heightForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    // Measuring every row at each reload would cost frames on a long feed: the item keeps its height
    // for the width it was measured at.
    const auto& item = model()->list.at(indexPath.row);
    return UITableView::zd_keptCellHeight(table, *item, cellIdentiferWithItemTpye(item->item_type),
        [&](kit::TableViewCell& cell) { fillRow(cell, item); });
}

void TLHomeController::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    // Deselects with animation before pushing, so the row does not stay highlighted.
    table.deselectRowAtIndexPath(indexPath, true);
    auto stack = navigationController();
    if (!stack)
        return;
    const auto& item = model()->list.at(indexPath.row);
    // The item's class, not item_type, picks the screen; an item that is neither pushes nothing.
    if (auto question = std::dynamic_pointer_cast<TLQuestionModel>(item))
        stack->pushViewController(DDQbController::initWithQuestionModel(*question), true);
    else if (auto activity = std::dynamic_pointer_cast<TLHomeActivityModel>(item)) {
        // activityController may return null, in which case nothing is pushed.
        if (auto page = DDFeatureScreens::activityController(activity))
            stack->pushViewController(page, true);
    }
}
