#pragma once
// What table rows and collection items have in common: contentView holds what the cell shows; a
// background view sits behind it, and the selected background over that while the cell is
// highlighted or selected. Lists reuse cells (ReusableView.h).
#include "kit/ui/lists/ReusableView.h"

#include <memory>

namespace kit {

class ListCell : public ReusableView {
public:
    ~ListCell() override;

    View* contentView() const { return contentView_.get(); }
    View* backgroundView() const { return backgroundView_.get(); }
    void setBackgroundView(std::shared_ptr<View> view);
    View* selectedBackgroundView() const { return selectedBackgroundView_.get(); }
    void setSelectedBackgroundView(std::shared_ptr<View> view);

    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted, bool animated = false);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected, bool animated = false);

    // Clears highlight and selection; subclasses add their own.
    void prepareForReuse() override;

protected:
    explicit ListCell(const Rect& frame);

    // While highlighted or selected, unless a subclass says otherwise.
    virtual bool showsSelectedBackground() const { return highlighted_ || selected_; }
    // The selected background shown when none was set; none by default.
    virtual std::shared_ptr<View> makeSelectedBackground() const { return nullptr; }
    // Shows or hides the selected background after highlight, selection or the view changed.
    virtual void updateSelectedBackground();
    // Both backgrounds fill the cell.
    void layoutBackgrounds();

private:
    std::shared_ptr<View> contentView_;
    std::shared_ptr<View> backgroundView_;
    std::shared_ptr<View> selectedBackgroundView_;
    bool highlighted_ = false;
    bool selected_ = false;
};

} // namespace kit
