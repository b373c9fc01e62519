#pragma once
// The platform's text message composer, shown modally over the screen that asks: the recipients and
// the draft under a bar with "取消", and "发送" beside the draft. The draft is the person's to edit:
// it grows with its text up to the room under the recipients (then scrolls), and it rises with
// "发送" above the keyboard. Only "发送" hands the message, as edited, to the device
// (MessageComposer), once; "取消" sends nothing. A delegate hears the result; without one the
// composer closes itself. Main thread only.
#include "kit/device/MessageComposer.h"
#include "kit/ui/controllers/ViewController.h"

#include <memory>
#include <string>
#include <vector>

namespace kit {

class Button;
class KeyboardFollower;
class Label;
class MessageComposeViewController;
class TextView;

// Closes the composer by default, as the platform does for a delegate without the operation.
class MessageComposeViewControllerDelegate {
public:
    virtual ~MessageComposeViewControllerDelegate() = default;
    virtual void messageComposeViewControllerDidFinishWithResult(
        MessageComposeViewController& controller, MessageComposeResult result);
};

class MessageComposeViewController : public ViewController {
public:
    // Texts the composer shows.
    static constexpr const char* titleText = "新信息";
    static constexpr const char* recipientsCaption = "收件人：";
    static constexpr const char* sendTitle = "发送";
    static constexpr const char* cancelTitle = "取消";

    MessageComposeViewController();
    ~MessageComposeViewController() override;

    static bool canSendText();

    // Set before the composer is shown; the body is where the draft starts.
    void setRecipients(std::vector<std::string> recipients) { message_.recipients = std::move(recipients); }
    void setBody(std::string body) { message_.body = std::move(body); }
    const TextMessage& message() const { return message_; }
    void setMessageComposeDelegate(std::weak_ptr<MessageComposeViewControllerDelegate> delegate)
    {
        delegate_ = std::move(delegate);
    }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void send();
    void cancel();
    // Tells the delegate once; later taps, while the composer goes away, do nothing.
    void finish(MessageComposeResult result);

    TextMessage message_;
    std::weak_ptr<MessageComposeViewControllerDelegate> delegate_;
    bool finished_ = false;
    std::shared_ptr<View> bar_;
    std::shared_ptr<Label> title_;
    std::shared_ptr<Button> cancelButton_;
    std::shared_ptr<View> recipientsRow_;
    std::shared_ptr<Label> recipientsCaption_;
    std::shared_ptr<Label> recipientsLabel_;
    std::shared_ptr<View> draftBox_;
    std::shared_ptr<TextView> draftView_;
    std::shared_ptr<Button> sendButton_;
    std::unique_ptr<KeyboardFollower> keyboard_;
};

} // namespace kit
