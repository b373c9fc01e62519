/*
 * Keeps the question id in a heap Value so the header needs only a forward declaration. The
 * destructor is defined here, where Value is complete.
 */
#include "app/people/Feedback/DDReportController.h"

#include "kit/foundation/Format.h"
#include "kit/foundation/Value.h"

DDReportController::DDReportController() : qid_(std::make_unique<kit::Value>())
{
}

DDReportController::~DDReportController() = default;

void DDReportController::viewDidLoad()
{
    DDFeedBackController::viewDidLoad();
    setTitle("举报");
}

void DDReportController::setQid(const kit::Value& qid)
{
    *qid_ = qid;
}

std::string DDReportController::contentPlaceHolder() const
{
    return "请输入您的举报内容";
}

std::string DDReportController::realContent() const
{
    // A text id is used as it is, and any other value in its dumped form: id 42 and text "spam"
    // give "举报qid = 42,  spam".
    const std::string id = qid_->is_string() ? qid_->get<std::string>() : qid_->dump();
    return kit::format("举报qid = %@,  %@", {id, content()});
}
