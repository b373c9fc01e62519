#pragma once
// A page of questions under "list".
#include <memory>
#include <vector>

#include "app/questions/Model/TLQuestionModel.h"

class DDMyAskModel : public TLModel {
public:
    const TLModelInfo& modelInfo() const override;

    // Entries that cannot be mapped are left out; the rest keep their order.
    std::vector<std::shared_ptr<TLQuestionModel>> list;
};
