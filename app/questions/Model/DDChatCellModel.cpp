#include "app/questions/Model/DDChatCellModel.h"

#include <algorithm>

#include "app/Library/Category/NSString+Measure.h"
#include "app/Library/Category/UIFont+customFontOfSize.h"
#include "app/Library/Model/TLField.h"

namespace {
constexpr double kTimeRowHeight = 30;
constexpr double kPictureRowHeight = 80 + 20 + 10; // the picture, its margins and the row's gap
constexpr double kTextInsets = 150;                // avatars, bubble tails and margins on both sides
constexpr double kTextFontSize = 15;
} // namespace

// Nothing is read from JSON: the key map is empty.
const TLModelInfo& DDChatCellModel::modelInfo() const
{
    static const TLModelInfo info = TLModelInfo::of<DDChatCellModel>({});
    return info;
}

double DDChatCellModel::rowHeight(double screenWidth)
{
    if (isTimeType)
        return kTimeRowHeight;
    if (type == Picture)
        return kPictureRowHeight;
    if (textHeight <= 0) {
        auto font = UIFont::customFontOfSize(kTextFontSize);
        double measured = NSString::sizeWithMaxWidth(content, screenWidth - kTextInsets, font).height;
        textHeight = std::max(measured, font.lineHeight() + 1) + 20;
    }
    return textHeight + 10;
}
