/*
 * Builds the two title rows of a section: a header that cannot be selected, and a footer that
 * greys while pressed. Each constructor lays out its views once and keeps only a weak pointer to
 * its title label, which the content view owns. setTitle writes through that pointer, so it is
 * called after construction to fill a reused row.
 */
#include "app/discovery/Search/TLSearchTitleCells.h"

#include "app/discovery/Search/TLSearchRowParts.h"
#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/Category/UILabel+DD.h"
#include "app/Library/Category/UIView+Additions.h"
#include "app/Library/Widget/DDImageView.h"
#include "app/resources/DDImages.h"
#include "kit/ui/constraints/ConstraintMaker.h"

TLSearchHeaderCell::TLSearchHeaderCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier))
{
    // The header takes no tap, so it gets no pressed colour. Its height comes from the label's
    // 15-point insets above and below.
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    auto& content = *contentView();
    auto title = UILabel::dd_labelWithFontSize(14, UIColor::dd_textColorB(), 1);
    content.addSubview(title);
    kit::makeConstraints(*title, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(content).offset(TLSearchRowParts::kLeading);
        make.top().equalTo(content).offset(15);
        make.bottom().equalTo(content).offset(-15);
    });
    titleLabel_ = title;
    TLSearchRowParts::addSeparator(content);
}

void TLSearchHeaderCell::setTitle(const std::string& title)
{
    titleLabel()->setText(title);
}

TLSearchFooterCell::TLSearchFooterCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier))
{
    TLSearchRowParts::useGreySelection(*this);
    auto& content = *contentView();
    auto title = UILabel::dd_labelWithFontSize(15, UIColor::dd_textBlueColor(), 1);
    content.addSubview(title);
    kit::makeConstraints(*title, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(content).offset(TLSearchRowParts::kLeading);
        make.top().equalTo(content).offset(15);
    });
    titleLabel_ = title;

    // The 8-point grey strip sits 15 points under the title and closes the row. Its bottom pin is
    // only medium priority, so a row height set by the table can break that pin rather than the
    // strip's height or spacing.
    auto strip = std::make_shared<kit::View>();
    strip->setBackgroundColor(UIColor::dd_commonBackGroundColor());
    content.addSubview(strip);
    UIView::dd_addTopBorder(*strip);
    kit::makeConstraints(*strip, [&](kit::ConstraintMaker& make) {
        make.leading().trailing().equalTo(content);
        make.bottom().equalTo(content).priorityMedium();
        make.height().equalTo(8);
        make.top().equalTo(title->bottomAnchor()).offset(15);
    });

    // The arrow is centred on the title line, not on the whole row, so it stays clear of the
    // strip.
    auto arrow = std::make_shared<DDImageView>(DDImages::imageNamed("home_icon_arrow"));
    content.addSubview(arrow);
    kit::makeConstraints(*arrow, [&](kit::ConstraintMaker& make) {
        make.centerY().equalTo(title);
        make.trailing().equalTo(content).offset(-15);
    });
}

void TLSearchFooterCell::setTitle(const std::string& title)
{
    titleLabel()->setText(title);
}
