/*
 * TLModel::modelsOfClass maps a JSON array into category models, each holding its crops as
 * records. A category with no plants key, or a null one, gets an empty list, while one unmappable
 * crop makes the whole result empty.
 */
#include "app/Library/Model/DDCropCategoryModel.h"

#include <gtest/gtest.h>

#include "kit/foundation/Value.h"

TEST(DDCropCategoryModel, MapsTheCatalogueWithItsCrops)
{
    auto categories = TLModel::modelsOfClass<DDCropCategoryModel>(kit::Value::parse(R"([
        {"fenlei": "粮食", "plants": [{"key": "1", "name": "小麦", "picThumb": "http://img.example/1.jpg", "py": "xiaomai"},
                                      {"key": "2", "name": "玉米", "py": "yumi"}]},
        {"fenlei": "果树"},
        {"fenlei": "蔬菜", "plants": null}])"));
    ASSERT_TRUE(categories.has_value());
    ASSERT_EQ(categories->size(), 3u);
    const auto& grain = (*categories)[0];
    EXPECT_EQ(grain->fenlei, "粮食");
    ASSERT_EQ(grain->plants.size(), 2u);
    EXPECT_EQ(grain->plants[1]->py, "yumi");
    // Flags absent from the answer start false.
    EXPECT_FALSE(grain->plants[0]->selected);
    EXPECT_FALSE(grain->plants[0]->followed);
    EXPECT_TRUE((*categories)[1]->plants.empty());
    EXPECT_TRUE((*categories)[2]->plants.empty());
}

TEST(DDCropCategoryModel, ACropThatCannotBeMappedFailsTheCatalogue)
{
    // A null flag on a crop cannot be mapped.
    EXPECT_FALSE(TLModel::modelsOfClass<DDCropCategoryModel>(
        kit::Value::parse(R"([{"fenlei": "粮食", "plants": [{"key": "1", "followed": null}]}])"))
                     .has_value());
}
