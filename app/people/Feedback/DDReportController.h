#pragma once
// The report form of one question, titled "举报"; it keeps the question's id it is given before it
// shows. Its form is not built yet.
#include "app/Library/Base/DDBaseViewController.h"
#include "kit/foundation/ValueFwd.h"

#include <memory>

class DDReportController : public DDBaseViewController {
public:
    DDReportController();
    ~DDReportController() override;

    // The id as the caller holds it (a number or a decimal text), kept unchanged.
    const kit::Value& qid() const { return *qid_; }
    void setQid(const kit::Value& qid);

private:
    std::unique_ptr<kit::Value> qid_;
};
