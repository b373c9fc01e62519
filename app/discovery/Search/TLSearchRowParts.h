#pragma once
// What the search rows share: their leading inset, the grey pressed background, the separator
// along the bottom and the way a highlighted text (or none) goes into a label.
#include "kit/graphics/AttributedString.h"

#include <optional>

namespace kit {
class Label;
class TableViewCell;
class View;
} // namespace kit

namespace TLSearchRowParts {

inline constexpr double kLeading = 17;

// A pressed or selected row shows dd_commonBackGroundColor.
void useGreySelection(kit::TableViewCell& cell);
// A hairline from the leading inset to the trailing edge, at the bottom of the content.
void addSeparator(kit::View& content);
// The highlighted text, or an empty label for none.
void show(kit::Label& label, const std::optional<kit::AttributedString>& text);

} // namespace TLSearchRowParts
