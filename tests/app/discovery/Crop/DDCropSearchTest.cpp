#include "app/discovery/Crop/DDCropSearch.h"

#include "app/Library/Model/DDCropCategoryModel.h"
#include "kit/foundation/Value.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> namesFound(const char* typed)
{
    static const auto catalogue = *TLModel::modelsOfClass<DDCropCategoryModel>(kit::Value::parse(R"([
        {"fenlei":"蔬菜","plants":[{"key":"1","name":"番茄","py":"fanqie"},{"key":"2","name":"辣椒","py":"LaJiao"},
                                   {"key":"3","name":"茄子","py":"qiezi"},{"key":"4","name":"西瓜"}]},
        {"fenlei":"水果"},
        {"fenlei":"果树","plants":[{"key":"1","name":"番茄","py":"fanqie"},{"key":"5","name":"Kiwi","py":""},{"key":"6","name":"猕猴桃","py":"mihoutao"}]}])"));
    std::vector<std::string> names;
    for (const auto& crop : DDCropSearch::cropsMatching(catalogue, typed))
        names.push_back(crop->key + crop->name);
    return names;
}

TEST(DDCropSearch, FindsByNameElseByLowerCasePinyinInCatalogueOrder)
{
    struct Case {
        const char* typed;
        std::vector<std::string> found;
    };
    const Case cases[] = {
        {"茄", {"1番茄", "3茄子", "1番茄"}}, // a crop in two categories is found twice
        {"qie", {"1番茄", "3茄子", "1番茄"}},
        {"QiE", {"1番茄", "3茄子", "1番茄"}}, // typed capitals are lower-cased
        {"\u3000 zi\n", {"3茄子"}}, // blanks and breaks at both ends go, wide ones too
        {"jiao", {}}, // a capital in the pinyin: reachable by name only
        {"辣椒", {"2辣椒"}},
        {"Kiwi", {}}, // the needle is lower-cased, the name is not
        {"iwi", {"5Kiwi"}},
        {"HOU", {"6猕猴桃"}},
        {"f a", {}},
        {"", {}},
        {"   ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(namesFound(c.typed), c.found);
    }
}

TEST(DDCropSearch, AnEmptyCatalogueFindsNothing)
{
    EXPECT_TRUE(DDCropSearch::cropsMatching({}, "qie").empty());
}

} // namespace
