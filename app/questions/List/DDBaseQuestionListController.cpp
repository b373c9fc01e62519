/*
 * Drives the question lists through a paged loader. viewDidLoad registers the feed row, hooks
 * pull-to-refresh and load-more to the first and next page, and asks for the first page at once.
 * Each request carries the listed uid, an offset "pn" equal to the rows held, and "rn". The answer
 * comes back through takeLoadedPage, which maps the array named by responseListKey with
 * listModelClass and then replaces or extends the rows. The subclasses set the listed user before
 * the base setup runs and their title after it.
 */
#include "app/questions/List/DDBaseQuestionListController.h"

#include "app/Library/Category/UIScrollView+DDRefresh.h"
#include "app/Library/Category/UITableView+ZDAutoLayoutCell.h"
#include "app/Library/DDUserManager.h"
#include "app/Library/Model/DDUser.h"
#include "app/questions/Detail/DDQbController.h"
#include "app/questions/Home/TLHomeCell.h"
#include "app/questions/Model/TLQuestionModel.h"
#include "kit/ui/controllers/NavigationController.h"
#include "kit/ui/controls/StatusOverlay.h"

namespace {

// Sent as text in "rn". The paging test in takeLoadedPage compares the answer's array size with
// kQuestionsBeforePaging, not with this value.
constexpr const char* kQuestionPageSize = "20";
// A page with more entries than this may have a next one.
constexpr std::size_t kQuestionsBeforePaging = 9;

} // namespace

void DDBaseQuestionListController::viewDidLoad()
{
    DDTableViewController::viewDidLoad();
    auto& table = *tableView();
    // This is the only identifier registered. Both cellForRowAtIndexPath and the height measure
    // dequeue "Cell" and cast the row to TLHomeCell.
    table.registerClass([] { return std::make_shared<TLHomeCell>(kit::TableViewCellStyle::Default, "Cell"); }, "Cell");
    // A pull asks for the first page without the loading state. bindWeak binds the handler to this
    // screen by a weak reference.
    UIScrollView::dd_addPullToRefreshWithHandler(table,
        kit::bindWeak(
            this, [](DDBaseQuestionListController& self, kit::ScrollView&) { self.loadQuestionListFromPull(true); }));
    UIScrollView::dd_addLoadMoreWithHandler(
        table, kit::bindWeak(this, [](DDBaseQuestionListController& self, kit::ScrollView&) { self.loadMore(); }));
    // This first request uses uid_ as it stands now, so the subclasses call takeSignedInUser
    // before this method runs.
    loadQuestionListFromPull(false);
}

void DDBaseQuestionListController::takeSignedInUser()
{
    // When nobody is signed in, user() is empty, and 0 becomes the uid that every request then
    // sends.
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
    // "pn" of "0" restarts at the newest entry, and the answer replaces the rows rather than
    // extending them.
    pages_.loadFirstPage(inteface(), kit::Value{{"uid", uid_}, {"pn", "0"}, {"rn", kQuestionPageSize}},
        fromPull ? DDPagedLoader::Shows::Pull : DDPagedLoader::Shows::LoadingState);
}

void DDBaseQuestionListController::loadMore()
{
    // "pn" is the count of rows held, not a page number: after one page of 20 it is "20".
    kit::Value parameters{{"uid", uid_}, {"pn", std::to_string(questionList_.size())}, {"rn", kQuestionPageSize}};
    // The last row's creation time goes along as an anchor. With no rows, only the offset is sent.
    if (!questionList_.empty())
        parameters["precreatetime"] = questionList_.back()->createtime;
    pages_.loadNextPage(inteface(), parameters);
}

std::optional<bool> DDBaseQuestionListController::takeLoadedPage(const kit::Value& payload, bool nextPage)
{
    // A payload that is not an object, or that lacks the key, leaves array null. Then records is
    // none and only the error shows.
    const auto found = payload.is_object() ? payload.find(responseListKey()) : payload.end();
    const kit::Value* array = found != payload.end() ? &*found : nullptr;
    auto records = array ? listModelClass()(*array) : std::nullopt;
    if (!records) {
        // The rows stay; paging still follows the answer.
        kit::StatusOverlay::shared().showError("本地数据解析错误!");
    } else if (nextPage) {
        // The rows are copied and extended before the setter runs, so the table reloads once per
        // page.
        auto list = questionList_;
        list.insert(list.end(), records->begin(), records->end());
        setQuestionList(std::move(list));
    } else {
        setQuestionList(std::move(*records));
    }
    // By the size of the answer's array, whatever the mapping gave.
    const std::size_t entries = array && array->is_array() ? array->size() : 0;
    // A 20-entry array returns true and paging goes on. A 9-entry array, or an unreadable one
    // counted as 0, returns false.
    return entries > kQuestionsBeforePaging;
}

// Rows ----------------------------------------------------------------------------------------

int DDBaseQuestionListController::numberOfRowsInSection(kit::TableView&, int)
{
    return static_cast<int>(questionList_.size());
}

std::shared_ptr<kit::TableViewCell> DDBaseQuestionListController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath)
{
    // The static cast relies on viewDidLoad registering "Cell" as a TLHomeCell.
    auto cell = std::static_pointer_cast<TLHomeCell>(table.dequeueReusableCellWithIdentifier("Cell", indexPath));
    // at() throws if the row is past the list's end.
    cell->setModel(questionList_.at(indexPath.row));
    return cell;
}

double DDBaseQuestionListController::heightForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    auto& question = questionList_.at(indexPath.row);
    // The row is measured set up the same way cellForRowAtIndexPath sets it, so the measured
    // height matches the drawn row.
    return UITableView::zd_keptCellHeight(
        table, *question, "Cell", [&](kit::TableViewCell& cell) { static_cast<TLHomeCell&>(cell).setModel(question); });
}

void DDBaseQuestionListController::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    table.deselectRowAtIndexPath(indexPath, true);
    // Without a navigation controller the tap only deselects the row.
    if (auto stack = navigationController())
        stack->pushViewController(DDQbController::initWithQuestionModel(*questionList_.at(indexPath.row)), true);
}

// The lists -----------------------------------------------------------------------------------

void DDMyVisitedController::viewDidLoad()
{
    // The user is taken before the base setup so that its first request already carries the uid.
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

std::shared_ptr<DDUserQuestionListController> DDUserQuestionListController::initWithUid(
    kit::Value uid, std::string title)
{
    // Built through the base template, this list keeps the base path "/question/expertquestion"
    // and the array key "list".
    return DDBaseQuestionListController::initWithUid<DDUserQuestionListController>(std::move(uid), std::move(title));
}
