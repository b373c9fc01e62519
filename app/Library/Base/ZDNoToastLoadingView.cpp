/*
 * Builds a transparent view with a gray spinner and, beside it, a label wrapped in a shimmering
 * view. The size is fixed once, from the label's fitted width and the spinner's height. When the
 * view is added to a superview, constraints centre it there at that size.
 */
#include "app/Library/Base/ZDNoToastLoadingView.h"

#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/Category/UIFont+customFontOfSize.h"
#include "kit/ui/controls/ActivityIndicatorView.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/controls/Label.h"
#include "kit/ui/controls/ShimmeringView.h"

std::shared_ptr<ZDNoToastLoadingView> ZDNoToastLoadingView::initWithLoadingText(const std::string& text)
{
    auto view = std::make_shared<ZDNoToastLoadingView>();
    view->setBackgroundColor(kit::Color{0, 0, 0, 0});

    view->indicator_ = std::make_shared<kit::ActivityIndicatorView>(kit::ActivityIndicatorStyle::Gray);
    auto& label = view->loadingTextLabel_ = std::make_shared<kit::Label>();
    label->setTextColor(UIColor::dd_textColorA());
    label->setFont(UIFont::customFontOfSize(13));
    label->setText(text);
    // Fits the label to its text; every width below is derived from this one.
    label->sizeToFit();
    label->setBackgroundColor(kit::Color{0, 0, 0, 0});

    // The spinner's height sets the row height; for example, a 20-point spinner and a 60-point
    // text make an 83 by 20 view.
    const double height = view->indicator_->frame().height();
    view->setFrame({0, 0, label->frame().width() + textOffset, height});

    // Starts at textOffset, where the view's extra width begins, and spans exactly the text.
    auto shimmer = std::make_shared<kit::ShimmeringView>(kit::Rect{textOffset, 0, label->frame().width(), height});
    shimmer->setBackgroundColor(kit::Color{0, 0, 0, 0});
    shimmer->setContentView(label);
    shimmer->setShimmeringBeginFadeDuration(0.2);
    shimmer->setShimmeringOpacity(0.3);
    shimmer->setShimmeringSpeed(40);
    shimmer->setShimmering(true);

    view->addSubview(shimmer);
    view->addSubview(view->indicator_);
    // Moves the spinner to the left edge and keeps its size.
    view->indicator_->setFrame({{0, 0}, view->indicator_->frame().size});
    // It keeps turning while the loading view is hidden.
    view->indicator_->startAnimating();
    return view;
}

void ZDNoToastLoadingView::didMoveToSuperview()
{
    auto* parent = superview();
    // On removal from a superview there is nothing to constrain to.
    if (!parent)
        return;
    // Reads the size before constraining, so the constraints keep the frame set in
    // initWithLoadingText.
    const kit::Size size = bounds().size;
    kit::makeConstraints(*this, [&](kit::ConstraintMaker& make) {
        make.center().equalTo(parent);
        make.size().equalTo(size);
    });
}
