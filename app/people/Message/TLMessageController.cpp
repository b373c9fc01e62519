/*
 * Runs the message tab through one process-wide controller, created on first use, which loads its
 * list when a user signs in and drops it on sign-out. Pages come through pages_ and land in
 * takeLoadedPage, which replaces or extends messageModel_. setMessageModel then reloads the table,
 * shows or hides the blank picture, and turns paging off on an empty list. Selecting a row opens a
 * question or a conversation by message type. A swipe deletes one entry, the clear button removes
 * all of them after confirmation, and push messages trigger a reload and set the tab's red dot.
 */
#include "app/people/Message/TLMessageController.h"

#include "app/Library/Base/DDSwipeDelete.h"
#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/Category/UILabel+DD.h"
#include "app/Library/Category/UIScrollView+DDRefresh.h"
#include "app/Library/Category/UITableView+ZDAutoLayoutCell.h"
#include "app/Library/DDRedDotManager.h"
#include "app/Library/DDTopMostScreen.h"
#include "app/Library/DDUserManager.h"
#include "app/Library/Model/TLNumbers.h"
#include "app/Library/NetManager/NSError+dd.h"
#include "app/Library/Widget/DDActionSheet.h"
#include "app/Library/Widget/DDImageView.h"
#include "app/people/Message/TLMessageCell.h"
#include "app/people/Message/TLMessageModel.h"
#include "app/questions/Chat/DDChatController.h"
#include "app/questions/Detail/DDQbController.h"
#include "app/resources/DDImages.h"
#include "kit/foundation/BindWeak.h"
#include "kit/foundation/SharedState.h"
#include "kit/foundation/Value.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/controllers/NavigationController.h"
#include "kit/ui/controls/Label.h"
#include "kit/ui/controls/StatusOverlay.h"

#include <string>

namespace {

constexpr const char* kClearTitle = "清除消息";
constexpr const char* kListPath = "/usermsg/list2";

// pn is the offset into the list and rn is the page size; the first page starts at 0.
kit::Value firstPage()
{
    return {{"pn", "0"}, {"rn", "20"}};
}

enum class MessageTarget { Nothing, Question, Conversation };

// Types 100 and 111 to 118 open a question, and 101 and 119 open a conversation. Any other type,
// such as 110, opens nothing.
MessageTarget targetOfType(std::int64_t type)
{
    if (type == 100 || (type >= 111 && type <= 118))
        return MessageTarget::Question;
    if (type == 101 || type == 119)
        return MessageTarget::Conversation;
    return MessageTarget::Nothing;
}

} // namespace

std::shared_ptr<TLMessageController> TLMessageController::sharedMessageController()
{
    // Lives for the process: the tab bar holds it and push messages reach it until exit.
    static auto* controller = [] {
        // The heap slot is never deleted, so it is not destroyed at exit. onSharedStateReset
        // empties it, and the next call then builds a fresh controller that follows the user
        // again.
        auto* slot = new std::shared_ptr<TLMessageController>;
        kit::onSharedStateReset([slot] { slot->reset(); });
        return slot;
    }();
    // followUser runs once for each controller the slot creates.
    if (!*controller) {
        *controller = std::make_shared<TLMessageController>(Token{});
        (*controller)->followUser();
    }
    return *controller;
}

TLMessageController::TLMessageController(Token)
{
    setHidesBottomBarWhenPushed(false);
}

void TLMessageController::followUser()
{
    userToken_ = DDUserManager::sharedInstance().observeUser(
        kit::bindWeak(this, [](TLMessageController& self, const std::shared_ptr<DDUser>& user) {
            // A signed-in user loads the first page without a spinner. A null user drops the
            // model, which empties the table and shows the blank picture.
            if (user)
                self.loadMsgList();
            else
                self.setMessageModel(nullptr);
        }));
}

void TLMessageController::viewDidLoad()
{
    DDTableViewController::viewDidLoad();
    setTitle("消息");
    auto& table = *tableView();
    table.registerClass(
        [] { return std::make_shared<TLMessageCell>(kit::TableViewCellStyle::Default, "Cell"); }, "Cell");
    UIScrollView::dd_addPullToRefreshWithHandler(
        table, kit::bindWeak(this, [](TLMessageController& self, kit::ScrollView&) {
            self.pages_.loadFirstPage(kListPath, firstPage(), DDPagedLoader::Shows::Pull);
        }));
    UIScrollView::dd_addLoadMoreWithHandler(
        table, kit::bindWeak(this, [](TLMessageController& self, kit::ScrollView&) { self.loadMoreMsgList(); }));
    // Load-more starts in whatever state pages_ reports at this point.
    UIScrollView::dd_setLoadMoreEnabled(table, pages_.pagingOn());
    addRightItemWithTitle("清空", kit::weakCallback(this, &TLMessageController::clearMsg));
    addBlankImageView();
}

void TLMessageController::addBlankImageView()
{
    auto& root = view();
    auto picture = std::make_shared<DDImageView>(DDImages::imageNamed("msg_blank"));
    picture->setClipsToBounds(false); // the text hangs below the picture
    root->addSubview(picture);
    kit::makeConstraints(*picture, [&](kit::ConstraintMaker& make) {
        make.centerX().equalTo(root);
        make.centerY().equalTo(root).offset(-70);
    });
    auto text = UILabel::dd_labelWithFontSize(15, UIColor::dd_textColorB(), 1);
    text->setText("还没有任何消息");
    picture->addSubview(text);
    kit::makeConstraints(*text, [&](kit::ConstraintMaker& make) {
        make.centerX().equalTo(picture);
        make.bottom().equalTo(picture).offset(35);
    });
    // Before any data arrives the model is null, so the blank picture starts out shown.
    picture->setHidden(messageModel_ && !messageModel_->list.empty());
    blankImageView_ = picture;
}

void TLMessageController::setMessageModel(std::shared_ptr<TLMessageModel> model)
{
    messageModel_ = std::move(model);
    if (auto table = tableView())
        table->reloadData();
    // A null model counts as empty, the same as an empty list.
    const bool empty = !messageModel_ || messageModel_->list.empty();
    if (auto blank = blankImageView())
        blank->setHidden(!empty);
    // Nothing shown, nothing to page on from (a clear, a sign-out): the footer's spinner would
    // turn over the empty list for ever. A page that brings more turns it on again after this.
    if (empty)
        pages_.setPagingOn(false);
}

// Loading ---------------------------------------------------------------------------------------

void TLMessageController::loadMsgList()
{
    pages_.loadFirstPage(kListPath, firstPage(), DDPagedLoader::Shows::Nothing);
}

void TLMessageController::loadMoreMsgList()
{
    // Without a first page there is nothing to continue from, so the call does nothing.
    if (!messageModel_)
        return;
    // The offset is the number of messages already held: after 20 messages the next request asks
    // from pn 20.
    pages_.loadNextPage(kListPath, kit::Value{{"pn", messageModel_->list.size()}, {"rn", "20"}});
}

std::optional<bool> TLMessageController::takeLoadedPage(const kit::Value& payload, bool nextPage)
{
    auto page = TLModel::modelOfClass<TLMessageModel>(payload);
    // A payload that cannot be mapped gives no answer at all, and the model stays as it was.
    if (!page)
        return std::nullopt;
    // A first page, or a next page with no model yet, replaces the list. A page of 15 messages
    // reports that more may follow, while a page of 8 does not.
    if (!nextPage || !messageModel_) {
        // More than 10, not 20: the service's pages may come short.
        const bool more = page->list.size() > 10;
        setMessageModel(std::move(page));
        return more;
    }
    // A next page is appended. Any non-empty page keeps paging on, and an empty one ends it.
    messageModel_->list.insert(messageModel_->list.end(), page->list.begin(), page->list.end());
    setMessageModel(messageModel_);
    return !page->list.empty();
}

// Rows ------------------------------------------------------------------------------------------

int TLMessageController::numberOfRowsInSection(kit::TableView&, int)
{
    // Rows exist only while a model does. The row methods below rely on this when they use
    // messageModel_ without checking it.
    return messageModel_ ? static_cast<int>(messageModel_->list.size()) : 0;
}

std::shared_ptr<kit::TableViewCell> TLMessageController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath)
{
    auto cell = std::static_pointer_cast<TLMessageCell>(table.dequeueReusableCellWithIdentifier("Cell", indexPath));
    cell->setModel(messageModel_->list.at(indexPath.row));
    return cell;
}

double TLMessageController::measureRow(kit::TableView& table, int row)
{
    auto& message = messageModel_->list.at(row);
    // The height comes from filling a template cell with this message, and it is cached on the
    // message.
    message->cellHeight = UITableView::zd_cellHeightWithReuseIdentifier(
        table, "Cell", [&](kit::TableViewCell& cell) { static_cast<TLMessageCell&>(cell).setModel(message); });
    return message->cellHeight;
}

double TLMessageController::estimatedHeightForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    // The estimate measures the row afresh every time and stores the result.
    return measureRow(table, indexPath.row);
}

double TLMessageController::heightForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    const double stored = messageModel_->list.at(indexPath.row)->cellHeight;
    // A stored height above 0 is reused; 0 or below means the row has not been measured yet.
    return stored > 0 ? stored : measureRow(table, indexPath.row);
}

void TLMessageController::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    table.deselectRowAtIndexPath(indexPath, true);
    const auto& message = *messageModel_->list.at(indexPath.row);
    auto stack = navigationController();
    if (!stack)
        return;
    switch (targetOfType(message.type())) {
    case MessageTarget::Question:
        // A question is opened by extraId1, and a conversation by both ids passed as strings.
        stack->pushViewController(DDQbController::initWithQid(message.extraId1), true);
        break;
    case MessageTarget::Conversation:
        stack->pushViewController(
            DDChatController::initWithQid(std::to_string(message.extraId1), std::to_string(message.extraId2)), true);
        break;
    case MessageTarget::Nothing:
        break;
    }
}

// Deleting and clearing ---------------------------------------------------------------------------

void TLMessageController::commitEditingStyle(
    kit::TableView& table, kit::TableViewCellEditingStyle style, const kit::IndexPath& indexPath)
{
    // Only deletes are handled, and only while a model exists.
    if (style != kit::TableViewCellEditingStyle::Delete || !messageModel_)
        return;
    // The empty state waits for the next load, clear or sign-out.
    const auto id = messageModel_->list.at(indexPath.row)->id;
    // A delete runs to its end: its row is already gone.
    DDSwipeDelete::deleteEntry(table, indexPath, messageModel_, "/usermsg/submit/del", kit::Value{{"id", id}}).detach();
    // If the list is now empty, paging turns off, as it does in setMessageModel.
    if (messageModel_->list.empty())
        pages_.setPagingOn(false);
}

void TLMessageController::clearMsg()
{
    // With nothing to clear, no sheet is shown.
    if (!messageModel_ || messageModel_->list.empty())
        return;
    auto confirm = kit::bindWeak(this, [](TLMessageController& self, int, const std::string& title) {
        // The choice is recognised by its title, so "取消" does nothing.
        if (title == kClearTitle)
            self.sendClear();
    });
    DDActionSheet::initWithTitle("确定要清除所有消息?", confirm, "取消", kClearTitle, {})->show();
}

void TLMessageController::sendClear()
{
    // One clear at a time: a second "清除消息" while one is out sends nothing.
    if (clear_.isSending())
        return;
    // The overlay is dismissed in the success callback.
    kit::StatusOverlay::shared().show();
    clear_.send(
        "/usermsg/submit/clear", kit::Value::object(),
        [cleared = kit::bindWeak(this,
             [](TLMessageController& self) {
                 if (!self.messageModel_)
                     return;
                 // The list is emptied locally only after the service answers. setMessageModel
                 // then shows the blank picture and turns paging off.
                 self.messageModel_->list.clear();
                 self.setMessageModel(self.messageModel_);
             })](const kit::Value&) {
            kit::StatusOverlay::shared().dismiss();
            // cleared is bound weakly, so the overlay is still dismissed if the controller is
            // gone.
            cleared();
        },
        NSError::dd_showHudTip);
}

// Push messages -----------------------------------------------------------------------------------

void TLMessageController::didReceiveRemotNotificationWithInfo(const kit::Value& info)
{
    std::int64_t mt = 0;
    // A missing or non-integer "mt" counts as 0.
    if (auto found = info.find("mt"); found != info.end())
        mt = TLNumbers::jsonInteger(*found).value_or(0);
    // Signed out too: the service's refusal shows.
    if (mt == 0 || mt == 1)
        loadMsgList();
    // While this screen is on top, the red dot is left unchanged.
    if (DDTopMostScreen().get() == this)
        return;
    // The dot shows only for mt 0; any other value hides it, so mt 1 reloads the list but hides
    // the dot.
    DDRedDotManager::sharedManager().msgTabRedDot()->setHidden(mt != 0);
}
