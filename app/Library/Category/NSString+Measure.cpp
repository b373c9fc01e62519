/*
 * Measures wrapped text and rounds each side up to whole points, for row heights.
 */
#include "app/Library/Category/NSString+Measure.h"

#include "kit/graphics/TextMeasure.h"

#include <algorithm>
#include <cmath>

namespace NSString {

kit::Size sizeWithMaxWidth(std::string_view self, double maxWidth, const kit::Font& font)
{
    if (self.empty())
        return {};
    kit::Size measured = kit::measureText(self, font, maxWidth);
    // The float cast matters: a measured 20.0000001 is exactly 20 in single precision and stays
    // 20, where ceil on the double would give 21.
    auto wholePoints = [](double v) { return static_cast<double>(std::ceil(static_cast<float>(v))); };
    return {wholePoints(std::min(measured.width, maxWidth)), wholePoints(measured.height)};
}

double heightWithMaxWidth(std::string_view self, double maxWidth, const kit::Font& font)
{
    return sizeWithMaxWidth(self, maxWidth, font).height;
}

} // namespace NSString
