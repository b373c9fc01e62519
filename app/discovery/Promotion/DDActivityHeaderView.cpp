/*
 * Builds the activity card that the promotions screen and the activity pop-up share. make()
 * creates the view as a shared object first and then calls setUp(), which styles the outer view
 * and lays out a control, a picture and a title inside it. setEvent() fills in the title later and
 * requests the thumbnail. The control is the tap target owners wire up; the picture and the title
 * pass touches through to it. The subviews are held here as well as by the view tree.
 */
#include "app/discovery/Promotion/DDActivityHeaderView.h"

#include "app/Library/Category/NSString+Additions.h"
#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/Category/UIImage+Additions.h"
#include "app/Library/Category/UILabel+DD.h"
#include "app/Library/Category/UIView+Additions.h"
#include "app/Library/Model/TLHomeActivityModel.h"
#include "app/Library/Widget/DDImageView.h"
#include "kit/imagecache/WebImage.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/controls/Control.h"

std::shared_ptr<DDActivityHeaderView> DDActivityHeaderView::make()
{
    auto header = std::make_shared<DDActivityHeaderView>();
    header->setUp();
    return header;
}

void DDActivityHeaderView::setUp()
{
    setBackgroundColor(kit::Color::white(1));
    // The inner control's radius is 9, one less than this radius, because it sits 5 points in.
    setCornerRadius(10);
    setBorderWidth(UIImage::dd_hairline());
    setBorderColor(UIColor::dd_separatorColor());

    control_ = std::make_shared<kit::Control>();
    control_->setBackgroundColor(kit::Color::white(1));
    control_->setClipsToBounds(true);
    control_->setCornerRadius(9);
    addSubview(control_);
    kit::makeConstraints(*control_, [&](kit::ConstraintMaker& make) {
        // On an 80-point card the control is therefore 70 high and 10 narrower than the card.
        make.edges().equalTo(this).insets({5, 5, 5, 5});
    });

    pictureView_ = std::make_shared<DDImageView>(UIImage::dd_placeHolderImg());
    UIView::dd_contentWeaker(*pictureView_);
    pictureView_->setContentMode(kit::ContentMode::ScaleAspectFill);
    // The control takes the tap wherever it lands.
    pictureView_->setUserInteractionEnabled(false);
    control_->addSubview(pictureView_);
    // The picture takes the control's full height and a fixed width of 88 at its right edge.
    kit::makeConstraints(*pictureView_, [&](kit::ConstraintMaker& make) {
        make.trailing().top().bottom().equalTo(control_);
        make.width().equalTo(88);
    });

    titleLabel_ = UILabel::dd_labelWithFontSize(13, UIColor::dd_textColorA(), 0);
    // Stays empty until setEvent() runs.
    titleLabel_->setText("");
    titleLabel_->setUserInteractionEnabled(false);
    control_->addSubview(titleLabel_);
    kit::makeConstraints(*titleLabel_, [&](kit::ConstraintMaker& make) {
        // 18 points in from the left and 5 points in from the top and bottom of the control.
        make.leading().equalTo(control_).offset(18);
        make.top().equalTo(control_).offset(5);
        make.bottom().equalTo(control_).offset(-5);
        make.trailing().equalTo(pictureView_->trailingAnchor()).offset(-5);
    });
}

void DDActivityHeaderView::setEvent(const TLHomeActivityModel& event)
{
    // The title is set every time, even when the event has no thumbnail.
    titleLabel_->setText(event.title);
    if (event.picThumbs.empty())
        return;
    // Only the first thumbnail is used, and only when it converts to a URL; otherwise the picture
    // stays as it was.
    if (auto thumb = NSString::converToURL(event.picThumbs.front()))
        // The grey stays while the picture loads and when it cannot be had.
        kit::setImageWithURL(*pictureView_, thumb->string(), UIImage::dd_placeHolderImg(), kit::ImageLoadOptions::Tile);
}
