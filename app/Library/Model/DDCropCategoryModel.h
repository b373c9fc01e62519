#pragma once
// One category of the crop catalogue.
#include <memory>
#include <string>
#include <vector>

#include "app/Library/Model/DDCrop.h"

class DDCropCategoryModel : public TLModel {
public:
    const TLModelInfo& modelInfo() const override;

    std::string fenlei; // the category's name
    std::vector<std::shared_ptr<DDCrop>> plants;
};
