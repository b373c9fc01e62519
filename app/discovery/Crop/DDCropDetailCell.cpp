/*
 * A table cell for one crop: a 94×70 thumbnail at the top left, a name beside it and an add button
 * at the right, laid out once by constraints in the constructor. setCropModel refills them on each
 * reuse. The add button passes the crop to the delegate only while the crop is not yet selected.
 */
#include "app/discovery/Crop/DDCropDetailCell.h"

#include "app/Library/Category/NSString+Additions.h"
#include "app/Library/Category/UIButton+DD.h"
#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/Category/UIImage+Additions.h"
#include "app/Library/Category/UILabel+DD.h"
#include "app/Library/Category/UIView+Additions.h"
#include "app/Library/Model/DDCrop.h"
#include "app/Library/Widget/DDButton.h"
#include "app/Library/Widget/DDImageView.h"
#include "app/resources/DDImages.h"
#include "kit/imagecache/WebImage.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/controls/Label.h"

DDCropDetailCell::DDCropDetailCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier))
{
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    kit::View* content = contentView();
    UIView::dd_addBottomBorder(*content);

    auto picture = std::make_shared<DDImageView>(UIImage::dd_placeHolderImg());
    content->addSubview(picture);
    kit::makeConstraints(*picture, [&](kit::ConstraintMaker& make) {
        // The picture is pinned 1 from the leading edge and 15 from the top; the name aligns with
        // its top.
        make.leading().equalTo(content).offset(1);
        make.top().equalTo(content).offset(15);
        make.size().equalTo(kit::Size{94, 70});
    });
    cropImageView_ = picture;

    auto add = DDButton::buttonWithType(kit::ButtonType::System);
    add->setImage(UIImage::dd_originalImage(*DDImages::imageNamed("crop_add")), kit::ControlState::Normal);
    UIView::dd_contentStronger(*add);
    // The button lives inside this row.
    UIButton::dd_addTarget(*add, [this](kit::Control&) { addAction(); });
    content->addSubview(add);
    kit::makeConstraints(*add, [&](kit::ConstraintMaker& make) {
        make.centerY().equalTo(content);
        make.trailing().equalTo(content).offset(-17);
    });
    addBtn_ = add;

    auto name = UILabel::dd_labelWithFontSize(17, UIColor::dd_textColorA(), 2);
    content->addSubview(name);
    kit::makeConstraints(*name, [&](kit::ConstraintMaker& make) {
        make.top().equalTo(picture);
        make.leading().equalTo(picture->trailingAnchor()).offset(10);
        // Up to 10 before the button, whatever the name: a label sized by its own text would keep the
        // width of the name the reused row showed before and wrap a longer one early.
        make.trailing().equalTo(add->leadingAnchor()).offset(-10);
    });
    nameLabel_ = name;
}

void DDCropDetailCell::setCropModel(const std::shared_ptr<DDCrop>& crop)
{
    cropModel_ = crop;
    auto picture = cropImageView();
    // There is an address only for a crop whose thumbnail converts; an empty thumbnail also takes
    // the placeholder branch.
    const auto address = crop ? NSString::converToURL(crop->picThumb) : std::nullopt;
    if (address && !crop->picThumb.empty())
        kit::setImageWithURL(*picture, address->string(), UIImage::dd_placeHolderImg(), kit::ImageLoadOptions::Tile);
    else {
        // Cancelling any earlier load keeps a reused row from getting the previous crop's
        // thumbnail after the placeholder.
        kit::cancelCurrentImageLoad(*picture);
        picture->setImage(UIImage::dd_placeHolderImg());
    }
    nameLabel()->setText(crop ? crop->name : std::string());
    // Hidden for crops already selected; shown for a null crop, whose tap then does nothing.
    addBtn()->setHidden(crop && crop->selected);
}

void DDCropDetailCell::addAction()
{
    auto crop = cropModel();
    // With no crop, or one already selected, the tap does nothing.
    if (!crop || crop->selected)
        return;
    // With no delegate left, the tap is dropped.
    if (auto target = delegate())
        target->cropDetailCell(*this, crop);
}
