#pragma once
// The message tab: one screen for the process, following the current user (a user loads the first
// page of messages, sign-out empties the list) and taking every push message that arrives while the
// app runs.
#include "kit/foundation/Observable.h"
#include "kit/foundation/Value.h"
#include "app/Library/Base/DDBaseViewController.h"

#include <memory>
#include <optional>

class TLMessageController : public DDBaseViewController {
public:
    static std::shared_ptr<TLMessageController> sharedMessageController();

    void viewDidLoad() override;

    // The first page of the signed-in user's messages, replacing the list.
    void loadMsgList();
    // The loaded page; none before the first answer and after sign-out.
    const std::optional<kit::Value>& messageModel() const { return messageModel_; }
    void setMessageModel(std::optional<kit::Value> model);

    // "mt" (missing: 0): 0 or 1 reloads the list; unless this screen is in front, the message tab's
    // dot shows for 0 and hides for anything else.
    void didReceiveRemotNotificationWithInfo(const kit::Value& info);

private:
    struct Token {};

public:
    explicit TLMessageController(Token);

private:
    kit::ObservationToken userToken_;
    std::optional<kit::Value> messageModel_;
};
