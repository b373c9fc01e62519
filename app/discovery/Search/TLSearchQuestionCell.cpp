/*
 * Builds a question row from two labels in the content view, a one-line title above a wrapping
 * subtitle, with grey selection and a separator from the shared row parts. The subtitle's top
 * constraint is kept, so setItemModel can close the gap when there is no second text.
 */
#include "app/discovery/Search/TLSearchQuestionCell.h"

#include "app/discovery/Search/TLSearchResultModel.h"
#include "app/discovery/Search/TLSearchRowParts.h"
#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/Category/UILabel+DD.h"
#include "kit/ui/constraints/ConstraintMaker.h"

namespace {

constexpr double kSubtitleGap = 10;

} // namespace

TLSearchQuestionCell::TLSearchQuestionCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier))
{
    TLSearchRowParts::useGreySelection(*this);
    auto& content = *contentView();

    auto title = UILabel::dd_labelWithFontSize(14, UIColor::dd_textColorB(), 1);
    content.addSubview(title);
    kit::makeConstraints(*title, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(content).offset(TLSearchRowParts::kLeading);
        make.top().equalTo(content).offset(15);
        make.trailing().equalTo(content).offset(-10);
    });
    titleLabel_ = title;

    auto subTitle = UILabel::dd_labelWithFontSize(14, UIColor::dd_textColorB(), 0);
    content.addSubview(subTitle);
    kit::makeConstraints(*subTitle, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(content).offset(TLSearchRowParts::kLeading);
        make.trailing().equalTo(content).offset(-10);
        // Kept so its offset can change per item; with the bottom tie below, the two labels set
        // the row's height.
        subTopCS_ = make.top().equalTo(title->bottomAnchor()).offset(kSubtitleGap);
        make.bottom().equalTo(content).offset(-15);
    });
    subTitleLabel_ = subTitle;

    TLSearchRowParts::addSeparator(content);
}

void TLSearchQuestionCell::setItemModel(const TLSearchResultItemModel& item)
{
    setTitle(item.attrContent(), item.attrExtra());
    // A missing text and one with an empty string both count as none; then the offset is 0 and the
    // empty subtitle sits right on the title's bottom.
    const bool hasSubtitle = item.attrExtra() && !item.attrExtra()->string().empty();
    subTopCS_->offset(hasSubtitle ? kSubtitleGap : 0);
}

void TLSearchQuestionCell::setTitle(
    const std::optional<kit::AttributedString>& title, const std::optional<kit::AttributedString>& subTitle)
{
    // Both labels are always set, so a reused row keeps nothing from its last item.
    TLSearchRowParts::show(*titleLabel(), title);
    TLSearchRowParts::show(*subTitleLabel(), subTitle);
}
