/*
 * Builds the crop picker's category row from two pieces. The first is a one-line title centred in
 * a light grey content view, kept no wider than the row. The second is a green bar, four wide,
 * pinned to the leading edge and shown by setSelected only while the row is selected.
 */
#include "app/discovery/Crop/DDCropMenuCell.h"

#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/Category/UIImage+Additions.h"
#include "app/Library/Category/UILabel+DD.h"
#include "app/Library/Category/UIView+Additions.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/controls/ImageView.h"
#include "kit/ui/controls/Label.h"

namespace {

constexpr double kBarWidth = 4;

} // namespace

DDCropMenuCell::DDCropMenuCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier))
{
    kit::View* content = contentView();
    content->setBackgroundColor(kit::Color::white(247 / 255.0));
    // While selected, the row shows this plain view, which is turned white on the next line, in
    // place of the grey 247/255 content.
    setSelectedBackgroundView(std::make_shared<kit::View>());
    selectedBackgroundView()->setBackgroundColor(kit::Color::white(1));
    UIView::dd_addBottomBorder(*content);

    auto title = UILabel::dd_labelWithFontSize(15, UIColor::dd_textColorA(), 1);
    content->addSubview(title);
    kit::makeConstraints(*title, [&](kit::ConstraintMaker& make) {
        make.center().equalTo(content);
        make.width().lessThanOrEqualTo(content);
    });
    titleLabel_ = title;

    auto bar = std::make_shared<kit::ImageView>(UIImage::dd_imageWithColor(UIColor::dd_lightGreenColor()));
    bar->setBackgroundColor(UIColor::dd_lightGreenColor());
    // Starts hidden; only setSelected shows it.
    bar->setHidden(true);
    content->addSubview(bar);
    kit::makeConstraints(*bar, [&](kit::ConstraintMaker& make) {
        make.leading().top().bottom().equalTo(content);
        make.width().equalTo(kBarWidth);
    });
    barView_ = bar;
}

void DDCropMenuCell::setSelected(bool selected, bool animated)
{
    // The base class handles selection first, so the white background and the bar change together.
    // If the bar's weak reference has expired, the row skips the bar.
    kit::TableViewCell::setSelected(selected, animated);
    if (auto bar = barView())
        bar->setHidden(!selected);
}
