/*
 * Builds and fills the own side's row on top of the shared base. buildParts lays the base parts
 * first, then sets the right-tailed bubble image, pins the avatar 10 in from the content's right
 * edge and the bubble 3 left of the avatar, and adds a spinner and a hidden round red "!" mark
 * beside the bubble. fillContentWithModel fills the base parts first, then drives the spinner from
 * model->sending and the mark from model->sendFailed.
 */
#include "app/questions/Chat/DDChatMCell.h"

#include "app/Library/Widget/DDButton.h"
#include "app/questions/Model/DDChatCellModel.h"
#include "app/resources/DDImages.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/controls/ActivityIndicatorView.h"
#include "kit/ui/controls/Label.h"

void DDChatMCell::buildParts()
{
    ZDChatBaseCell::buildParts();
    // The background is set only when the image is found.
    if (auto bubble = DDImages::imageNamed("chat_bubbleM"))
        bubbleImageBtn().setBackgroundImage(bubble, kit::ControlState::Normal);
    kit::View* content = contentView();
    kit::makeConstraints(avatarBtn(), [&](kit::ConstraintMaker& make) { make.right().equalTo(content).offset(-10); });
    kit::makeConstraints(bubbleWrapper(),
        [&](kit::ConstraintMaker& make) { make.right().equalTo(avatarBtn().leftAnchor()).offset(-3); });

    indicator_ = std::make_shared<kit::ActivityIndicatorView>(kit::ActivityIndicatorStyle::Gray);
    content->addSubview(indicator_);
    failedMark_ = std::make_shared<kit::Label>();
    failedMark_->setText("!");
    failedMark_->setFont(kit::Font{12, true});
    failedMark_->setTextColor({1, 1, 1, 1});
    failedMark_->setTextAlignment(kit::TextAlignment::Center);
    failedMark_->setBackgroundColor({0.9, 0.2, 0.2, 1});
    failedMark_->setCornerRadius(10);
    failedMark_->setClipsToBounds(true);
    failedMark_->setHidden(true);
    content->addSubview(failedMark_);
    // Both views get the same place, vertically centred on the bubble and 5 to its left, so the
    // model's two flags decide which of them shows there.
    for (kit::View* beside : {static_cast<kit::View*>(indicator_.get()), static_cast<kit::View*>(failedMark_.get())})
        kit::makeConstraints(*beside, [&](kit::ConstraintMaker& make) {
            make.centerY().equalTo(bubbleWrapper().centerYAnchor());
            make.right().equalTo(bubbleWrapper().leftAnchor()).offset(-5);
        });
    // Only the mark gets a fixed size: 20 x 20 with the corner radius of 10 makes it a circle. The
    // spinner keeps its own size.
    kit::makeConstraints(*failedMark_, [&](kit::ConstraintMaker& make) { make.size().equalTo(kit::Size{20, 20}); });
}

void DDChatMCell::fillContentWithModel(const std::shared_ptr<DDChatCellModel>& model)
{
    ZDChatBaseCell::fillContentWithModel(model);
    // A null model reads as neither sending nor failed, so a reused row stops its spinner and
    // hides its mark.
    setSending(model && model->sending);
    setFailed(model && model->sendFailed);
}

void DDChatMCell::setSending(bool sending)
{
    if (sending)
        indicator_->startAnimating();
    else
        indicator_->stopAnimating();
}

void DDChatMCell::setFailed(bool failed)
{
    failedMark_->setHidden(!failed);
}
