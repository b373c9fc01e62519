#include "app/discovery/Recipe/DDMyRecipeModel.h"

#include "app/Library/Model/TLField.h"

// Maps the service's "list" to the recipes. The table is built once, on the first call.
const TLModelInfo& DDMyRecipeModel::modelInfo() const
{
    static const TLModelInfo info = TLModelInfo::of<DDMyRecipeModel>({
        TLField::of("list", &DDMyRecipeModel::list),
    });
    return info;
}
