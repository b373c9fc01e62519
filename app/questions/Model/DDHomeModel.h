#pragma once
// One page of the home feed: questions and activities in the service's order.
#include <memory>
#include <string>
#include <vector>

#include "app/Library/Model/TLHomeModelProtocol.h"

class DDHomeModel : public TLModel {
public:
    const TLModelInfo& modelInfo() const override;

    // Mapped entry by entry from "list": "item_type" 1 gives a TLQuestionModel, 2 a TLHomeActivityModel;
    // entries of another kind, or that cannot be mapped, are left out. A restored archive keeps its items.
    std::vector<std::shared_ptr<TLHomeModelProtocol>> list;
    bool has_crops = false;

    // The next page's cursor: the createtime of the last question that has one. Activities carry
    // none, and a question may lack one; skipping back to the last known time lets the service answer
    // from there rather than from the top again. Empty when no question has one.
    std::string lastCreatetime() const;
};
