#pragma once
// A page of messages under "list", in the service's order. The message tab appends later pages to
// the first one and removes deleted messages from it.
#include <memory>
#include <vector>

#include "app/people/Message/TLMessageItemModel.h"

class TLMessageModel : public TLModel {
public:
    const TLModelInfo& modelInfo() const override;

    // Mapped all or nothing: one message that cannot be read fails the page.
    std::vector<std::shared_ptr<TLMessageItemModel>> list;
};
