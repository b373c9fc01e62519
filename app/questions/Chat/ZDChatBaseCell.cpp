/*
 * Builds the parts that both sides of a speaking row share and fills them from a model.
 * baseCellCommonInit, reached through buildParts, makes a clear wrapper 5 in from the content's
 * top and bottom, a button stretched over the wrapper that only draws the bubble image, and a
 * round avatar button whose tap runs avatarAction. The side classes then pin the avatar and the
 * wrapper, and the content rows call placeInBubble. fillContentWithModel keeps the model, which
 * avatarAction reads when it tells the delegate and opens the sender's card.
 */
#include "app/questions/Chat/ZDChatBaseCell.h"

#include "app/Library/Category/NSString+Additions.h"
#include "app/Library/Category/UIButton+DD.h"
#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/Category/UIImage+Additions.h"
#include "app/Library/DDFeatureScreens.h"
#include "app/Library/Inline.h"
#include "app/Library/Widget/DDButton.h"
#include "app/questions/Chat/DDChatBubbleCellDelegate.h"
#include "app/questions/Model/DDChatCellModel.h"
#include "kit/foundation/BindWeak.h"
#include "kit/imagecache/WebImage.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/controllers/NavigationController.h"

ZDChatBaseCell::ZDChatBaseCell(std::string reuseIdentifier)
    : kit::TableViewCell(kit::TableViewCellStyle::Default, std::move(reuseIdentifier))
{
}

void ZDChatBaseCell::baseCellCommonInit()
{
    const kit::Color clear{0, 0, 0, 0};
    setBackgroundColor(clear);
    contentView()->setBackgroundColor(clear);
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    kit::View* content = contentView();

    bubbleWrapper_ = std::make_shared<kit::View>();
    bubbleWrapper_->setBackgroundColor(clear);
    content->addSubview(bubbleWrapper_);
    kit::makeConstraints(*bubbleWrapper_, [&](kit::ConstraintMaker& make) {
        make.top().equalTo(content).offset(5);
        make.bottom().equalTo(content).offset(-5);
    });

    bubbleImageBtn_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
    bubbleImageBtn_->setBackgroundColor(clear);
    // It only draws the bubble image and never takes a tap itself.
    bubbleImageBtn_->setUserInteractionEnabled(false);
    bubbleWrapper_->addSubview(bubbleImageBtn_);
    kit::makeConstraints(*bubbleImageBtn_, [&](kit::ConstraintMaker& make) {
        make.center().equalTo(bubbleWrapper_);
        make.width().height().equalTo(bubbleWrapper_);
    });

    avatarBtn_ = DDButton::buttonWithType(kit::ButtonType::Custom);
    // Half of the 38-point side, 19, makes the avatar a circle.
    avatarBtn_->setCornerRadius(avatarSide / 2);
    avatarBtn_->setClipsToBounds(true);
    avatarBtn_->setBackgroundColor(UIColor::dd_colorWithHex(0xE0E0E0));
    content->addSubview(avatarBtn_);
    kit::makeConstraints(*avatarBtn_, [&](kit::ConstraintMaker& make) {
        make.size().equalTo(kit::Size{avatarSide, avatarSide});
        make.top().equalTo(content).offset(5);
    });
    UIButton::dd_addTarget(*avatarBtn_, kit::weakCallback(this, &ZDChatBaseCell::avatarAction));
}

void ZDChatBaseCell::placeInBubble(kit::View& inside)
{
    const kit::EdgeInsets insets = contentInsets();
    // The tail's side is read from the insets. The own side has 17 on the right and 10 on the
    // left, so the tail is on the right. The other side has 17 on the left, so the tail is on the
    // left.
    const bool tailRight = insets.right > insets.left;
    kit::makeConstraints(inside, [&](kit::ConstraintMaker& make) {
        // The content is tied to the wrapper only at the top and on the tail's side.
        make.top().equalTo(bubbleWrapper_).offset(insets.top);
        if (tailRight)
            make.right().equalTo(bubbleWrapper_).offset(-insets.right);
        else
            make.left().equalTo(bubbleWrapper_).offset(insets.left);
    });
    // The wrapper's free edge follows the content's far edge, so the bubble is as wide as the
    // content plus both insets. For example, a 60-wide picture gives 60 + 10 + 17 = 87.
    kit::makeConstraints(*bubbleWrapper_, [&](kit::ConstraintMaker& make) {
        if (tailRight)
            make.left().equalTo(inside.leftAnchor()).offset(-insets.left);
        else
            make.right().equalTo(inside.rightAnchor()).offset(insets.right);
    });
}

void ZDChatBaseCell::fillContentWithModel(const std::shared_ptr<DDChatCellModel>& model)
{
    model_ = model;
    // model_ is cleared as well, but a null model leaves the avatar's image and its tap setting as
    // they were.
    if (!model)
        return;
    // An anonymous sender's avatar shows the default grey picture and takes no taps.
    avatarBtn_->setUserInteractionEnabled(!model->anonymity);
    if (model->anonymity)
        avatarBtn_->setImage(UIImage::dd_defaultGrayAvatar(), kit::ControlState::Normal);
    else
        kit::setImageWithURL(*avatarBtn_, NSString::dd_smallImgUrl(model->avatar), kit::ControlState::Normal,
            UIImage::dd_defaultGrayAvatar(), kit::ImageLoadOptions::Tile);
}

void ZDChatBaseCell::avatarAction()
{
    auto delegate = delegate_.lock();
    if (!delegate)
        return;
    // The delegate may reload the table and hand this row another model.
    auto model = model_;
    delegate->bubbleCellAvatarActionWithModel(*this, model);
    // The delegate is told even when there is no uid. The card opens only for a uid that is
    // neither null nor an empty string.
    if (!model || model->uid.is_null() || model->uid == kit::Value(""))
        return;
    auto navigation = CurrentNavigationController();
    if (!navigation)
        return;
    // The card is pushed, animated, only when one is made for that uid.
    if (auto card = DDFeatureScreens::userCardController(model->uid))
        navigation->pushViewController(card, true);
}
