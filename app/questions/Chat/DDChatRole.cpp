/*
 * Picks the conversation screen by comparing the signed-in user's uid with the replier's and the
 * asker's.
 */
#include "app/questions/Chat/DDChatRole.h"

#include "app/Library/DDUserManager.h"
#include "app/Library/Model/DDUser.h"
#include "app/questions/Chat/DDChatController.h"
#include "app/questions/Model/TLQuestionModel.h"
#include "app/questions/Model/TLReplyModel.h"
#include "kit/foundation/Value.h"

#include <cstdint>
#include <string>

std::shared_ptr<DDChatController> DDChatControllerForViewer(
    const TLReplyModel& reply, const DDUser* asker, const TLQuestionModel* question)
{
    const auto& user = DDUserManager::sharedInstance().user();
    // Signed out reads uid 0, which is nobody's: a record without a replier or asker opens no role.
    const std::int64_t viewer = user ? user->uid() : 0;
    const std::int64_t replier = reply.replier ? reply.replier->uid() : 0;
    // With no replier this is "0".
    std::string ruid = std::to_string(replier);
    // The replier is checked before the asker, so a viewer who both asked and answered gets the
    // answerer's screen.
    if (viewer != 0 && viewer == replier)
        return DDChatResponderController::initWithQid(reply.qid, std::move(ruid));
    if (viewer != 0 && asker && asker->uid() == viewer)
        return DDChatAskerController::initWithQid(reply.qid, std::move(ruid));
    if (question) {
        // Here the replier's id is used instead of its uid. A string id is taken as it is, a null
        // id (or no replier) becomes empty, and any other value becomes its serialized text.
        const kit::Value& id = reply.replier ? reply.replier->id : kit::Value();
        ruid = id.is_string() ? id.get<std::string>() : id.is_null() ? std::string() : id.dump();
        return DDChatTollyController::initWithQid(question->id, std::move(ruid));
    }
    return DDChatTollyController::initWithQid(reply.qid, std::move(ruid));
}
