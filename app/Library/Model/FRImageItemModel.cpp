/*
 * Maps height and width to the stored members, so JSON and archives keep the sizes sent while the
 * getters report 80.
 */
#include "app/Library/Model/FRImageItemModel.h"

#include "app/Library/Model/TLField.h"

const TLModelInfo& FRImageItemModel::modelInfo() const
{
    static const TLModelInfo info = TLModelInfo::of<FRImageItemModel>({
        TLField::of("height", &FRImageItemModel::height_),
        TLField::of("width", &FRImageItemModel::width_),
        TLField::of("url", &FRImageItemModel::url),
        TLField::of("thumbUrl", &FRImageItemModel::thumbUrl),
    });
    return info;
}
