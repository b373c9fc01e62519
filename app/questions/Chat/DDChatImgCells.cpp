#include "app/questions/Chat/DDChatImgCells.h"

#include "app/Library/Category/NSString+Additions.h"
#include "app/Library/Category/UIButton+DD.h"
#include "app/Library/Widget/ZDPictureBrowser.h"
#include "app/Library/Widget/DDButton.h"
#include "app/questions/Model/DDChatCellModel.h"
#include "kit/foundation/BindWeak.h"
#include "kit/imagecache/WebImage.h"
#include "kit/ui/constraints/ConstraintMaker.h"

template <class Side> void DDChatImgCellOn<Side>::buildParts()
{
    Side::buildParts();
    imgBtn_ = DDButton::buttonWithType(kit::ButtonType::Custom);
    // The picture covers the whole 60 x 80, cropped rather than squeezed.
    imgBtn_->setContentHorizontalAlignment(kit::ContentHorizontalAlignment::Fill);
    imgBtn_->setContentVerticalAlignment(kit::ContentVerticalAlignment::Fill);
    this->bubbleWrapper().addSubview(imgBtn_);
    kit::makeConstraints(*imgBtn_, [&](kit::ConstraintMaker& make) { make.size().equalTo(pictureSize); });
    this->placeInBubble(*imgBtn_);
    UIButton::dd_addTarget(*imgBtn_, kit::weakCallback(this, &DDChatImgCellOn::showBigImg));
}

template <class Side> void DDChatImgCellOn<Side>::fillContentWithModel(const std::shared_ptr<DDChatCellModel>& model)
{
    Side::fillContentWithModel(model);
    if (!model)
        return;
    // A picture sent from here has no address yet: it stands as the placeholder of no load, which
    // also stops an older row's load from landing on this reused button.
    kit::setImageWithURL(*imgBtn_, model->image ? std::string() : model->imgUrl, kit::ControlState::Normal,
        model->image, kit::ImageLoadOptions::Tile);
}

template <class Side> void DDChatImgCellOn<Side>::showBigImg()
{
    const auto& model = this->model();
    if (!model)
        return;
    // A picture just sent has no address: the viewer shows the one on the button.
    std::optional<std::string> address;
    if (auto url = NSString::converToURL(model->fullSizeImgUrl); url && !model->fullSizeImgUrl.empty())
        address = url->string();
    ZDPictureBrowser::initWithStartView(imgBtn_, imgBtn_->currentImage(), address)->show();
}

template class DDChatImgCellOn<DDChatMCell>;
template class DDChatImgCellOn<DDChatOCell>;
