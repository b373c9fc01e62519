#pragma once
// The crop picker's search over the whole catalogue: the typed text lower-cased and trimmed is looked
// for in each crop's name, else in its pinyin, as a plain case-sensitive substring. Categories and
// crops keep their catalogue order; a crop listed in two categories is found twice; an empty needle
// finds nothing.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class DDCrop;
class DDCropCategoryModel;

namespace DDCropSearch {

// What the typed text is compared as: lower-cased, then without blanks and line breaks at both ends.
std::string needleOf(std::string_view typed);

std::vector<std::shared_ptr<DDCrop>> cropsMatching(
    const std::vector<std::shared_ptr<DDCropCategoryModel>>& categories, std::string_view typed);

} // namespace DDCropSearch
