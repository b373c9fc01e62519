/*
 * Loads answers through a paged loader. viewDidLoad registers the answer row, asks for the first
 * page, then hooks pull-to-refresh and load-more to loadListWithMore. Requests carry "pn" as the
 * count of rows held, "rn" of twenty, and "uid" only when one is set. takeLoadedPage maps the
 * "list" array into reply records and replaces or extends the rows, reporting an unreadable answer
 * to the loader as none. Row heights are measured once and kept on each reply, and a tap builds
 * its conversation screen in conversationOf.
 */
#include "app/questions/List/DDMyReplyController.h"

#include "app/Library/Category/UIScrollView+DDRefresh.h"
#include "app/Library/Category/UITableView+ZDAutoLayoutCell.h"
#include "app/Library/Widget/DDButton.h"
#include "app/questions/Chat/DDChatController.h"
#include "app/questions/Chat/DDChatRole.h"
#include "app/questions/Detail/DDQBcell.h"
#include "app/questions/Model/TLQuestionModel.h"
#include "app/questions/Model/TLReplyModel.h"
#include "kit/ui/controllers/NavigationController.h"

namespace {

// Used both for "rn" and for the full-page test: a page of 20 replies keeps paging, and a page of
// 19 ends it.
constexpr std::size_t kReplyPageSize = 20;

} // namespace

void DDMyReplyController::viewDidLoad()
{
    DDTableViewController::viewDidLoad();
    setTitle("我的回答");
    auto& table = *tableView();
    table.registerClass([] { return std::make_shared<DDQBcell>(kit::TableViewCellStyle::Default, "Cell"); }, "Cell");
    // The first page is asked for before the refresh controls are hooked, with the loading state
    // showing.
    loadListWithMore(false, false);
    UIScrollView::dd_addPullToRefreshWithHandler(table,
        kit::bindWeak(this, [](DDMyReplyController& self, kit::ScrollView&) { self.loadListWithMore(false, true); }));
    UIScrollView::dd_addLoadMoreWithHandler(table,
        kit::bindWeak(this, [](DDMyReplyController& self, kit::ScrollView&) { self.loadListWithMore(true, false); }));
}

void DDMyReplyController::setReplyList(std::vector<std::shared_ptr<TLReplyModel>> replyList)
{
    replyList_ = std::move(replyList);
    tableView()->reloadData();
}

void DDMyReplyController::loadListWithMore(bool more, bool fromPull)
{
    // When more is true the offset is the rows held, for example "40" after two full pages.
    // Otherwise it is "0".
    kit::Value parameters{
        {"pn", more ? std::to_string(replyList_.size()) : "0"}, {"rn", std::to_string(kReplyPageSize)}};
    // A null uid sends no "uid" key; that is the signed-in user's own list.
    if (!uid_.is_null())
        parameters["uid"] = uid_;
    // Unless pulled, a page shows the loading state, the next one too.
    const auto shows = fromPull ? DDPagedLoader::Shows::Pull : DDPagedLoader::Shows::LoadingState;
    if (more)
        return pages_.loadNextPage(inteface(), parameters, shows);
    pages_.loadFirstPage(inteface(), parameters, shows);
}

std::optional<bool> DDMyReplyController::takeLoadedPage(const kit::Value& payload, bool nextPage)
{
    const auto found = payload.is_object() ? payload.find("list") : payload.end();
    auto replies = found != payload.end() ? TLModel::modelsOfClass<TLReplyModel>(*found) : std::nullopt;
    // On an unreadable answer no rows change and nothing is shown here; returning none leaves the
    // outcome to the loader.
    if (!replies)
        return std::nullopt;
    // Measured on the mapped records before they are moved into the list.
    const bool full = replies->size() >= kReplyPageSize;
    if (nextPage) {
        // The rows are copied and extended so the setter reloads the table once.
        auto list = replyList_;
        list.insert(list.end(), replies->begin(), replies->end());
        setReplyList(std::move(list));
    } else {
        setReplyList(std::move(*replies));
    }
    return full;
}

// Rows ----------------------------------------------------------------------------------------

int DDMyReplyController::numberOfRowsInSection(kit::TableView&, int)
{
    return static_cast<int>(replyList_.size());
}

std::shared_ptr<kit::TableViewCell> DDMyReplyController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath)
{
    auto cell = std::static_pointer_cast<DDQBcell>(table.dequeueReusableCellWithIdentifier("Cell", indexPath));
    cell->setModel(replyList_.at(indexPath.row));
    // Nobody agrees or disagrees from a list.
    cell->digBtn()->setUserInteractionEnabled(false);
    cell->undigBtn()->setUserInteractionEnabled(false);
    return cell;
}

double DDMyReplyController::heightForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    auto& reply = replyList_.at(indexPath.row);
    // A height of zero or less means not measured yet. Once measured, the value stays on the
    // reply, so later changes to its content keep the old height.
    if (reply->cellHeight <= 0)
        reply->cellHeight = UITableView::zd_cellHeightWithReuseIdentifier(
            table, "Cell", [&](kit::TableViewCell& cell) { static_cast<DDQBcell&>(cell).setModel(reply); });
    return reply->cellHeight;
}

void DDMyReplyController::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    table.deselectRowAtIndexPath(indexPath, true);
    // Without a navigation controller the tap only deselects the row.
    if (auto stack = navigationController())
        stack->pushViewController(conversationOf(*replyList_.at(indexPath.row)), true);
}

// The own list passes the question id and the replier's uid as decimal text, "0" when there is no
// replier. A named user's list passes the question's asker, null when the reply carries no
// question.
std::shared_ptr<DDChatController> DDMyReplyController::conversationOf(const TLReplyModel& reply) const
{
    // The own answers are the viewer's: always the answerer's screen.
    if (uid_.is_null())
        return DDChatResponderController::initWithQid(
            reply.qid, std::to_string(reply.replier ? reply.replier->uid() : 0));
    // Anyone else's list may be opened by anybody: only the answerer and the asker may write.
    return DDChatControllerForViewer(reply, reply.question ? reply.question->asker.get() : nullptr);
}

// Subclasses ----------------------------------------------------------------------------------

std::shared_ptr<DDUserReplyListController> DDUserReplyListController::initWithUid(kit::Value uid)
{
    // Sets only the uid. The title comes from viewDidLoad.
    auto screen = std::make_shared<DDUserReplyListController>();
    screen->setUid(std::move(uid));
    return screen;
}

void DDUserReplyListController::viewDidLoad()
{
    // The base setup sets "我的回答" as the title, and this call replaces it afterwards, so the order
    // of the two lines matters.
    DDMyReplyController::viewDidLoad();
    setTitle("他的回答");
}

std::shared_ptr<DDUserHotQuestionController> DDUserHotQuestionController::initWithUid(kit::Value uid)
{
    auto screen = std::make_shared<DDUserHotQuestionController>();
    screen->setUid(std::move(uid));
    return screen;
}

void DDUserHotQuestionController::viewDidLoad()
{
    // As in DDUserReplyListController, the base title is overwritten after the base setup. Only
    // the request path differs.
    DDMyReplyController::viewDidLoad();
    setTitle("热门回答");
}
