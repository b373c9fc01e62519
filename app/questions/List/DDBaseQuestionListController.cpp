#include "app/questions/List/DDBaseQuestionListController.h"

#include "app/Library/Category/UIScrollView+DDRefresh.h"
#include "app/Library/Category/UITableView+ZDAutoLayoutCell.h"
#include "app/Library/DDUserManager.h"
#include "app/Library/Model/DDUser.h"
#include "app/Library/NetManager/DDNetManager.h"
#include "app/Library/NetManager/NSError+dd.h"
#include "app/questions/Detail/DDQbController.h"
#include "app/questions/Home/TLHomeCell.h"
#include "app/questions/Model/TLQuestionModel.h"
#include "kit/ui/controllers/NavigationController.h"
#include "kit/ui/controls/StatusOverlay.h"

namespace {

constexpr const char* kQuestionPageSize = "20";
// A page with more entries than this may have a next one.
constexpr std::size_t kQuestionsBeforePaging = 9;

} // namespace

void DDBaseQuestionListController::viewDidLoad()
{
    DDTableViewController::viewDidLoad();
    auto& table = *tableView();
    table.registerClass([] { return std::make_shared<TLHomeCell>(kit::TableViewCellStyle::Default, "Cell"); }, "Cell");
    UIScrollView::dd_addPullToRefreshWithHandler(table,
        kit::bindWeak(this, [](DDBaseQuestionListController& self, kit::ScrollView&) { self.loadQuestionListFromPull(true); }));
    UIScrollView::dd_addLoadMoreWithHandler(
        table, kit::bindWeak(this, [](DDBaseQuestionListController& self, kit::ScrollView&) { self.loadMore(); }));
    loadQuestionListFromPull(false);
}

void DDBaseQuestionListController::takeSignedInUser()
{
    const auto& user = DDUserManager::sharedInstance().user();
    setUid(user ? user->uid() : 0);
}

void DDBaseQuestionListController::setQuestionList(std::vector<std::shared_ptr<TLQuestionModel>> questionList)
{
    questionList_ = std::move(questionList);
    tableView()->reloadData();
}

// Loading -------------------------------------------------------------------------------------

void DDBaseQuestionListController::loadQuestionListFromPull(bool fromPull)
{
    if (!fromPull)
        showLoading(true);
    lifetime() += DDNetManager::requestWithPath(
        inteface(), kit::Value{{"uid", uid_}, {"pn", "0"}, {"rn", kQuestionPageSize}},
        kit::bindWeak(this,
            [](DDBaseQuestionListController& self, const kit::Value& payload) {
                self.showLoading(false);
                self.takePage(payload, false);
                UIScrollView::dd_endPullToRefresh(*self.tableView());
            }),
        kit::bindWeak(this, [](DDBaseQuestionListController& self, const kit::Error& error) {
            self.showLoading(false);
            auto& table = *self.tableView();
            UIScrollView::dd_setLoadMoreEnabled(table, false);
            UIScrollView::dd_endPullToRefresh(table);
            kit::StatusOverlay::shared().showError(NSError::dd_hudTip(error));
        }));
}

void DDBaseQuestionListController::loadMore()
{
    kit::Value parameters{{"uid", uid_}, {"pn", std::to_string(questionList_.size())}, {"rn", kQuestionPageSize}};
    if (!questionList_.empty())
        parameters["precreatetime"] = questionList_.back()->createtime;
    lifetime() += DDNetManager::requestWithPath(
        inteface(), parameters,
        kit::bindWeak(
            this, [](DDBaseQuestionListController& self, const kit::Value& payload) { self.takePage(payload, true); }),
        kit::bindWeak(this, [](DDBaseQuestionListController& self, const kit::Error& error) {
            UIScrollView::dd_setLoadMoreEnabled(*self.tableView(), false);
            kit::StatusOverlay::shared().showError(NSError::dd_hudTip(error));
        }));
}

void DDBaseQuestionListController::takePage(const kit::Value& payload, bool append)
{
    const auto found = payload.is_object() ? payload.find(responseListKey()) : payload.end();
    const kit::Value* array = found != payload.end() ? &*found : nullptr;
    auto records = array ? listModelClass()(*array) : std::nullopt;
    if (!records) {
        kit::StatusOverlay::shared().showError("本地数据解析错误!");
    } else if (append) {
        auto list = questionList_;
        list.insert(list.end(), records->begin(), records->end());
        setQuestionList(std::move(list));
    } else {
        setQuestionList(std::move(*records));
    }
    // By the size of the answer's array, whatever the mapping gave.
    const std::size_t entries = array && array->is_array() ? array->size() : 0;
    UIScrollView::dd_setLoadMoreEnabled(*tableView(), entries > kQuestionsBeforePaging);
}

// Rows ----------------------------------------------------------------------------------------

int DDBaseQuestionListController::numberOfRowsInSection(kit::TableView&, int)
{
    return static_cast<int>(questionList_.size());
}

std::shared_ptr<kit::TableViewCell> DDBaseQuestionListController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath)
{
    auto cell = std::static_pointer_cast<TLHomeCell>(table.dequeueReusableCellWithIdentifier("Cell", indexPath));
    cell->setModel(questionList_.at(indexPath.row));
    return cell;
}

double DDBaseQuestionListController::heightForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    auto& question = questionList_.at(indexPath.row);
    return UITableView::zd_keptCellHeight(
        table, *question, "Cell", [&](kit::TableViewCell& cell) { static_cast<TLHomeCell&>(cell).setModel(question); });
}

void DDBaseQuestionListController::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    table.deselectRowAtIndexPath(indexPath, true);
    if (auto stack = navigationController())
        stack->pushViewController(DDQbController::initWithQuestionModel(*questionList_.at(indexPath.row)), true);
}

// The lists -----------------------------------------------------------------------------------

void DDMyVisitedController::viewDidLoad()
{
    takeSignedInUser();
    DDBaseQuestionListController::viewDidLoad();
    setTitle("问答浏览记录");
}

void DDMyFavQuestionListController::viewDidLoad()
{
    takeSignedInUser();
    DDBaseQuestionListController::viewDidLoad();
    setTitle("我的收藏");
}

void DDMyAskController::viewDidLoad()
{
    takeSignedInUser();
    DDBaseQuestionListController::viewDidLoad();
    setTitle("我的提问");
}

std::shared_ptr<DDUserQuestionListController> DDUserQuestionListController::initWithUid(kit::Value uid, std::string title)
{
    return DDBaseQuestionListController::initWithUid<DDUserQuestionListController>(std::move(uid), std::move(title));
}
