#pragma once
// Answers twenty at a time, each in the answer row of question detail with agree and disagree
// switched off. By default the signed-in user's own answers ("我的回答"); the subclasses list a
// named user's answers or hot answers by another path. A tapped answer opens its conversation: the
// own list as the answerer, a named user's list in the role the viewer really has in it.
#include "app/Library/Base/DDPagedLoader.h"
#include "app/Library/Base/DDTableViewController.h"
#include "kit/foundation/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class DDChatController;
class TLReplyModel;

class DDMyReplyController : public DDTableViewController, public DDPagedList {
public:
    void viewDidLoad() override;

    // The user whose answers are listed, a number or a decimal text; null for the signed-in user,
    // and then requests carry no "uid".
    const kit::Value& uid() const { return uid_; }
    void setUid(kit::Value uid) { uid_ = std::move(uid); }

    const std::vector<std::shared_ptr<TLReplyModel>>& replyList() const { return replyList_; }
    // Stores the rows and reloads.
    void setReplyList(std::vector<std::shared_ptr<TLReplyModel>> replyList);

    // The first page (more false) or the page after the rows loaded; a pull shows no loading state.
    void loadListWithMore(bool more, bool fromPull);
    std::optional<bool> takeLoadedPage(const kit::Value& payload, bool nextPage) override;

    // The request path.
    virtual std::string inteface() const { return "/question/userreply"; }

    int numberOfRowsInSection(kit::TableView&, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

private:
    std::shared_ptr<DDChatController> conversationOf(const TLReplyModel& reply) const;

    kit::Value uid_;
    std::vector<std::shared_ptr<TLReplyModel>> replyList_;
    DDPagedLoader pages_{*this, *this};
};

// Another user's answers, from their card.
class DDUserReplyListController : public DDMyReplyController {
public:
    static std::shared_ptr<DDUserReplyListController> initWithUid(kit::Value uid);
    void viewDidLoad() override;
    std::string inteface() const override { return "/question/expertreply"; }
};

// A user's answers with the most agreements first, from their card.
class DDUserHotQuestionController : public DDMyReplyController {
public:
    static std::shared_ptr<DDUserHotQuestionController> initWithUid(kit::Value uid);
    void viewDidLoad() override;
    std::string inteface() const override { return "/question/userhotreply"; }
};
