/*
 * Keeps a cell's layers in order: the plain background at subview index 0, the selected background
 * just above it, and the content view made in the constructor above both. Highlight and selection
 * setters only record their flag and call updateSelectedBackground, which hides, creates, inserts
 * or shows the selected background as needed. layoutBackgrounds stretches both backgrounds over
 * the bounds.
 */
#include "kit/ui/lists/ListCell.h"

namespace kit {

// The content view takes the cell's size at origin zero, so it fills the cell in the cell's own
// coordinates.
ListCell::ListCell(const Rect& frame) : ReusableView(frame), contentView_(std::make_shared<View>(Rect{{}, frame.size}))
{
    addSubview(contentView_);
}

ListCell::~ListCell() = default;

void ListCell::setBackgroundView(std::shared_ptr<View> view)
{
    // The old background leaves the view tree before the new one goes in at index 0, under
    // everything else.
    if (backgroundView_)
        backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    if (backgroundView_)
        insertSubview(backgroundView_, 0);
    setNeedsLayout();
}

void ListCell::setSelectedBackgroundView(std::shared_ptr<View> view)
{
    if (selectedBackgroundView_)
        selectedBackgroundView_->removeFromSuperview();
    selectedBackgroundView_ = std::move(view);
    updateSelectedBackground();
}

void ListCell::setHighlighted(bool highlighted, bool)
{
    highlighted_ = highlighted;
    updateSelectedBackground();
}

void ListCell::setSelected(bool selected, bool)
{
    selected_ = selected;
    updateSelectedBackground();
}

void ListCell::updateSelectedBackground()
{
    if (!showsSelectedBackground()) {
        if (selectedBackgroundView_)
            selectedBackgroundView_->setHidden(true);
        return;
    }
    if (!selectedBackgroundView_)
        selectedBackgroundView_ = makeSelectedBackground();
    if (!selectedBackgroundView_)
        return;
    // Inserted only when not already a subview, so repeated highlight changes keep it in place.
    if (selectedBackgroundView_->superview() != this) {
        // Above the plain background, below everything the cell shows.
        std::size_t index = backgroundView_ && backgroundView_->superview() == this ? 1 : 0;
        insertSubview(selectedBackgroundView_, index);
    }
    selectedBackgroundView_->setHidden(false);
    setNeedsLayout();
}

void ListCell::prepareForReuse()
{
    // Goes through the virtual setters, so a subclass that overrides them also sees the reset.
    setHighlighted(false);
    setSelected(false);
}

void ListCell::layoutBackgrounds()
{
    if (backgroundView_)
        backgroundView_->setFrame(bounds());
    if (selectedBackgroundView_)
        selectedBackgroundView_->setFrame(bounds());
}

} // namespace kit
