/*
 * Lays out a section header or footer. contentView fills the bounds, and the grey 14-point title
 * spans it inset by the table cells' 15-point margin on both sides, so titles line up with row
 * text.
 */
#include "kit/ui/lists/TableViewHeaderFooterView.h"

#include "kit/ui/controls/Label.h"
#include "kit/ui/lists/TableViewCell.h"

#include <algorithm>

namespace kit {

TableViewHeaderFooterView::TableViewHeaderFooterView(const Rect& frame)
    : View(frame), contentView_(std::make_shared<View>()), textLabel_(std::make_shared<Label>())
{
    setBackgroundColor({0.97, 0.97, 0.97, 1});
    textLabel_->setFont(Font::systemFont(14));
    textLabel_->setTextColor({0.43, 0.43, 0.45, 1});
    addSubview(contentView_);
    contentView_->addSubview(textLabel_);
}

TableViewHeaderFooterView::~TableViewHeaderFooterView() = default;

void TableViewHeaderFooterView::layoutSubviews()
{
    contentView_->setFrame(bounds());
    const double margin = TableViewCell::margin;
    textLabel_->setFrame({margin, 0, std::max(0.0, bounds().width() - 2 * margin), bounds().height()});
}

} // namespace kit
