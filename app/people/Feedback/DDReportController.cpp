#include "app/people/Feedback/DDReportController.h"

#include "kit/foundation/Value.h"

DDReportController::DDReportController() : qid_(std::make_unique<kit::Value>())
{
    setTitle("举报");
}

DDReportController::~DDReportController() = default;

void DDReportController::setQid(const kit::Value& qid)
{
    *qid_ = qid;
}
