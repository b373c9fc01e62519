/*
 * Builds the pieces every search row shares, on views it is handed: a grey pressed background, a
 * bottom hairline, and the filling of a label from an optional highlighted text. The helpers keep
 * no state. Each call adds a new view or sets a label, so a cell calls them once while it is
 * built.
 */
#include "app/discovery/Search/TLSearchRowParts.h"

#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/Category/UIImage+Additions.h"
#include "app/Library/Widget/TLSepLineView.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/controls/Label.h"
#include "kit/ui/lists/TableViewCell.h"

namespace TLSearchRowParts {

void useGreySelection(kit::TableViewCell& cell)
{
    auto background = std::make_shared<kit::View>();
    background->setBackgroundColor(UIColor::dd_commonBackGroundColor());
    cell.setSelectedBackgroundView(std::move(background));
}

void addSeparator(kit::View& content)
{
    auto line = std::make_shared<TLSepLineView>();
    content.addSubview(line);
    kit::makeConstraints(*line, [&](kit::ConstraintMaker& make) {
        // Inset by kLeading on the leading side only, so the line starts under the row's text and
        // runs to the trailing edge.
        make.leading().equalTo(content).offset(kLeading);
        make.trailing().bottom().equalTo(content);
        make.height().equalTo(UIImage::dd_hairline());
    });
}

void show(kit::Label& label, const std::optional<kit::AttributedString>& text)
{
    // A missing text sets an empty one rather than keeping the old text, so a reused label drops
    // what the previous row showed.
    if (text)
        label.setAttributedText(*text);
    else
        label.setText("");
}

} // namespace TLSearchRowParts
