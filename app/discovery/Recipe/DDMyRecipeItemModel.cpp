#include "app/discovery/Recipe/DDMyRecipeItemModel.h"

#include "app/Library/Model/TLField.h"

// Maps each service key to the recipe field of the same name. The table is built once, on the
// first call, and shared by every recipe.
const TLModelInfo& DDMyRecipeItemModel::modelInfo() const
{
    using M = DDMyRecipeItemModel;
    using F = TLField;
    static const TLModelInfo info = TLModelInfo::of<M>({
        F::of("id", &M::id),
        F::of("content", &M::content),
        F::of("uid", &M::uid),
        F::of("createtime", &M::createtime),
        F::of("updatetime", &M::updatetime),
        F::of("fangan", &M::fangan),
        F::of("yiju", &M::yiju),
        F::of("zhengzhuang", &M::zhengzhuang),
        F::of("cellHeight", &M::cellHeight),
    });
    return info;
}
