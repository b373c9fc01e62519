#pragma once
// A page of the user's recipes under "list". The recipe list appends later pages to the first one
// and takes deleted recipes out of it.
#include "app/discovery/Recipe/DDMyRecipeItemModel.h"

#include <memory>
#include <vector>

class DDMyRecipeModel : public TLModel {
public:
    const TLModelInfo& modelInfo() const override;

    // Mapped all or nothing: one recipe that cannot be read fails the page.
    std::vector<std::shared_ptr<DDMyRecipeItemModel>> list;
};
