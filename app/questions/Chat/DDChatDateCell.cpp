/*
 * Builds the row that shows a time label: make constructs the cell and then calls build, which
 * lays a transparent cell under a grey 22-high rounded pill holding white centred text. The pill
 * is centred on the row and at least 80 wide, and it grows with the text.
 */
#include "app/questions/Chat/DDChatDateCell.h"

#include "app/Library/Category/UIFont+customFontOfSize.h"
#include "app/Library/Category/UIImage+Additions.h"
#include "app/Library/Category/UIView+Additions.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/controls/ImageView.h"
#include "kit/ui/controls/Label.h"

std::shared_ptr<DDChatDateCell> DDChatDateCell::make(std::string reuseIdentifier)
{
    // Construction only sets the cell's style and identifier; the subviews come from build, so
    // cells are made through make.
    auto cell = std::make_shared<DDChatDateCell>(std::move(reuseIdentifier));
    cell->build();
    return cell;
}

DDChatDateCell::DDChatDateCell(std::string reuseIdentifier)
    : kit::TableViewCell(kit::TableViewCellStyle::Default, std::move(reuseIdentifier))
{
}

void DDChatDateCell::build()
{
    const kit::Color clear{0, 0, 0, 0};
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    // The cell and its content are cleared so that only the pill shows on the screen's background.
    setBackgroundColor(clear);
    kit::View* content = contentView();
    content->setBackgroundColor(clear);

    const kit::Color grey{202 / 255.0, 203 / 255.0, 204 / 255.0, 0.8};
    // The image's height of 22 matches the pill's height constraint below, so the rounded ends are
    // not stretched.
    auto pill = std::make_shared<kit::ImageView>(UIImage::dd_roundImageWithHeight(22, grey, std::nullopt));
    UIView::dd_contentWeaker(*pill);
    content->addSubview(pill);
    kit::makeConstraints(*pill, [&](kit::ConstraintMaker& make) {
        make.centerX().equalTo(content);
        // The pill sits 2 below the row's centre.
        make.centerY().equalTo(content).offset(2);
        make.height().equalTo(22);
        make.width().greaterThanOrEqualTo(80);
    });

    timeLabel_ = std::make_shared<kit::Label>();
    timeLabel_->setFont(UIFont::customFontOfSize(11));
    timeLabel_->setTextAlignment(kit::TextAlignment::Center);
    timeLabel_->setTextColor({1, 1, 1, 1});
    pill->addSubview(timeLabel_);
    // The pill hugs weakly: at least 13 each side of the text, else as narrow as it may be.
    kit::makeConstraints(*timeLabel_, [&](kit::ConstraintMaker& make) {
        make.center().equalTo(pill);
        // A 40-wide text needs a 66-wide pill, so the 80 minimum wins; a 100-wide text makes the
        // pill at least 126.
        make.left().greaterThanOrEqualTo(pill).offset(13);
        make.right().lessThanOrEqualTo(pill).offset(-13);
    });
}
