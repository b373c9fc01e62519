#include "app/people/Message/TLMessageController.h"

#include "app/Library/DDRedDotManager.h"
#include "app/Library/DDTopMostScreen.h"
#include "app/Library/DDUserManager.h"
#include "app/Library/Model/TLNumbers.h"
#include "app/Library/NetManager/DDNetManager.h"
#include "app/Library/NetManager/NSError+dd.h"
#include "kit/ui/controls/StatusOverlay.h"

std::shared_ptr<TLMessageController> TLMessageController::sharedMessageController()
{
    // Lives for the process: the tab bar holds it and push messages reach it until exit.
    static auto* controller = new std::shared_ptr<TLMessageController>(std::make_shared<TLMessageController>(Token{}));
    return *controller;
}

TLMessageController::TLMessageController(Token)
{
    userToken_ = DDUserManager::sharedInstance().observeUser([this](const std::shared_ptr<DDUser>& user) {
        if (user)
            loadMsgList();
        else
            setMessageModel(std::nullopt);
    });
}

void TLMessageController::viewDidLoad()
{
    DDBaseViewController::viewDidLoad();
    setTitle("消息");
}

void TLMessageController::loadMsgList()
{
    // The one instance lives for the process, so the answer may reach it directly.
    lifetime() += DDNetManager::requestWithPath(
        "/usermsg/list2", kit::Value{{"pn", "0"}, {"rn", "20"}},
        [this](const kit::Value& payload) { setMessageModel(payload); },
        [](const kit::Error& error) { kit::StatusOverlay::shared().showError(NSError::dd_hudTip(error)); });
}

void TLMessageController::setMessageModel(std::optional<kit::Value> model)
{
    messageModel_ = std::move(model);
}

void TLMessageController::didReceiveRemotNotificationWithInfo(const kit::Value& info)
{
    std::int64_t mt = 0;
    if (auto found = info.find("mt"); found != info.end())
        mt = TLNumbers::jsonInteger(*found).value_or(0);
    if (mt == 0 || mt == 1)
        loadMsgList();
    if (DDTopMostScreen().get() == this)
        return;
    DDRedDotManager::sharedManager().msgTabRedDot()->setHidden(mt != 0);
}
