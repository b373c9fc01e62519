#pragma once
// The base of every screen built in code: the way back unless the screen heads its stack, the tab
// bar hidden under pushed screens, a light status bar, the theme background, page-view reports
// when a page key is set, and on request a loading state, bar items, photo picking, keyboard
// observation, a scrolling form that ends at the keyboard, and a one-shot location fix.
// Main thread only.
#include "app/Library/Base/DDOneShotLocation.h"
#include "app/Library/Base/DDPhotoPicking.h"
#include "kit/graphics/Image.h"
#include "kit/ui/controllers/ViewController.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kit {
class MadeConstraint;
class ScrollView;
struct Notification;
} // namespace kit
class DDButton;
class ZDNoToastLoadingView;

class DDBaseViewController : public kit::ViewController {
public:
    using ImageBlock = DDPhotoPicking::ImageBlock;
    using LocationBlock = DDOneShotLocation::LocationBlock;
    // The keyboard's final frame in the screen view's coordinates, and the animation's seconds.
    using KeyboardShowBlock = std::function<void(const kit::Rect& keyboardFrame, double duration)>;
    using KeyboardHideBlock = std::function<void(double duration)>;

    DDBaseViewController();
    ~DDBaseViewController() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    kit::StatusBarStyle preferredStatusBarStyle() const override { return kit::StatusBarStyle::LightContent; }

    // The way back ----------------------------------------------------------------------------
    void addBackItem();
    // Dismisses the stack this screen heads, else pops its stack.
    virtual void doBack();

    // Loading state: the loading view shown over the view's other subviews, which are hidden until
    // the state ends; those hidden before it began stay hidden.
    bool showLoading() const { return showLoading_; }
    void showLoading(bool show);
    // Made on first use, on top of the view.
    const std::shared_ptr<ZDNoToastLoadingView>& activityIndicator();

    // Bar items: a 60 x 40 button; the right one replaces the right items, the left one the back item.
    std::shared_ptr<DDButton> addRightItemWithTitle(const std::string& title, std::function<void()> action);
    std::shared_ptr<DDButton> addRightImageItemWithImage(const kit::ImagePtr& image, std::function<void()> action);
    std::shared_ptr<DDButton> addLeftItemWithTitle(const std::string& title, std::function<void()> action);

    // Photo picking through the sheet and the picker; the block gets the reduced picture.
    void showImagePickerWithAllowEdit(bool allowEdit, ImageBlock finishBlock);
    bool photoAllowEditing() const { return photos_->photoAllowEditing(); }

    // Keyboard: each call registers once more for the will-show and will-hide notices.
    void enableKeybordNotificationWithShowBlock(KeyboardShowBlock showBlock, KeyboardHideBlock hideBlock);
    bool showingKeyBoard() const { return showingKeyBoard_; }

    // The scrolling form: its content view, made on first call with its scroll view behind all
    // other subviews; the scroll view ends at the keyboard while enableContentScroll is on.
    const std::shared_ptr<kit::View>& contentView();
    std::shared_ptr<kit::ScrollView> contentScrollView() const { return contentScrollView_.lock(); }
    // A scroll view of the screen's own: the base does not move it.
    void setContentScrollView(const std::shared_ptr<kit::ScrollView>& scrollView) { contentScrollView_ = scrollView; }
    bool enableContentScroll() const { return enableContentScroll_; }
    void setEnableContentScroll(bool enable) { enableContentScroll_ = enable; }

    // One-shot location.
    void updateLocationOnceWithBlock(LocationBlock block) { location_->updateLocationOnceWithBlock(std::move(block)); }
    static bool locationServiceAvailable() { return DDOneShotLocation::locationServiceAvailable(); }

    // Page name for usage analytics; empty means no reports.
    const std::string& pageLogKey() const { return pageLogKey_; }
    void setPageLogKey(std::string key) { pageLogKey_ = std::move(key); }

private:
    void addKeyboardObservers();
    void keyboardWillShow(const kit::Notification& notification);
    void keyboardWillHide(const kit::Notification& notification);
    // On the next turn of the main queue, when the form follows the keyboard.
    void moveFormBottom(double constant);

    bool showLoading_ = false;
    std::shared_ptr<ZDNoToastLoadingView> activityIndicator_;
    std::vector<std::weak_ptr<kit::View>> hiddenByLoading_;
    std::shared_ptr<DDPhotoPicking> photos_ = std::make_shared<DDPhotoPicking>();
    KeyboardShowBlock keyboardShowBlock_;
    KeyboardHideBlock keyboardHideBlock_;
    bool showingKeyBoard_ = false;
    std::shared_ptr<kit::View> contentView_;
    std::weak_ptr<kit::ScrollView> contentScrollView_;
    std::shared_ptr<kit::MadeConstraint> contentScrollViewBottomSc_;
    bool enableContentScroll_ = false;
    std::shared_ptr<DDOneShotLocation> location_ =
        std::make_shared<DDOneShotLocation>(DDOneShotLocation::FailureReport::LocationFailed);
    std::string pageLogKey_;
};
