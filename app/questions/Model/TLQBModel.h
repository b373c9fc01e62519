#pragma once
// The answer of question detail: the question and a page of its answers.
#include <cstdint>
#include <memory>
#include <vector>

#include "app/questions/Model/TLQuestionModel.h"
#include "app/questions/Model/TLReplyModel.h"

class TLQBModel : public TLModel {
public:
    const TLModelInfo& modelInfo() const override;

    std::shared_ptr<TLQuestionModel> question;
    std::vector<std::shared_ptr<TLReplyModel>> replies; // later pages are appended here
    std::int64_t prereplytime = 0;
};
