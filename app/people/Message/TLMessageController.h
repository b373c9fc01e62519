#pragma once
// The message tab: one screen for the process, following the current user (a user loads the first
// page of messages, sign-out empties the list) and taking every push message that arrives while the
// app runs. Pages of 20, pulled to refresh, with swipe-to-delete, "清空" to clear them all, and a
// row tap that opens the question or the conversation a message is about.
#include "app/Library/Base/DDPagedLoader.h"
#include "app/Library/Base/DDTableViewController.h"
#include "app/Library/NetManager/DDWriteRequest.h"
#include "kit/foundation/Observable.h"
#include "kit/foundation/ValueFwd.h"

#include <memory>
#include <optional>

class DDImageView;
class TLMessageModel;

class TLMessageController : public DDTableViewController, public DDPagedList {
public:
    static std::shared_ptr<TLMessageController> sharedMessageController();

    void viewDidLoad() override;

    // The loaded messages; none before the first answer and after sign-out.
    const std::shared_ptr<TLMessageModel>& messageModel() const { return messageModel_; }
    // Shows the list, and the empty state when it has no message.
    void setMessageModel(std::shared_ptr<TLMessageModel> model);
    std::shared_ptr<DDImageView> blankImageView() const { return blankImageView_.lock(); }

    // The first page, replacing the list; the next page, appended to it.
    void loadMsgList();
    void loadMoreMsgList();
    std::optional<bool> takeLoadedPage(const kit::Value& payload, bool nextPage) override;
    // Asks "确定要清除所有消息?" first; nothing on an empty list.
    void clearMsg();

    // "mt" (missing: 0): 0 or 1 reloads the list when somebody is signed in; unless this screen is
    // in front, the message tab's dot shows for 0 and hides for anything else.
    void didReceiveRemotNotificationWithInfo(const kit::Value& info);

    int numberOfRowsInSection(kit::TableView&, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    double estimatedHeightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    bool canEditRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override { return true; }
    kit::TableViewCellEditingStyle editingStyleForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override
    {
        return kit::TableViewCellEditingStyle::Delete;
    }
    void commitEditingStyle(kit::TableView&, kit::TableViewCellEditingStyle, const kit::IndexPath&) override;

private:
    struct Token {};

public:
    explicit TLMessageController(Token);

private:
    // A user loads the first page, sign-out empties the list.
    void followUser();
    void addBlankImageView();
    void sendClear();
    double measureRow(kit::TableView& table, int row);

    kit::ObservationToken userToken_;
    std::shared_ptr<TLMessageModel> messageModel_;
    std::weak_ptr<DDImageView> blankImageView_;
    DDPagedLoader pages_{*this, *this};
    DDWriteRequest clear_;
};
