/*
 * Runs the question detail screen: a table of answers under a question header, paged ten at a
 * time, above a bar for sharing, favouriting and answering. takeLoadedPage and loadedPageFailed
 * take in each page's result; a first page replaces model_, later pages append replies, and both
 * go through setModel, which refreshes the header, rows, load-more and favourite button. Rows send
 * agree and disagree taps back here, and vote gates them on sign-in and a confirm alert, sends
 * through a request kept per reply in votes_, and on success bumps the reply's flag and count and
 * refreshes its row. Answering goes through sign-in to either a first-reply form or a chat screen.
 */
#include "app/questions/Detail/DDQbController.h"

#include "app/Library/Category/UIButton+DD.h"
#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/Category/UIFont+customFontOfSize.h"
#include "app/Library/Category/UIImage+Additions.h"
#include "app/Library/Category/UIScrollView+DDRefresh.h"
#include "app/Library/Category/UITableView+ZDAutoLayoutCell.h"
#include "app/Library/Category/UIView+Additions.h"
#include "app/Library/DDNavigationController.h"
#include "app/Library/DDFeatureScreens.h"
#include "app/Library/DDUserManager.h"
#include "app/Library/Model/DDUser.h"
#include "app/Library/Model/TLNumbers.h"
#include "app/Library/NetManager/DDNetManager.h"
#include "app/Library/NetManager/DDSettings.h"
#include "app/Library/NetManager/NSError+dd.h"
#include "app/Library/Widget/DDActionSheet.h"
#include "app/Library/Widget/DDAlertView.h"
#include "app/Library/Widget/DDButton.h"
#include "app/questions/Chat/DDChatController.h"
#include "app/questions/Chat/DDChatRole.h"
#include "app/questions/Detail/DDQBHeaderView.h"
#include "app/questions/Model/TLQBModel.h"
#include "app/resources/DDImages.h"
#include "kit/foundation/BindWeak.h"
#include "kit/foundation/Format.h"
#include "kit/foundation/Value.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/controllers/NavigationController.h"
#include "kit/ui/controls/ImageView.h"
#include "kit/ui/controls/Label.h"
#include "kit/ui/controls/StatusOverlay.h"

namespace {

kit::ImagePtr barImage(const char* name)
{
    auto image = DDImages::imageNamed(name);
    // A missing image gives null rather than being passed to dd_originalImage.
    return image ? UIImage::dd_originalImage(*image) : nullptr;
}

void styleBarButton(kit::Button& button, const std::string& title, kit::Color titleColor, const char* image)
{
    button.setTitle(title, kit::ControlState::Normal);
    button.setTitleColor(titleColor, kit::ControlState::Normal);
    button.titleLabel()->setFont(UIFont::customFontOfSize(13));
    button.setImage(barImage(image), kit::ControlState::Normal);
}

} // namespace

// Ties a vote kind to its confirm question, its endpoint and, through member pointers, the reply's
// flag and count fields, so one code path serves both agree and disagree.
struct DDQbController::Vote {
    const char* question;
    const char* path;
    std::int64_t TLReplyModel::*flag;
    std::string TLReplyModel::*count;
};

// Static, so the pair lasts for the whole program and vote closures may capture it by reference.
const DDQbController::Vote DDQbController::agree{
    "确认同意吗?", "/question/submit/zan", &TLReplyModel::haszan, &TLReplyModel::zancount};
const DDQbController::Vote DDQbController::disagree{
    "确认不同意吗?", "/question/submit/disagree", &TLReplyModel::hasdisapproval, &TLReplyModel::disapproval};

std::shared_ptr<DDQbController> DDQbController::initWithQid(kit::Value qid)
{
    auto screen = std::make_shared<DDQbController>();
    *screen->qid_ = std::move(qid);
    return screen;
}

std::shared_ptr<DDQbController> DDQbController::initWithQuestionModel(const TLQuestionModel& question)
{
    // Only the id is taken from the question; everything shown comes from the detail load.
    return initWithQid(question.id);
}

DDQbController::DDQbController() : qid_(std::make_unique<kit::Value>())
{
}

DDQbController::~DDQbController() = default;

void DDQbController::viewDidLoad()
{
    DDTableViewController::viewDidLoad();
    setTitle("问答详情");
    // The bar is built before the first load so the result handlers find it to switch on or off;
    // building it also re-pins the table's bottom to the bar.
    setUpBottomBar();
    loadQuestionDetailFromPull(false);

    auto& table = *tableView();
    // The "Cell" identifier must match both the dequeue in cellForRowAtIndexPath and the
    // measurement in heightForRowAtIndexPath.
    table.registerClass([] { return std::make_shared<DDQBcell>(kit::TableViewCellStyle::Default, "Cell"); }, "Cell");
    UIScrollView::dd_addPullToRefreshWithHandler(table,
        kit::bindWeak(this, [](DDQbController& self, kit::ScrollView&) { self.loadQuestionDetailFromPull(true); }));
    UIScrollView::dd_addLoadMoreWithHandler(table, kit::bindWeak(this, [](DDQbController& self, kit::ScrollView&) {
        // pagingOn also proves replies is non-empty, so back() has an element to read.
        if (self.pagingOn())
            self.loadQuestionDetailWithLastReply(self.model_->replies.back());
    }));
    addRightImageItemWithImage(DDImages::imageNamed("qb_more"), kit::weakCallback(this, &DDQbController::moreAction));
}

const std::shared_ptr<DDQBHeaderView>& DDQbController::headerView()
{
    // Built lazily at the view's current bounds the first time setModel asks, then reused for
    // every model.
    if (!headerView_)
        headerView_ = DDQBHeaderView::initWithFrame(view()->bounds());
    return headerView_;
}

// Loading -------------------------------------------------------------------------------------

void DDQbController::loadQuestionDetailFromPull(bool fromPull)
{
    // rn is the page size: ten replies per page.
    pages_.loadFirstPage("/question/detail2", kit::Value{{"qid", qid()}, {"rn", "10"}},
        fromPull ? DDPagedLoader::Shows::Pull : DDPagedLoader::Shows::LoadingState);
}

void DDQbController::loadQuestionDetailWithLastReply(const std::shared_ptr<TLReplyModel>& lastReply)
{
    // Paging is by cursor: the next page starts after the reply time of the last reply already
    // held.
    pages_.loadNextPage(
        "/question/replies", kit::Value{{"qid", qid()}, {"rn", "10"}, {"prereplytime", lastReply->replytime()}});
}

std::optional<bool> DDQbController::takeLoadedPage(const kit::Value& payload, bool nextPage)
{
    // A payload that does not parse as a TLQBModel yields nullopt and leaves model_ as it was.
    auto page = TLModel::modelOfClass<TLQBModel>(payload);
    if (!page)
        return std::nullopt;
    if (!nextPage) {
        // A first page, from the initial load or a pull, replaces everything and unlocks the bar
        // that a failed first load locked.
        setModel(std::move(page));
        if (auto bar = bottomBar())
            bar->setUserInteractionEnabled(true);
    } else if (model_) {
        auto& replies = model_->replies;
        replies.insert(replies.end(), page->replies.begin(), page->replies.end());
        // Reapplying the same model reloads the rows and re-evaluates load-more for the longer
        // list.
        setModel(model_);
    }
    return pagingOn();
}

bool DDQbController::loadedPageFailed(bool nextPage)
{
    // The footer asked and waits: re-armed, a later scroll asks again.
    if (nextPage)
        return pagingOn();
    // Shown, but nothing to act on until a load succeeds.
    if (auto bar = bottomBar())
        bar->setUserInteractionEnabled(false);
    return false;
}

bool DDQbController::pagingOn() const
{
    if (!model_ || model_->replies.empty() || !model_->question)
        return false;
    // Example: with replycount "25", 20 held replies leaves paging on and 25 turns it off.
    return static_cast<std::int64_t>(model_->replies.size()) < TLNumbers::integerValue(model_->question->replycount);
}

void DDQbController::setModel(std::shared_ptr<TLQBModel> model)
{
    model_ = std::move(model);
    auto& table = *tableView();
    auto& header = headerView();
    // The header gets null when there is no model or no question.
    header->setQuestionModel(model_ ? model_->question : nullptr);
    // The header is set again and resized after its content changes, since its height depends on
    // the question.
    table.setTableHeaderView(header);
    UITableView::dd_sizeHeaderToFit(table);
    table.reloadData();
    // Load-more stays on only while pagingOn, so the footer stops once every reply is in.
    UIScrollView::dd_setLoadMoreEnabled(table, pagingOn());
    if (auto fav = favBtn())
        fav->setSelected(model_ && model_->question && model_->question->is_fav);
}

// Rows ----------------------------------------------------------------------------------------

int DDQbController::numberOfRowsInSection(kit::TableView&, int)
{
    return model_ ? static_cast<int>(model_->replies.size()) : 0;
}

std::shared_ptr<kit::TableViewCell> DDQbController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath)
{
    auto cell = std::static_pointer_cast<DDQBcell>(table.dequeueReusableCellWithIdentifier("Cell", indexPath));
    // sharedFrom needs the screen held by a shared_ptr, as initWithQid makes it; the row keeps the
    // delegate only weakly.
    cell->setDelegate(kit::sharedFrom(this));
    // at throws on an out-of-range row rather than reading past the replies.
    cell->setModel(model_->replies.at(indexPath.row));
    return cell;
}

double DDQbController::heightForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    auto& reply = model_->replies.at(indexPath.row);
    // Measured once per reply by filling a template row with it, then cached on the reply; 0 or
    // less means not yet measured.
    if (reply->cellHeight <= 0)
        reply->cellHeight = UITableView::zd_cellHeightWithReuseIdentifier(
            table, "Cell", [&](kit::TableViewCell& cell) { static_cast<DDQBcell&>(cell).setModel(reply); });
    return reply->cellHeight;
}

void DDQbController::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    table.deselectRowAtIndexPath(indexPath, true);
    auto stack = navigationController();
    if (!model_ || !model_->question || !stack)
        return;
    const auto& reply = model_->replies.at(indexPath.row);
    const TLQuestionModel& question = *model_->question;
    // Opens the chat for that reply as a viewer, with the question's asker and the question
    // itself.
    stack->pushViewController(DDChatControllerForViewer(*reply, question.asker.get(), &question), true);
}

// Agree and disagree ----------------------------------------------------------------------------

void DDQbController::qbCellDigWithReplyModel(DDQBcell& cell, const std::shared_ptr<TLReplyModel>& reply, DDButton&)
{
    vote(agree, cell, reply);
}

void DDQbController::qbCellUndigWithReplyModel(DDQBcell& cell, const std::shared_ptr<TLReplyModel>& reply, DDButton&)
{
    vote(disagree, cell, reply);
}

void DDQbController::vote(const Vote& kind, DDQBcell& cell, const std::shared_ptr<TLReplyModel>& reply)
{
    // Skips when this kind of vote is already set on the reply, or a vote for the same reply id is
    // still being sent; votes_[id] creates that reply's request on first use.
    if (!reply || (*reply).*kind.flag != 0 || votes_[reply->id].isSending())
        return;
    // Sign-in comes first; voteSender's closure then runs with the signed-in user.
    DDUserManager::sharedInstance().operationAfterLoginWithUserBlock(voteSender(kind, kit::weakFrom(&cell), reply));
}

std::function<void(const std::shared_ptr<DDUser>&)> DDQbController::voteSender(
    const Vote& kind, std::weak_ptr<DDQBcell> cell, const std::shared_ptr<TLReplyModel>& reply)
{
    // The user asked for it: held at the gate, it is asked about and goes after the sign-in even
    // when the screen has been left by then.
    return [&kind, cell, reply, request = votes_[reply->id]](const std::shared_ptr<DDUser>& user) {
        // Nobody votes on their own answer.
        if (user && reply->replier && user->uid() == reply->replier->uid())
            return;
        auto alert = DDAlertView::initWithTitle(kind.question, "",
            [&kind, cell, reply, request](int, const std::string& title) mutable {
                // Only the "确认" button sends; "取消" just closes the alert.
                if (title == "确认")
                    sendVote(kind, request, cell, reply);
            },
            "取消", {"确认"});
        alert->show();
    };
}

void DDQbController::sendVote(
    const Vote& kind, DDWriteRequest& request, std::weak_ptr<DDQBcell> cell, const std::shared_ptr<TLReplyModel>& reply)
{
    request.send(
        kind.path, kit::Value{{"replyid", reply->id}},
        [&kind, cell, reply](const kit::Value&) {
            (*reply).*kind.flag = 1;
            (*reply).*kind.count = std::to_string(TLNumbers::integerValue((*reply).*kind.count) + 1);
            // Unless the row has gone with the screen, or shows another answer by now.
            if (auto row = cell.lock(); row && row->model() == reply)
                row->setModel(reply);
        },
        NSError::dd_showHudTip);
}

// The bottom bar -------------------------------------------------------------------------------

void DDQbController::setUpBottomBar()
{
    auto& root = view();
    auto bar = std::make_shared<kit::View>();
    bar->setBackgroundColor(kit::Color::white(1));
    root->addSubview(bar);
    kit::makeConstraints(*bar, [&](kit::ConstraintMaker& make) {
        make.leading().trailing().bottom().equalTo(root);
        make.height().equalTo(49);
    });
    UIView::dd_addBorderWithType(*bar, UIView::DDBorderTop);
    // remakeConstraints replaces the table's earlier constraints so it ends at the bar's top
    // instead of running under it.
    kit::remakeConstraints(*tableView(), [&](kit::ConstraintMaker& make) {
        make.leading().trailing().top().equalTo(root);
        make.bottom().equalTo(bar->topAnchor());
    });

    auto share = DDButton::buttonWithType(kit::ButtonType::System);
    styleBarButton(*share, " 分享", UIColor::dd_textColorB(), "qb_share");
    UIButton::dd_addTarget(*share, kit::weakCallback(this, &DDQbController::shareAction));
    auto fav = DDButton::buttonWithType(kit::ButtonType::Custom);
    styleBarButton(*fav, " 收藏", UIColor::dd_textColorB(), "qb_fav");
    fav->setImage(barImage("qb_faved"), kit::ControlState::Selected);
    UIButton::dd_addTarget(*fav, kit::weakCallback(this, &DDQbController::favAction));
    auto answer = DDButton::buttonWithType(kit::ButtonType::Custom);
    styleBarButton(*answer, " 我来回答", kit::Color::white(1), "qb_answer");
    UIButton::dd_setBackgroundImage(*answer, UIImage::dd_imageWithColor(UIColor::dd_lightGreenColor()));
    UIButton::dd_addTarget(*answer, kit::weakCallback(this, &DDQbController::answerNow));

    for (const auto& button : {share, fav, answer})
        bar->addSubview(button);
    kit::makeConstraints(*share, [&](kit::ConstraintMaker& make) {
        make.leading().top().bottom().equalTo(bar);
        // Share and fav each take a third less 10 points and answer takes the rest: on a 375-point
        // bar that is 113.75, 113.75 and 147.5.
        make.width().equalTo(bar->widthAnchor()).multipliedBy(0.33).offset(-10);
    });
    kit::makeConstraints(*fav, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(share->trailingAnchor());
        make.top().bottom().equalTo(bar);
        make.width().equalTo(share);
    });
    kit::makeConstraints(*answer, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(fav->trailingAnchor());
        make.top().bottom().trailing().equalTo(bar);
    });
    auto line = std::make_shared<kit::ImageView>(UIImage::dd_sepLineImage());
    bar->addSubview(line);
    kit::makeConstraints(*line, [&](kit::ConstraintMaker& make) {
        make.height().equalTo(bar->heightAnchor()).multipliedBy(0.5);
        make.centerY().equalTo(bar);
        // The single divider sits between share and fav.
        make.trailing().equalTo(share->trailingAnchor());
    });
    // Only fav and the bar are kept, as the only bar views touched after setup.
    favBtn_ = fav;
    bottomBar_ = bar;
}

void DDQbController::shareAction()
{
    if (!model_ || !model_->question)
        return;
    const TLQuestionModel& question = *model_->question;
    kit::ShareImage image;
    // Shares the question's first thumbnail, or the app icon when it has none.
    if (question.picThumbs.empty())
        image = DDImages::imageNamed("appIcon");
    else
        image = question.picThumbs.front();
    DDFeatureScreens::showShareSheet(*view(), question.extra, question.content,
        kit::format("%@/q?id=%@", {DDSettings::webBaseURL(), question.id}), std::move(image));
}

void DDQbController::favAction()
{
    auto fav = favBtn();
    if (!model_ || !model_->question || !fav)
        return;
    // The button's selected state decides the direction: selected means favourited, so this tap
    // removes it.
    const bool removing = fav->isSelected();
    auto ended = kit::weakCallback(this, &DDQbController::favEnded);
    const bool sent = favourite_.send(
        removing ? "/question/submit/delfavo" : "/question/submit/addfavo",
        kit::Value{{"articleid", model_->question->id}},
        [removing, ended](const kit::Value&) {
            kit::StatusOverlay::shared().showSuccess(removing ? "取消收藏成功!" : "收藏成功!");
            // ended carries the new state: true after adding, false after removing. On failure
            // nullopt leaves the selection unchanged.
            ended(!removing);
        },
        [ended](const kit::Error& error) {
            NSError::dd_showHudTip(error);
            ended(std::nullopt);
        });
    // Disabled while its request runs.
    if (sent)
        fav->setEnabled(false);
}

void DDQbController::favEnded(std::optional<bool> selected)
{
    if (auto fav = favBtn()) {
        // Re-enabled whichever way the request ended.
        fav->setEnabled(true);
        if (selected)
            fav->setSelected(*selected);
    }
}

void DDQbController::moreAction()
{
    auto sheet = DDActionSheet::initWithTitle("",
        kit::bindWeak(this,
            [](DDQbController& self, int, const std::string& title) {
                // Only the "举报" entry acts; cancelling does nothing.
                if (title != "举报")
                    return;
                // Before the first load the screen's own id stands for the question's.
                auto report = DDFeatureScreens::reportController(
                    self.model_ && self.model_->question ? kit::Value(self.model_->question->id) : self.qid());
                auto stack = self.navigationController();
                // reportController may return null, and then nothing is pushed.
                if (report && stack)
                    stack->pushViewController(report, true);
            }),
        "取消", "举报", {});
    sheet->show();
}

// Answering ------------------------------------------------------------------------------------

void DDQbController::answerNow()
{
    // answerAs runs after sign-in with the signed-in user, through a weak callback to this screen.
    DDUserManager::sharedInstance().operationAfterLoginWithUserBlock(
        kit::weakCallback(this, &DDQbController::answerAs));
}

void DDQbController::answerAs(const std::shared_ptr<DDUser>& user)
{
    if (!model_ || !model_->question || !user)
        return;
    const TLQuestionModel& question = *model_->question;
    // Nobody answers their own question.
    if (question.asker && question.asker->uid() == user->uid())
        return;
    // An isfb question opens a first-reply form modally, with this screen as the delegate that
    // receives the text; any other question pushes a responder chat keyed by the question id and
    // the user's uid as text.
    if (question.isfb) {
        auto form = std::make_shared<DDFirstReplyController>();
        form->setDelegate(kit::sharedFrom(this));
        presentViewController(DDNavigationController::initWithRootViewController(form), true);
    } else if (auto stack = navigationController()) {
        stack->pushViewController(
            DDChatResponderController::initWithQid(question.id, std::to_string(user->uid())), true);
    }
}

void DDQbController::firstReplyController(DDFirstReplyController&, const std::string& text)
{
    auto user = DDUserManager::sharedInstance().user();
    // A second "提交" while the answer is out sends nothing.
    if (!model_ || !model_->question || !user || firstReply_.isSending())
        return;
    kit::StatusOverlay::shared().show();
    // On success the form is dismissed and the question reloaded as a pull, so the new answer
    // appears in the list.
    auto answered = kit::bindWeak(this, [](DDQbController& self) {
        self.dismissViewController(true);
        self.loadQuestionDetailFromPull(true);
    });
    // The answer goes out as a chat message: the question id, the user's id as ruid, and the text.
    // On failure a HUD tip shows and the form stays open.
    firstReply_.send(
        "/question/submit/sendchatmsg",
        kit::Value{{"qid", model_->question->id}, {"ruid", user->id}, {"content", text}},
        [answered](const kit::Value&) {
            kit::StatusOverlay::shared().showSuccess("回复成功");
            answered();
        },
        NSError::dd_showHudTip);
}
