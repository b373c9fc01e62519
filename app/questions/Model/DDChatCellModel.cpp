#include "app/questions/Model/DDChatCellModel.h"

#include <algorithm>

#include "app/Library/Category/NSString+Measure.h"
#include "app/Library/Category/UIFont+customFontOfSize.h"
#include "app/Library/Model/TLField.h"
#include "app/questions/Model/DDChatExtModel.h"

namespace {
constexpr double kTimeRowHeight = 30;
constexpr double kPictureRowHeight = 80 + 20 + 10; // the picture, its margins and the row's gap
} // namespace

// Nothing is read from JSON, yet every value field is archived, compared and copied. The message
// (a weak back reference) and the picked picture are what the screen holds, not the row's values.
const TLModelInfo& DDChatCellModel::modelInfo() const
{
    using M = DDChatCellModel;
    static const TLModelInfo info = TLModelInfo::of<M>({
        TLField::of("type", &M::type).deviceOnly(),
        TLField::of("content", &M::content).deviceOnly(),
        TLField::of("imgUrl", &M::imgUrl).deviceOnly(),
        TLField::of("fullSizeImgUrl", &M::fullSizeImgUrl).deviceOnly(),
        TLField::of("wiki", &M::wiki).deviceOnly(),
        TLField::of("avatar", &M::avatar).deviceOnly(),
        TLField::of("opposite", &M::opposite).deviceOnly(),
        TLField::of("sending", &M::sending).deviceOnly(),
        TLField::of("sendFailed", &M::sendFailed).deviceOnly(),
        TLField::of("isTmp", &M::isTmp).deviceOnly(),
        TLField::of("uid", &M::uid).deviceOnly(),
        TLField::of("uName", &M::uName).deviceOnly(),
        TLField::of("anonymity", &M::anonymity).deviceOnly(),
        TLField::of("isTimeType", &M::isTimeType).deviceOnly(),
        TLField::of("timeDateStr", &M::timeDateStr).deviceOnly(),
        TLField::of("createTime", &M::createTime).deviceOnly(),
        TLField::of("textHeight", &M::textHeight).deviceOnly(),
    });
    return info;
}

double DDChatCellModel::rowHeight(double screenWidth)
{
    if (isTimeType)
        return kTimeRowHeight;
    if (type == Picture)
        return kPictureRowHeight;
    if (textHeight <= 0) {
        auto font = UIFont::customFontOfSize(textFontSize);
        double measured = NSString::sizeWithMaxWidth(content, screenWidth - textInsets, font).height;
        textHeight = std::max(measured, font.lineHeight() + 1) + 20;
    }
    return textHeight + 10;
}
