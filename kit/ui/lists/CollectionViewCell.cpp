#include "kit/ui/lists/CollectionViewCell.h"

namespace kit {

CollectionViewCell::CollectionViewCell(const Rect& frame)
    : ReusableView(frame), contentView_(std::make_shared<View>(Rect{{}, frame.size}))
{
    addSubview(contentView_);
}

CollectionViewCell::~CollectionViewCell() = default;

void CollectionViewCell::setBackgroundView(std::shared_ptr<View> view)
{
    if (backgroundView_)
        backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    if (backgroundView_)
        insertSubview(backgroundView_, 0);
    setNeedsLayout();
}

void CollectionViewCell::setSelectedBackgroundView(std::shared_ptr<View> view)
{
    if (selectedBackgroundView_)
        selectedBackgroundView_->removeFromSuperview();
    selectedBackgroundView_ = std::move(view);
    if (selectedBackgroundView_)
        insertSubview(selectedBackgroundView_, backgroundView_ ? 1 : 0);
    updateSelectedBackground();
    setNeedsLayout();
}

void CollectionViewCell::setHighlighted(bool highlighted)
{
    highlighted_ = highlighted;
    updateSelectedBackground();
}

void CollectionViewCell::setSelected(bool selected)
{
    selected_ = selected;
    updateSelectedBackground();
}

void CollectionViewCell::updateSelectedBackground()
{
    if (selectedBackgroundView_)
        selectedBackgroundView_->setHidden(!highlighted_ && !selected_);
}

void CollectionViewCell::prepareForReuse()
{
    setHighlighted(false);
    setSelected(false);
}

void CollectionViewCell::layoutSubviews()
{
    contentView_->setFrame(bounds());
    if (backgroundView_)
        backgroundView_->setFrame(bounds());
    if (selectedBackgroundView_)
        selectedBackgroundView_->setFrame(bounds());
}

} // namespace kit
