/*
 * Keeps a horizontal, scrollable line of square photo views inside a transparent scroll view, and
 * puts a delete button on each photo. addImageView and removeImageView change the ordered
 * imageViewArr_. placeImageViews then rebuilds every photo's constraints so that each one follows
 * the one before it. The intrinsic height changes with whether any photo is there. A delete tap
 * goes from the button to its superview, which is the photo, and on through removeImageView, which
 * calls the delete block last so the owner hears of a photo already gone from the line.
 */
#include "app/questions/Ask/DDAskImageContainerView.h"

#include "app/Library/Category/UIButton+DD.h"
#include "app/Library/Category/UIView+Additions.h"
#include "app/Library/Widget/DDButton.h"
#include "app/Library/Widget/DDScrollContentView.h"
#include "app/resources/DDImages.h"
#include "kit/foundation/BindWeak.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/controls/ImageView.h"
#include "kit/ui/lists/ScrollView.h"

#include <algorithm>

// The constructor is private, so every row is made here and gets its scroll view and holder before
// it is handed out.
std::shared_ptr<DDAskImageContainerView> DDAskImageContainerView::initWithFrame(const kit::Rect& frame)
{
    std::shared_ptr<DDAskImageContainerView> row(new DDAskImageContainerView(frame));
    row->containerViewCommonInit();
    return row;
}

void DDAskImageContainerView::containerViewCommonInit()
{
    setBackgroundColor(kit::Color::white(0, 0));
    auto scroll = std::make_shared<kit::ScrollView>();
    scroll->setBackgroundColor(kit::Color::white(0, 0));
    addSubview(scroll);
    // The scroll view fills the row exactly; its scrollable size comes from the holder's
    // constraints below.
    kit::makeConstraints(*scroll, [&](kit::ConstraintMaker& make) { make.edges().equalTo(this); });
    auto holder = std::make_shared<DDScrollContentView>();
    holder->setBackgroundColor(kit::Color::white(0, 0));
    scroll->addSubview(holder);
    kit::makeConstraints(*holder, [&](kit::ConstraintMaker& make) {
        make.leading().top().equalTo(scroll);
        // Trailing and height at 999 let the holder stretch wider than the scroll view when the
        // photos need more room, which is what makes the line scroll sideways; otherwise it
        // matches the scroll view.
        make.trailing().equalTo(scroll).priority(999);
        make.height().equalTo(scroll).priority(999);
    });
    // holderView_ is weak, and holderView() locks it on each use.
    holderView_ = holder;
}

void DDAskImageContainerView::addImageView(const std::shared_ptr<kit::ImageView>& imageView)
{
    auto button = DDButton::buttonWithType(kit::ButtonType::Custom);
    button->setImage(DDImages::imageNamed("imgDeleteBtn"), kit::ControlState::Normal);
    // The target binds the row weakly, so the button, which lives inside one of the row's photos,
    // does not hold the row.
    UIButton::dd_addTarget(*button,
        kit::bindWeak(this, [](DDAskImageContainerView& self, kit::Control& pressed) { self.deleteBtn(pressed); }));
    imageView->addSubview(button);
    // deleteBtn finds the photo as the button's superview, so the button must stay a direct
    // subview of its photo.
    kit::makeConstraints(*button, [&](kit::ConstraintMaker& make) { make.top().trailing().equalTo(imageView); });
    UIView::dd_contentWeaker(*imageView);
    holderView()->addSubview(imageView);
    imageViewArr_.push_back(imageView);
    // The whole line is laid out again; the new view is last and follows the previous last view.
    placeImageViews();
    // Going from zero photos to one changes the intrinsic height from 0 to 85.
    invalidateIntrinsicContentSize();
}

void DDAskImageContainerView::removeImageView(const std::shared_ptr<kit::View>& view)
{
    auto imageView = std::dynamic_pointer_cast<kit::ImageView>(view);
    // A view that is not an image view is ignored, and the block is not called.
    if (!imageView)
        return;
    // A view that is not in the line leaves the array unchanged, but it is still taken from its
    // superview and the block still runs.
    std::erase(imageViewArr_, imageView);
    imageView->removeFromSuperview();
    invalidateIntrinsicContentSize();
    // Placing again closes the gap: the photo after the removed one now follows the photo before
    // it.
    placeImageViews();
    // deleteBlock() returns a copy taken under the lock, so the block runs without the mutex held
    // and may call setDeleteBlock itself.
    if (auto block = deleteBlock())
        block(imageView);
}

void DDAskImageContainerView::deleteBtn(kit::Control& button)
{
    // The button was added straight onto its photo view, so its superview is that photo.
    if (auto* photo = button.superview())
        removeImageView(photo->shared_from_this());
}

std::vector<kit::ImagePtr> DDAskImageContainerView::images() const
{
    std::vector<kit::ImagePtr> all;
    // The images come in imageViewArr_ order: the order in which the views were added, with
    // removed views left out.
    for (const auto& view : imageViewArr_)
        all.push_back(view->image());
    return all;
}

DDAskImageContainerView::DeleteBlock DDAskImageContainerView::deleteBlock() const
{
    // The block is copied out under the mutex, so a concurrent setDeleteBlock cannot change it
    // during the copy.
    std::lock_guard lock(deleteBlockMutex_);
    return deleteBlock_;
}

void DDAskImageContainerView::setDeleteBlock(DeleteBlock block)
{
    std::lock_guard lock(deleteBlockMutex_);
    deleteBlock_ = std::move(block);
}

kit::Size DDAskImageContainerView::intrinsicContentSize() const
{
    // With photos the height is 75 + 2 × 5 = 85 points; empty, it is 0. The width is left to
    // constraints.
    return {kit::NoIntrinsicMetric, imageViewArr_.empty() ? 0 : photoSide + 2 * spacing};
}

void DDAskImageContainerView::placeImageViews()
{
    auto holder = holderView();
    kit::View* before = nullptr;
    for (const auto& view : imageViewArr_) {
        // remakeConstraints drops a view's old constraints, including a leading link to a
        // neighbour that has since been removed.
        kit::remakeConstraints(*view, [&](kit::ConstraintMaker& make) {
            make.height().equalTo(photoSide);
            // The width follows the height, so each photo is a 75-point square.
            make.width().equalTo(view->heightAnchor());
            // The first photo starts 5 points in from the holder, and each later one starts 5
            // after the one before it. With three photos the leading edges are at 5, 85 and 165.
            if (before)
                make.leading().equalTo(before->trailingAnchor()).offset(spacing);
            else
                make.leading().equalTo(holder).offset(spacing);
            // Top and bottom are at medium priority, so they give way when the row is shorter than
            // 85.
            make.top().equalTo(holder).offset(spacing).priorityMedium();
            make.bottom().equalTo(holder).offset(-spacing).priorityMedium();
        });
        before = view.get();
    }
    // Only the last photo gets this trailing limit, which pushes the holder out to the end of the
    // line plus 5 (245 for three photos). The next remake drops the limit from a view that is no
    // longer last.
    if (before)
        kit::makeConstraints(
            *before, [&](kit::ConstraintMaker& make) { make.trailing().lessThanOrEqualTo(holder).offset(-spacing); });
}
