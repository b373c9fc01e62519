#pragma once
// Question detail: the question on top, its answers ten a page below it, and a bottom bar to share,
// keep as a favourite and answer it. From here the user agrees or disagrees with an answer, opens an
// answer's conversation, answers the question and reports it. Loads stop with the screen; a vote, a
// favourite or a first answer, one of each at a time, runs to its end and then touches the screen
// only if it is still there.
#include "app/Library/Base/DDPagedLoader.h"
#include "app/Library/Base/DDTableViewController.h"
#include "app/Library/NetManager/DDWriteRequest.h"
#include "app/questions/Detail/DDFirstReplyController.h"
#include "app/questions/Detail/DDQBcell.h"
#include "kit/foundation/ValueFwd.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class DDQBHeaderView;
class DDUser;
class TLQBModel;
class TLQuestionModel;

class DDQbController : public DDTableViewController,
                       public DDPagedList,
                       public DDQBCellDelegate,
                       public DDFirstReplyControllerDelegate {
public:
    // The id as the caller holds it (a decimal text or a number), sent unchanged.
    static std::shared_ptr<DDQbController> initWithQid(kit::Value qid);
    // The record's id only: everything is loaded again.
    static std::shared_ptr<DDQbController> initWithQuestionModel(const TLQuestionModel& question);
    DDQbController();
    ~DDQbController() override;

    void viewDidLoad() override;

    const kit::Value& qid() const { return *qid_; }
    // The last first page with every later page appended; none before the first load.
    const std::shared_ptr<TLQBModel>& model() const { return model_; }
    void setModel(std::shared_ptr<TLQBModel> model);

    // The first page; from a pull (or after a first answer) without the loading state.
    void loadQuestionDetailFromPull(bool fromPull);
    // The page of answers after the given one.
    void loadQuestionDetailWithLastReply(const std::shared_ptr<TLReplyModel>& lastReply);
    std::optional<bool> takeLoadedPage(const kit::Value& payload, bool nextPage) override;
    bool loadedPageFailed(bool nextPage) override;

    void setUpBottomBar();
    void shareAction();
    void favAction();
    void answerNow();
    void moreAction();

    const std::shared_ptr<DDQBHeaderView>& headerView();
    std::shared_ptr<DDButton> favBtn() const { return favBtn_.lock(); }
    std::shared_ptr<kit::View> bottomBar() const { return bottomBar_.lock(); }

    int numberOfRowsInSection(kit::TableView&, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

    void qbCellDigWithReplyModel(DDQBcell&, const std::shared_ptr<TLReplyModel>&, DDButton&) override;
    void qbCellUndigWithReplyModel(DDQBcell&, const std::shared_ptr<TLReplyModel>&, DDButton&) override;
    void firstReplyController(DDFirstReplyController&, const std::string& text) override;

private:
    struct Vote;
    static const Vote agree;
    static const Vote disagree;
    void vote(const Vote& kind, DDQBcell& cell, const std::shared_ptr<TLReplyModel>& reply);
    // The vote as the gate runs it with the user then signed in: asked about, then sent.
    std::function<void(const std::shared_ptr<DDUser>&)> voteSender(
        const Vote& kind, std::weak_ptr<DDQBcell> cell, const std::shared_ptr<TLReplyModel>& reply);
    static void sendVote(const Vote& kind, DDWriteRequest& request, std::weak_ptr<DDQBcell> cell,
        const std::shared_ptr<TLReplyModel>& reply);
    void answerAs(const std::shared_ptr<DDUser>& user);
    // More answers are to come, and there is a last answer to ask after.
    bool pagingOn() const;
    // The favourite's request has ended: the button takes touches again, and shows the new state
    // when there is one.
    void favEnded(std::optional<bool> selected);

    std::unique_ptr<kit::Value> qid_;
    std::shared_ptr<TLQBModel> model_;
    std::shared_ptr<DDQBHeaderView> headerView_;
    std::weak_ptr<DDButton> favBtn_;
    std::weak_ptr<kit::View> bottomBar_;
    DDPagedLoader pages_{*this, *this};
    // One vote out per answer, by its id: its answer decides whether another is still possible;
    // other answers' votes go meanwhile.
    std::map<std::string, DDWriteRequest> votes_;
    DDWriteRequest favourite_;
    DDWriteRequest firstReply_;
};
