#pragma once
// The row of one matching question: its text on one line and its second text below, both with the
// matched words highlighted. The item's highlighted texts are made when it is mapped; the row only
// shows them. The row keeps no item.
#include "kit/graphics/AttributedString.h"
#include "kit/ui/lists/TableViewCell.h"

#include <memory>
#include <optional>
#include <string>

namespace kit {
class MadeConstraint;
}
class TLSearchResultItemModel;

class TLSearchQuestionCell : public kit::TableViewCell {
public:
    explicit TLSearchQuestionCell(
        kit::TableViewCellStyle style = kit::TableViewCellStyle::Default, std::string reuseIdentifier = {});

    // The item's texts; no gap above an empty second text.
    void setItemModel(const TLSearchResultItemModel& item);
    void setTitle(
        const std::optional<kit::AttributedString>& title, const std::optional<kit::AttributedString>& subTitle);

    std::shared_ptr<kit::Label> titleLabel() const { return titleLabel_.lock(); }
    std::shared_ptr<kit::Label> subTitleLabel() const { return subTitleLabel_.lock(); }

private:
    std::weak_ptr<kit::Label> titleLabel_;
    std::weak_ptr<kit::Label> subTitleLabel_;
    std::shared_ptr<kit::MadeConstraint> subTopCS_;
};
