#pragma once
// The report form of one question: the feedback form titled "举报", whose sent text names the
// question ("举报qid = <id>,  <text>"). The opener gives the question's id before it shows.
#include "app/Library/DDFeatureScreens.h"
#include "app/people/Feedback/DDFeedBackController.h"
#include "kit/foundation/ValueFwd.h"

#include <memory>

class DDReportController : public DDFeedBackController, public DDReportScreen {
public:
    DDReportController();
    ~DDReportController() override;

    void viewDidLoad() override;

    // The id as the caller holds it (a number or a decimal text), kept unchanged.
    const kit::Value& qid() const { return *qid_; }
    void setQid(const kit::Value& qid) override;

    std::string contentPlaceHolder() const override;
    std::string realContent() const override;

private:
    std::unique_ptr<kit::Value> qid_;
};
