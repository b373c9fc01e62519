#pragma once
// A red-envelope gift as the service describes it: the user it comes from ("u").
#include "app/Library/Model/DDUser.h"

#include <memory>

class DDHongBaoModel : public TLModel {
public:
    const TLModelInfo& modelInfo() const override;

    std::shared_ptr<DDUser> u;
};
