/*
 * Three kinds of separator row share one builder, and each kind's cell() makes its cell through
 * the shared pointer. The builder then gives the cell the common background, turns off the
 * selection highlight and adds the hairlines that its kind asks for.
 */
#include "app/Library/Widget/TLSepCell.h"

#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/Category/UIView+Additions.h"

namespace {

// The borders are added to the finished cell, which the builder then returns; top and bottom
// choose which hairlines it gets.
template <class Cell> std::shared_ptr<Cell> make(std::string reuseIdentifier, bool top, bool bottom)
{
    auto cell = std::make_shared<Cell>(std::move(reuseIdentifier));
    cell->contentView()->setBackgroundColor(UIColor::dd_commonBackGroundColor());
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    // Each flag adds only its own border. No cell() passes both as false, so every row gets at
    // least one hairline.
    if (top)
        UIView::dd_addTopBorder(*cell);
    if (bottom)
        UIView::dd_addBottomBorder(*cell);
    return cell;
}

} // namespace

// All three kinds use the default style; only the identifier varies.
TLSepCell::TLSepCell(std::string reuseIdentifier)
    : kit::TableViewCell(kit::TableViewCellStyle::Default, std::move(reuseIdentifier))
{
}

std::shared_ptr<TLSepCell> TLSepCell::cell(std::string reuseIdentifier)
{
    return make<TLSepCell>(std::move(reuseIdentifier), true, true);
}

TLTopSepCell::TLTopSepCell(std::string reuseIdentifier)
    : kit::TableViewCell(kit::TableViewCellStyle::Default, std::move(reuseIdentifier))
{
}

std::shared_ptr<TLTopSepCell> TLTopSepCell::cell(std::string reuseIdentifier)
{
    return make<TLTopSepCell>(std::move(reuseIdentifier), false, true);
}

TLBottomSepCell::TLBottomSepCell(std::string reuseIdentifier)
    : kit::TableViewCell(kit::TableViewCellStyle::Default, std::move(reuseIdentifier))
{
}

std::shared_ptr<TLBottomSepCell> TLBottomSepCell::cell(std::string reuseIdentifier)
{
    return make<TLBottomSepCell>(std::move(reuseIdentifier), true, false);
}
