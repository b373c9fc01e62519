/*
 * Builds the other side's row after the base parts: it sets the left-tailed bubble image when
 * found, pins the avatar 10 in from the content's left edge and the bubble 3 right of the avatar.
 */
#include "app/questions/Chat/DDChatOCell.h"

#include "app/Library/Widget/DDButton.h"
#include "app/resources/DDImages.h"
#include "kit/ui/constraints/ConstraintMaker.h"

void DDChatOCell::buildParts()
{
    ZDChatBaseCell::buildParts();
    if (auto bubble = DDImages::imageNamed("chat_bubbleO"))
        bubbleImageBtn().setBackgroundImage(bubble, kit::ControlState::Normal);
    kit::View* content = contentView();
    kit::makeConstraints(avatarBtn(), [&](kit::ConstraintMaker& make) { make.left().equalTo(content).offset(10); });
    kit::makeConstraints(
        bubbleWrapper(), [&](kit::ConstraintMaker& make) { make.left().equalTo(avatarBtn().rightAnchor()).offset(3); });
}
