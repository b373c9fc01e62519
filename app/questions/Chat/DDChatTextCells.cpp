/*
 * Builds and fills the text row for either side: a copyable label with any number of lines, placed
 * in the bubble by the base class and holding the model's content.
 */
#include "app/questions/Chat/DDChatTextCells.h"

#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/Category/UIFont+customFontOfSize.h"
#include "app/questions/Model/DDChatCellModel.h"
#include "kit/ui/Screen.h"
#include "kit/ui/controls/CopyableLabel.h"

template <class Side> void DDChatTextCellOn<Side>::buildParts()
{
    Side::buildParts();
    label_ = std::make_shared<kit::CopyableLabel>();
    label_->setTextColor(UIColor::dd_textColorA());
    label_->setFont(UIFont::customFontOfSize(DDChatCellModel::textFontSize));
    label_->setBackgroundColor({0, 0, 0, 0});
    label_->setNumberOfLines(0);
    // The wrap width is measured once, when the row is built, from the screen's width less the
    // model's textInsets.
    label_->setPreferredMaxLayoutWidth(kit::Screen::main().bounds().width() - DDChatCellModel::textInsets);
    this->bubbleWrapper().addSubview(label_);
    this->placeInBubble(*label_);
}

template <class Side> void DDChatTextCellOn<Side>::fillContentWithModel(const std::shared_ptr<DDChatCellModel>& model)
{
    Side::fillContentWithModel(model);
    // A null model clears the label, so a reused row shows no text from its previous message.
    label_->setText(model ? model->content : std::string());
}

template class DDChatTextCellOn<DDChatMCell>;
template class DDChatTextCellOn<DDChatOCell>;
