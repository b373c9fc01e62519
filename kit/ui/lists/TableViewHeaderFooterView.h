#pragma once
// The view over or under a table's section: what it shows goes into contentView; textLabel shows
// the section's title, which is how a table draws the titles its data source gives.
#include "kit/ui/View.h"

#include <memory>

namespace kit {

class Label;

class TableViewHeaderFooterView : public View {
public:
    explicit TableViewHeaderFooterView(const Rect& frame = {});
    ~TableViewHeaderFooterView() override;

    View* contentView() const { return contentView_.get(); }
    Label* textLabel() const { return textLabel_.get(); }

    void layoutSubviews() override;

private:
    std::shared_ptr<View> contentView_;
    std::shared_ptr<Label> textLabel_;
};

} // namespace kit
