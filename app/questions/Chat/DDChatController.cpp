/*
 * Runs the conversation screen. viewDidLoad sets up the input bar and starts one load of the
 * conversation, and the loaded model then feeds the table's row count, cells and heights. Each row
 * is dequeued under an identifier that registerRows maps to a cell class. A text or picture send
 * first needs the loaded model; textSender or pictureSender then wraps it into a closure handed to
 * the sign-in manager. That closure shows the row through appendOwnRow, posts through send_, and
 * reports its answer to finishSend.
 */
#include "app/questions/Chat/DDChatController.h"

#include "app/Library/Category/NSString+trim.h"
#include "app/Library/Category/UIButton+DD.h"
#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/Category/UIImage+Additions.h"
#include "app/Library/DDUserManager.h"
#include "app/Library/Model/DDUser.h"
#include "app/Library/Model/TLNumbers.h"
#include "app/Library/NetManager/DDNetManager.h"
#include "app/Library/NetManager/NSError+dd.h"
#include "app/questions/Chat/DDChatDateCell.h"
#include "app/questions/Chat/DDChatImgCells.h"
#include "app/questions/Chat/DDChatTextCells.h"
#include "app/questions/Model/DDChatCellModel.h"
#include "app/questions/Model/DDChatModel.h"
#include "app/resources/DDImages.h"
#include "kit/foundation/BindWeak.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/RunLoop.h"
#include "kit/ui/Screen.h"
#include "kit/ui/controllers/NavigationBar.h"
#include "kit/ui/controllers/NavigationController.h"
#include "kit/ui/controls/InputBar.h"
#include "kit/ui/controls/Keyboard.h"
#include "kit/ui/controls/Label.h"
#include "kit/ui/controls/StatusOverlay.h"

namespace {

// The wait that scrollToBottomSoon passes to kit::dispatchAfter before it scrolls.
constexpr double kScrollAfterLoadDelay = 0.5;

// The signed-in viewer's id, 0 when signed out.
std::int64_t viewerUid()
{
    // Compared with each row's parsed uid on the asker's screen, so when signed out only a row
    // whose uid parses to 0 (or fails to parse) lands on the own side.
    auto& users = DDUserManager::sharedInstance();
    return users.hasLogin() ? users.user()->uid() : 0;
}

void showSendError(const kit::Error& error)
{
    NSError::dd_showHudTip(error);
}

// Picks one of the four bubble identifiers registered in registerRows: "o" for the other side, "m"
// for the own side, with "Img" for a picture; an opposite picture row gets "oImgCell".
const char* reuseIdentifier(const DDChatCellModel& row)
{
    if (row.type == DDChatCellModel::Picture)
        return row.opposite ? "oImgCell" : "mImgCell";
    return row.opposite ? "oCell" : "mCell";
}

} // namespace

// Each role's factory makes its screen under a shared_ptr, the form in which the screen hands
// itself to its cells as delegate.
std::shared_ptr<DDChatController> DDChatController::initWithQid(std::string qid, std::string ruid)
{
    return std::make_shared<DDChatController>(std::move(qid), std::move(ruid));
}

std::shared_ptr<DDChatAskerController> DDChatAskerController::initWithQid(std::string qid, std::string ruid)
{
    return std::make_shared<DDChatAskerController>(std::move(qid), std::move(ruid));
}

std::shared_ptr<DDChatResponderController> DDChatResponderController::initWithQid(std::string qid, std::string ruid)
{
    return std::make_shared<DDChatResponderController>(std::move(qid), std::move(ruid));
}

std::shared_ptr<DDChatTollyController> DDChatTollyController::initWithQid(std::string qid, std::string ruid)
{
    return std::make_shared<DDChatTollyController>(std::move(qid), std::move(ruid));
}

DDChatController::DDChatController(std::string qid, std::string ruid) : qid_(std::move(qid)), ruid_(std::move(ruid))
{
}

void DDChatController::viewDidLoad()
{
    DDTextInputViewController::viewDidLoad();
    setTitle("问答");

    auto& bar = inputBar();
    bar->setKeepsSendButtonVisible(true);
    kit::Button& send = bar->sendButton();
    // The title comes from the role's virtual submitTitle, so the same setup labels the button
    // "发送", "追问" or "回答".
    send.setTitle(submitTitle(), kit::ControlState::Normal);
    send.setTitleColor(UIColor::dd_themeBlackColor(), kit::ControlState::Normal);
    send.setTitleColor(UIColor::dd_textColorB(), kit::ControlState::Disabled);
    kit::Button& picture = bar->leftButton();
    if (auto image = DDImages::imageNamed("chat_btn_image"))
        picture.setImage(UIImage::dd_originalImage(*image), kit::ControlState::Normal);
    if (auto image = DDImages::imageNamed("chat_btn_imageH"))
        picture.setImage(UIImage::dd_originalImage(*image), kit::ControlState::Highlighted);
    UIButton::dd_addTarget(picture, kit::weakCallback(this, &DDChatController::imageAction));

    // Every time the keyboard shows, the table reloads and scrolls to its end, so the last message
    // stays in view above the keyboard.
    lifetime() += kit::NotificationCenter::defaultCenter().addObserver(
        kit::KeyboardDidShowNotification, kit::weakCallback(this, &DDChatController::tableViewScrollToBottom));

    // The load starts here and reports through loadQuestionSucceed, which the asker's and
    // answerer's screens use to scroll to the end.
    loadQuestionInfo();

    view()->setBackgroundColor(UIColor::dd_controllerBgColor());
    tableView()->setBackgroundColor(UIColor::dd_controllerBgColor());
    tableView()->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    registerRows();
}

void DDChatTollyController::viewDidLoad()
{
    DDChatController::viewDidLoad();
    // The base first builds and styles the input bar, and only then is the bar taken away, leaving
    // the table alone on the onlooker's screen.
    removeInputBar();
}

void DDChatController::viewWillAppear(bool animated)
{
    DDTextInputViewController::viewWillAppear(animated);
    if (auto* navigation = navigationController())
        navigation->navigationBar().setTranslucent(false);
}

void DDChatController::registerRows()
{
    auto& table = *tableView();
    // These strings must match the ones reuseIdentifier returns and the "timeCell" dequeued in
    // cellForRowAtIndexPath, or the dequeue finds no class.
    table.registerClass([] { return ZDChatBaseCell::make<DDChatOTextCell>("oCell"); }, "oCell");
    table.registerClass([] { return ZDChatBaseCell::make<DDChatMTextCell>("mCell"); }, "mCell");
    table.registerClass([] { return ZDChatBaseCell::make<DDChatMImgCell>("mImgCell"); }, "mImgCell");
    table.registerClass([] { return ZDChatBaseCell::make<DDChatOImgCell>("oImgCell"); }, "oImgCell");
    table.registerClass([] { return DDChatDateCell::make("timeCell"); }, "timeCell");
}

// Loading ----------------------------------------------------------------------------------------

void DDChatController::loadQuestionInfo()
{
    showLoading(true);
    // The conversation is fetched in a single request, and the page fields are sent as "0".
    const kit::Value parameters{{"qid", qid_}, {"ruid", ruid_}, {"pn", "0"}, {"rn", "0"}};
    lifetime() += DDNetManager::requestWithPath<DDChatModel>("/question/chatn", parameters,
        kit::bindWeak(this,
            [](DDChatController& self, std::shared_ptr<DDChatModel> model) {
                // Bound weakly: when the screen has gone, neither answer touches it.
                self.model_ = std::move(model);
                self.tableView()->reloadData();
                self.showLoading(false);
                self.loadQuestionSucceed();
            }),
        kit::bindWeak(this, [](DDChatController& self, const kit::Error& error) {
            self.showLoading(false);
            // Kept so that conversationLoaded can show this same error again when the user tries
            // to send.
            self.loadError_ = error;
            NSError::dd_showHudTip(error);
        }));
}

void DDChatController::scrollToBottomSoon()
{
    lifetime() +=
        kit::dispatchAfter(kScrollAfterLoadDelay, kit::weakCallback(this, &DDChatController::tableViewScrollToBottom));
}

void DDChatController::tableViewScrollToBottom()
{
    // The reload comes first so that contentSize counts new rows, and the scroll waits a main-loop
    // turn so the sizes have caught up before it reads them.
    tableView()->reloadData();
    lifetime() += kit::dispatchAsyncMain(kit::bindWeak(this, [](DDChatController& self) {
        auto& table = *self.tableView();
        // With a content height of 1200 and a table height of 700, the offset becomes 500; content
        // of 600 gives a negative overflow, and nothing scrolls.
        const double overflow = table.contentSize().height - table.bounds().height();
        if (overflow > 0)
            table.setContentOffset({0, overflow}, true);
    }));
}

// Rows -------------------------------------------------------------------------------------------

int DDChatController::numberOfRowsInSection(kit::TableView&, int)
{
    // Zero rows until the load succeeds, which keeps the other data-source methods from being
    // asked about rows while model_ is empty.
    return model_ ? int(model_->tableData.size()) : 0;
}

std::shared_ptr<kit::TableViewCell> DDChatController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath)
{
    // at() checks the index against tableData; model_ is present here because the row count is
    // zero without it.
    const auto& row = model_->tableData.at(std::size_t(indexPath.row));
    if (row->isTimeType) {
        auto cell = table.dequeueReusableCellWithIdentifier("timeCell", indexPath);
        static_cast<DDChatDateCell&>(*cell).timeLabel().setText(row->timeDateStr);
        return cell;
    }
    // The asker's screen places every row by its sender at display time, its own new rows included.
    if (isAsker())
        row->opposite = TLNumbers::jsonInteger(row->uid).value_or(0) != viewerUid();
    auto cell = std::static_pointer_cast<ZDChatBaseCell>(
        table.dequeueReusableCellWithIdentifier(reuseIdentifier(*row), indexPath));
    cell->fillContentWithModel(row);
    // The delegate lets avatar taps reach bubbleCellAvatarActionWithModel, which does nothing on
    // these screens.
    cell->setDelegate(kit::sharedFrom(this));
    return cell;
}

double DDChatController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    // The height is computed for the screen's width rather than the table's.
    return model_->tableData.at(std::size_t(indexPath.row))->rowHeight(kit::Screen::main().bounds().width());
}

// Sending ----------------------------------------------------------------------------------------

bool DDChatController::conversationLoaded()
{
    if (model_)
        return true;
    // While the load is still pending there is no error yet, so the user sees "加载中..."; after a
    // failed load, the load's own tip shows again.
    kit::StatusOverlay::shared().showError(loadError_ ? NSError::dd_hudTip(*loadError_) : std::string("加载中..."));
    return false;
}

void DDChatController::appendOwnRow(const std::shared_ptr<DDChatCellModel>& row)
{
    const auto& viewer = DDUserManager::sharedInstance().user();
    row->avatar = viewer->portraitThumb;
    // The uid is stored as text, so the asker screen's parse recognises the row as the viewer's
    // own.
    row->uid = std::to_string(viewer->uid());
    // sending shows the row's spinner until finishSend clears it.
    row->sending = true;
    row->opposite = false;
    model_->tableData.push_back(row);
    tableViewScrollToBottom();
}

bool DDChatController::didPressSendWithText(const std::string& typed)
{
    // A message made only of spaces counts as empty and is refused before the loaded check.
    const std::string text = NSString::trim(typed);
    if (text.empty()) {
        kit::StatusOverlay::shared().showInfo("请输入内容!");
        return false;
    }
    if (!conversationLoaded())
        return false;
    // Signed out, the send waits for a sign-in that may never come: the text stays in the bar
    // until the send actually goes, and send stays off until the text changes, so a second press
    // (which replaces the waiting send) is the user's choice. The user sent it, so it goes after
    // the sign-in even when the screen has gone by then.
    const bool sendsNow = DDUserManager::sharedInstance().hasLogin();
    inputBar()->sendButton().setEnabled(false);
    DDUserManager::sharedInstance().operationAfterLogin(textSender(text));
    return sendsNow;
}

std::function<void()> DDChatController::textSender(const std::string& text)
{
    auto row = std::make_shared<DDChatCellModel>();
    row->content = text;
    auto shown = kit::bindWeak(this, [row](DDChatController& self) {
        // The bar is cleared only when it still holds this text, so anything typed while waiting
        // for the sign-in survives.
        if (auto& bar = self.inputBar(); bar && NSString::trim(bar->text()) == row->content)
            bar->setText({});
        self.appendOwnRow(row);
    });
    auto ended = kit::bindWeak(this, [row](DDChatController& self, bool failed) {
        auto& bar = *self.inputBar();
        // Re-enables the button that didPressSendWithText turned off.
        bar.sendButton().setEnabled(true);
        // Nothing the user typed is lost: the failed text comes back unless something new is there.
        if (failed && bar.text().empty())
            bar.setText(row->content);
        self.finishSend(row, failed);
    });
    // The parameters are fixed at the press, so text edited afterwards cannot change what is sent;
    // the request is queued before the row appears.
    return [send = send_, parameters = kit::Value{{"qid", qid_}, {"ruid", ruid_}, {"content", text}}, shown,
               ended]() mutable {
        send.send(
            "/question/submit/sendchatmsg", parameters, [ended](const kit::Value&) { ended(false); },
            [ended](const kit::Error& error) {
                showSendError(error);
                ended(true);
            });
        shown();
    };
}

void DDChatController::imageAction()
{
    view()->endEditing(true);
    // The keyboard is dismissed before the picker opens, and the chosen picture comes back through
    // postImg only while the screen still exists.
    showImagePickerWithAllowEdit(false, kit::weakCallback(this, &DDChatController::postImg));
}

void DDChatController::postImg(const kit::ImagePtr& image)
{
    // A null image or an unloaded conversation ends the action silently, apart from the load
    // message that conversationLoaded shows.
    if (!image || !conversationLoaded())
        return;
    DDUserManager::sharedInstance().operationAfterLogin(pictureSender(image));
}

std::function<void()> DDChatController::pictureSender(const kit::ImagePtr& image)
{
    auto row = std::make_shared<DDChatCellModel>();
    row->type = DDChatCellModel::Picture;
    row->image = image;
    auto shown = kit::bindWeak(this, [row](DDChatController& self) { self.appendOwnRow(row); });
    auto ended = kit::bindWeak(this, [row](DDChatController& self, bool failed) { self.finishSend(row, failed); });
    // The upload, then the message with its key, go even when the screen has gone by then.
    return [send = send_, image, qid = qid_, ruid = ruid_, shown, ended]() mutable {
        // For a picture, the row shows first, so its spinner covers both the upload and the
        // message.
        shown();
        send.uploadThenSend(
            image, "/question/submit/sendchatmsg",
            [qid, ruid](const std::string& key) {
                // The upload's key is sent as a one-element JSON array: the key abc goes as
                // ["abc"].
                return kit::Value{{"qid", qid}, {"ruid", ruid}, {"pics", "[\"" + key + "\"]"}};
            },
            [ended](const kit::Value&) { ended(false); },
            [ended](const kit::Error& error) {
                showSendError(error);
                ended(true);
            });
    };
}

void DDChatController::finishSend(const std::shared_ptr<DDChatCellModel>& row, bool failed)
{
    row->sending = false;
    row->sendFailed = failed;
    // The whole table reloads, since the row's index is not tracked.
    tableView()->reloadData();
}
