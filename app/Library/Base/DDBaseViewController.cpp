/*
 * Implements the base screen's services on kit::ViewController. The lifecycle overrides add the
 * back item, the background and the page-view reports. showLoading hides the visible subviews
 * behind a loading view made on first use, and later restores only those. contentView builds a
 * scroll view pinned to the screen, and the keyboard notices move its bottom constraint. The photo
 * picker and the one-shot location are owned helpers, cleared in the destructor along with the
 * keyboard blocks.
 */
#include "app/Library/Base/DDBaseViewController.h"

#include "app/Library/Base/DDBackItem.h"
#include "app/Library/Base/ZDNoToastLoadingView.h"
#include "app/Library/Category/UIButton+DD.h"
#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/Widget/DDButton.h"
#include "app/Library/Widget/DDScrollContentView.h"
#include "kit/foundation/Format.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/RunLoop.h"
#include "kit/services/Analytics.h"
#include "kit/ui/controllers/BarButtonItem.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/controls/Keyboard.h"
#include "kit/ui/lists/ScrollView.h"

namespace {

std::shared_ptr<DDButton> barButton(
    const std::string& title, kit::ContentHorizontalAlignment alignment, std::function<void()> action)
{
    auto button = DDButton::buttonWithType(kit::ButtonType::System);
    button->setContentHorizontalAlignment(alignment);
    button->setFrame({0, 0, 60, 40});
    button->setTitle(title, kit::ControlState::Normal);
    UIButton::dd_addTarget(*button, [action = std::move(action)](kit::Control&) {
        if (action)
            action();
    });
    return button;
}

kit::NavigationItem::Items barItems(const std::shared_ptr<DDButton>& button)
{
    return {kit::BarButtonItem::fixedSpace(-6), kit::BarButtonItem::withCustomView(button)};
}

} // namespace

DDBaseViewController::DDBaseViewController()
{
    // This is set in the constructor, so it is in force before any push of this screen.
    setHidesBottomBarWhenPushed(true);
}

DDBaseViewController::~DDBaseViewController()
{
    keyboardShowBlock_ = {};
    keyboardHideBlock_ = {};
    photos_->clear();
    // Clearing the location helper moves its generation on and cancels its request, so no location
    // answer reaches this screen afterwards.
    location_->clear();
    kit::log::console(kit::format("%@ dealloc", {className()}));
}

void DDBaseViewController::loadView()
{
    kit::ViewController::loadView();
    if (!DDBackItem::isFirstOfItsStack(*this))
        addBackItem();
}

void DDBaseViewController::addBackItem()
{
    // The callback holds the screen weakly, and doBack is virtual. A tap therefore calls a
    // subclass's override while the screen lives, and does nothing afterwards.
    DDBackItem::addBackItem(*this, kit::weakCallback(this, &DDBaseViewController::doBack));
}

void DDBaseViewController::doBack()
{
    DDBackItem::doBack(*this);
}

void DDBaseViewController::viewDidLoad()
{
    setEdgesForExtendedLayout(kit::RectEdge::None);
    view()->setBackgroundColor(UIColor::dd_commonBackGroundColor());
}

void DDBaseViewController::viewWillAppear(bool animated)
{
    kit::ViewController::viewWillAppear(animated);
    // Both begin and end are skipped for an empty key, so the reports pair up as long as the key
    // does not change while the page shows.
    if (!pageLogKey_.empty())
        kit::Analytics::current()->beginLogPageView(pageLogKey_);
}

void DDBaseViewController::viewWillDisappear(bool animated)
{
    kit::ViewController::viewWillDisappear(animated);
    if (!pageLogKey_.empty())
        kit::Analytics::current()->endLogPageView(pageLogKey_);
}

// Loading state --------------------------------------------------------------------------------

void DDBaseViewController::showLoading(bool show)
{
    // Repeating the current state changes nothing, so the record of hidden views is made once per
    // show and emptied once per hide.
    if (show == showLoading_)
        return;
    showLoading_ = show;
    if (show) {
        // Only what shows now is hidden, so that ending the state leaves hidden views hidden.
        for (const auto& subview : view()->subviews())
            if (!subview->isHidden()) {
                subview->setHidden(true);
                // Only weak references are kept, so a view removed during loading is not kept
                // alive and is skipped when views are restored.
                hiddenByLoading_.push_back(subview);
            }
    } else {
        for (const auto& hidden : hiddenByLoading_)
            if (auto subview = hidden.lock())
                subview->setHidden(false);
        hiddenByLoading_.clear();
    }
    // This runs after the loop. On the first show the loading view is made only now, and on later
    // shows it is still hidden from the last end, so the loop never hides or records it.
    activityIndicator()->setHidden(!show);
}

const std::shared_ptr<ZDNoToastLoadingView>& DDBaseViewController::activityIndicator()
{
    if (!activityIndicator_) {
        activityIndicator_ = ZDNoToastLoadingView::initWithLoadingText("加载中...");
        // It is added as the last subview, so it sits above every subview present when it is made.
        view()->addSubview(activityIndicator_);
    }
    return activityIndicator_;
}

// Bar items ------------------------------------------------------------------------------------

std::shared_ptr<DDButton> DDBaseViewController::addRightItemWithTitle(
    const std::string& title, std::function<void()> action)
{
    auto button = barButton(title, kit::ContentHorizontalAlignment::Right, std::move(action));
    navigationItem().setRightBarButtonItems(barItems(button));
    return button;
}

std::shared_ptr<DDButton> DDBaseViewController::addRightImageItemWithImage(
    const kit::ImagePtr& image, std::function<void()> action)
{
    auto button = addRightItemWithTitle("", std::move(action));
    button->setImage(image, kit::ControlState::Normal);
    return button;
}

std::shared_ptr<DDButton> DDBaseViewController::addLeftItemWithTitle(
    const std::string& title, std::function<void()> action)
{
    auto button = barButton(title, kit::ContentHorizontalAlignment::Left, std::move(action));
    navigationItem().setLeftBarButtonItems(barItems(button));
    return button;
}

// Photos ---------------------------------------------------------------------------------------

void DDBaseViewController::showImagePickerWithAllowEdit(bool allowEdit, ImageBlock finishBlock)
{
    photos_->show(*this, allowEdit, std::move(finishBlock));
}

// Keyboard and the scrolling form ----------------------------------------------------------------

void DDBaseViewController::enableKeybordNotificationWithShowBlock(
    KeyboardShowBlock showBlock, KeyboardHideBlock hideBlock)
{
    keyboardShowBlock_ = std::move(showBlock);
    keyboardHideBlock_ = std::move(hideBlock);
    addKeyboardObservers();
}

void DDBaseViewController::addKeyboardObservers()
{
    auto& center = kit::NotificationCenter::defaultCenter();
    lifetime() += center.addObserver(
        kit::KeyboardWillShowNotification, kit::weakCallback(this, &DDBaseViewController::keyboardWillShow));
    lifetime() += center.addObserver(
        kit::KeyboardWillHideNotification, kit::weakCallback(this, &DDBaseViewController::keyboardWillHide));
}

void DDBaseViewController::keyboardWillShow(const kit::Notification& notification)
{
    showingKeyBoard_ = true;
    // The keyboard's frame arrives in window coordinates (no source view) and is converted to this
    // view's coordinates.
    const kit::Rect frame = view()->convertRectFrom(kit::keyboardFrameEnd(notification.userInfo), nullptr);
    const double duration = kit::keyboardAnimationDuration(notification.userInfo);
    if (keyboardShowBlock_)
        keyboardShowBlock_(frame, duration);
    // The form's bottom rises by the part of the view the keyboard covers. Example: a view 600
    // points high with the keyboard's top at 380 gives -220, so the scroll view ends at the
    // keyboard.
    moveFormBottom(-(view()->bounds().height() - frame.minY()));
}

void DDBaseViewController::keyboardWillHide(const kit::Notification& notification)
{
    showingKeyBoard_ = false;
    const double duration = kit::keyboardAnimationDuration(notification.userInfo);
    if (keyboardHideBlock_)
        keyboardHideBlock_(duration);
    moveFormBottom(0);
}

void DDBaseViewController::moveFormBottom(double constant)
{
    // Nothing moves until contentView has built the form, nor while enableContentScroll is off.
    if (!contentScrollViewBottomSc_ || !enableContentScroll_)
        return;
    // The change holds the constraint weakly and is tied to the screen's lifetime, so it is
    // dropped along with the screen.
    lifetime() += kit::dispatchAsyncMain(kit::bindWeak(
        contentScrollViewBottomSc_.get(), [constant](kit::MadeConstraint& bottom) { bottom.offset(constant); }));
}

const std::shared_ptr<kit::View>& DDBaseViewController::contentView()
{
    if (contentView_)
        return contentView_;
    contentView_ = std::make_shared<DDScrollContentView>();
    auto scroll = std::make_shared<kit::ScrollView>();
    scroll->setAlwaysBounceHorizontal(false);
    scroll->setScrollsToTop(false);
    auto& root = view();
    root->insertSubview(scroll, 0);
    kit::makeConstraints(*scroll, [&](kit::ConstraintMaker& make) {
        make.leading().trailing().top().equalTo(root);
        // The bottom constraint is kept so that moveFormBottom can change its offset to follow the
        // keyboard.
        contentScrollViewBottomSc_ = make.bottom().equalTo(root);
    });
    scroll->addSubview(contentView_);
    kit::makeConstraints(*contentView_, [&](kit::ConstraintMaker& make) {
        make.leading().top().trailing().equalTo(scroll);
        // Weak: taller content makes the form scroll.
        make.bottom().lessThanOrEqualTo(scroll).priorityLow();
        // The content is exactly as wide as the screen's view, so it has no sideways extent to
        // scroll.
        make.width().equalTo(root);
    });
    contentScrollView_ = scroll;
    // From here on the form follows the keyboard, even with no keyboard blocks enabled.
    addKeyboardObservers();
    return contentView_;
}
