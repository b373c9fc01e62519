#pragma once
// An item of a collection view. What it shows goes into contentView, which fills the cell; the
// selected background shows while the item is highlighted or selected. Collections reuse cells
// (ReusableView.h).
#include "kit/ui/lists/ReusableView.h"

#include <memory>

namespace kit {

class CollectionViewCell : public ReusableView {
public:
    explicit CollectionViewCell(const Rect& frame = {});
    ~CollectionViewCell() override;

    View* contentView() const { return contentView_.get(); }
    View* backgroundView() const { return backgroundView_.get(); }
    void setBackgroundView(std::shared_ptr<View> view);
    View* selectedBackgroundView() const { return selectedBackgroundView_.get(); }
    void setSelectedBackgroundView(std::shared_ptr<View> view);

    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);

    // Clears highlight and selection; subclasses add their own.
    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    void updateSelectedBackground();

    std::shared_ptr<View> contentView_;
    std::shared_ptr<View> backgroundView_;
    std::shared_ptr<View> selectedBackgroundView_;
    bool highlighted_ = false;
    bool selected_ = false;
};

} // namespace kit
