/*
 * Built once; plants becomes a list of crops, each made by the crop class's default factory.
 */
#include "app/Library/Model/DDCropCategoryModel.h"

#include "app/Library/Model/TLField.h"

const TLModelInfo& DDCropCategoryModel::modelInfo() const
{
    static const TLModelInfo info = TLModelInfo::of<DDCropCategoryModel>({
        TLField::of("fenlei", &DDCropCategoryModel::fenlei),
        TLField::of("plants", &DDCropCategoryModel::plants),
    });
    return info;
}
