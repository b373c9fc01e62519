/*
 * Implements the picker's search as a linear scan. needleOf normalises the typed text once.
 * cropsMatching then goes through every category's plants in order and collects each crop whose
 * name or py contains the needle.
 */
#include "app/discovery/Crop/DDCropSearch.h"

#include "app/Library/Category/NSString+Additions.h"
#include "app/Library/Category/NSString+trim.h"
#include "app/Library/Model/DDCropCategoryModel.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace DDCropSearch {

std::string needleOf(std::string_view typed)
{
    std::string lowered;
    // ICU's root locale does the lower-casing, so the result does not depend on the device's
    // language.
    icu::UnicodeString::fromUTF8(icu::StringPiece(typed.data(), int32_t(typed.size())))
        .toLower(icu::Locale::getRoot())
        .toUTF8String(lowered);
    return NSString::trim(lowered);
}

std::vector<std::shared_ptr<DDCrop>> cropsMatching(
    const std::vector<std::shared_ptr<DDCropCategoryModel>>& categories, std::string_view typed)
{
    const std::string needle = needleOf(typed);
    std::vector<std::shared_ptr<DDCrop>> found;
    // The check comes after trimming, so text made only of blanks finds nothing.
    if (needle.empty())
        return found;
    // The needle is lower case, so a name written with capitals matches only where its own letters
    // are lower case.
    for (const auto& category : categories)
        for (const auto& crop : category->plants)
            if (NSString::dd_containString(crop->name, needle) || NSString::dd_containString(crop->py, needle))
                found.push_back(crop);
    return found;
}

} // namespace DDCropSearch
