#pragma once
// Which conversation screen an answer opens: the one for the role the signed-in viewer has in it.
#include <memory>

class DDChatController;
class DDUser;
class TLQuestionModel;
class TLReplyModel;

// The answerer's own screen (Responder) for the answerer, the asker's (Asker) for the question's
// asker, and the onlooker's (Tolly) for anybody else, a signed-out viewer included. `asker` is the
// question's asker, none when unknown: then only the answerer gets more than the onlooker's screen.
// The first two are made with the answer's qid and the replier's uid; so is the onlooker's, unless
// the question is given (question detail): then with the question's id and the replier's id.
std::shared_ptr<DDChatController> DDChatControllerForViewer(
    const TLReplyModel& reply, const DDUser* asker, const TLQuestionModel* question = nullptr);
