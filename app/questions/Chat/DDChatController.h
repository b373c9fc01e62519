#pragma once
// The conversation between the asker of a question and one answerer: every message in bubbles, the
// own side on the right, and an input bar to add text and pictures. One load, never repeated; sent
// messages are appended with a spinner until the service answers, or a red mark when it refused;
// a message under way, or waiting for the sign-in, reaches the service even when the screen has
// gone. Texts and pictures go one after another, in the order sent.
// What the user typed is never lost: a send that cannot go keeps its text in the bar, and a failed
// one puts it back. Four screens by the viewer's role, all opened with the question's and the
// answerer's ids:
//   DDChatController           the message list's, role unknown: "发送", stays at the top after the load
//   DDChatAskerController      the asker's: "追问", sides by uid at display time, scrolls to the end
//   DDChatResponderController  the answerer's: "回答", scrolls to the end
//   DDChatTollyController      an onlooker's: no input bar, the table fills the screen
#include "app/Library/Base/DDTextInputViewController.h"
#include "app/Library/NetManager/DDWriteRequest.h"
#include "app/questions/Chat/DDChatBubbleCellDelegate.h"
#include "kit/foundation/Error.h"
#include "kit/graphics/Image.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class DDChatModel;

class DDChatController : public DDTextInputViewController, public DDChatBubbleCellDelegate {
public:
    static std::shared_ptr<DDChatController> initWithQid(std::string qid, std::string ruid);
    DDChatController(std::string qid, std::string ruid);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    const std::string& qid() const { return qid_; }
    const std::string& ruid() const { return ruid_; }
    // None until the load succeeds.
    const std::shared_ptr<DDChatModel>& model() const { return model_; }

    virtual bool isAsker() const { return false; }
    virtual bool isReplyer() const { return false; }
    virtual bool isThirdPart() const { return false; }
    // The send button's title; none for a screen without input.
    virtual std::string submitTitle() const { return "发送"; }

    // Reloads, then on the next turn scrolls to the last row when the rows overflow the table.
    void tableViewScrollToBottom();
    // The input bar's picture button: the picker, then the picture goes as a message.
    void imageAction();
    void postImg(const kit::ImagePtr& image);

    int numberOfRowsInSection(kit::TableView&, int) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    // The send button: the text trimmed goes as a message.
    bool didPressSendWithText(const std::string& text) override;
    void bubbleCellAvatarActionWithModel(ZDChatBaseCell&, const std::shared_ptr<DDChatCellModel>&) override {}

protected:
    // After a successful load.
    virtual void loadQuestionSucceed() {}
    void scrollToBottomSoon();

private:
    void loadQuestionInfo();
    void registerRows();
    // A sent message can only join a loaded conversation: otherwise the load's error shows again.
    bool conversationLoaded();
    // The row, filled with what it shows, joins the conversation as the viewer's, sending.
    void appendOwnRow(const std::shared_ptr<DDChatCellModel>& row);
    // The send of one text or picture, to run once the viewer is signed in; its row (and the bar)
    // follow while the screen is there.
    std::function<void()> textSender(const std::string& text);
    std::function<void()> pictureSender(const kit::ImagePtr& image);
    // The send of the row has answered: its spinner stops, and a failure marks it.
    void finishSend(const std::shared_ptr<DDChatCellModel>& row, bool failed);

    std::string qid_;
    std::string ruid_;
    std::shared_ptr<DDChatModel> model_;
    std::optional<kit::Error> loadError_;
    // The conversation's one turn, texts and pictures alike.
    DDWriteRequest send_{DDWriteRequest::InTurn{}};
};

class DDChatAskerController : public DDChatController {
public:
    static std::shared_ptr<DDChatAskerController> initWithQid(std::string qid, std::string ruid);
    using DDChatController::DDChatController;

    bool isAsker() const override { return true; }
    std::string submitTitle() const override { return "追问"; }

protected:
    void loadQuestionSucceed() override { scrollToBottomSoon(); }
};

class DDChatResponderController : public DDChatController {
public:
    static std::shared_ptr<DDChatResponderController> initWithQid(std::string qid, std::string ruid);
    using DDChatController::DDChatController;

    bool isReplyer() const override { return true; }
    std::string submitTitle() const override { return "回答"; }

protected:
    void loadQuestionSucceed() override { scrollToBottomSoon(); }
};

class DDChatTollyController : public DDChatController {
public:
    static std::shared_ptr<DDChatTollyController> initWithQid(std::string qid, std::string ruid);
    using DDChatController::DDChatController;

    void viewDidLoad() override;
    bool isThirdPart() const override { return true; }
    std::string submitTitle() const override { return {}; }
};
