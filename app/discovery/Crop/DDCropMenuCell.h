#pragma once
// A category in the crop picker's menu: its name centred on light grey, and while selected a white
// background with a green bar along the leading edge.
#include "kit/ui/lists/TableViewCell.h"

#include <memory>
#include <string>

namespace kit {
class ImageView;
class Label;
} // namespace kit

class DDCropMenuCell : public kit::TableViewCell {
public:
    explicit DDCropMenuCell(
        kit::TableViewCellStyle style = kit::TableViewCellStyle::Default, std::string reuseIdentifier = {});

    std::shared_ptr<kit::Label> titleLabel() const { return titleLabel_.lock(); }
    std::shared_ptr<kit::ImageView> barView() const { return barView_.lock(); }

    void setSelected(bool selected, bool animated = false) override;

private:
    std::weak_ptr<kit::Label> titleLabel_;
    std::weak_ptr<kit::ImageView> barView_;
};
