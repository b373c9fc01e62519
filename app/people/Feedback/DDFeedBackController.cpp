/*
 * Builds the feedback form inside the base's scrolling content view: a one-line contact field over
 * a text view that fills the rest of the screen. Observers copy each edit, trimmed, into phoneStr_
 * and content_, so submit reads those fields rather than the views. submit sends one write through
 * send_ and, on success, closes the form after a short delay. Subclasses change only the
 * placeholder and realContent.
 */
#include "app/people/Feedback/DDFeedBackController.h"

#include "app/Library/Category/NSString+trim.h"
#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/Category/UIFont+customFontOfSize.h"
#include "app/Library/Category/UIView+Additions.h"
#include "app/Library/NetManager/NSError+dd.h"
#include "app/Library/Widget/DDPlaceHolderTextView.h"
#include "app/Library/Widget/DDTextField.h"
#include "kit/foundation/Format.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/Value.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/controllers/NavigationController.h"
#include "kit/ui/controls/StatusOverlay.h"

namespace {

constexpr double kCloseDelay = 0.8;
constexpr double kContactHeight = 48;

} // namespace

void DDFeedBackController::viewDidLoad()
{
    DDBaseViewController::viewDidLoad();
    setTitle("意见反馈");
    auto& root = view();
    root->setBackgroundColor(kit::Color::white(1));
    // In the scrolling form, so that what is typed can be scrolled above the keyboard.
    auto& form = contentView();

    auto field = std::make_shared<DDTextField>();
    field->setBackground(nullptr);
    field->setPlaceholder("您的邮箱或手机号");
    UIView::dd_addBorderWithType(*field, UIView::DDBorderBottom);
    form->addSubview(field);
    kit::makeConstraints(*field, [&](kit::ConstraintMaker& make) {
        make.leading().trailing().top().equalTo(form);
        make.height().equalTo(kContactHeight);
    });
    // Added to lifetime() like the other observers, so the subscription lasts as long as that
    // does.
    lifetime() += field->observeText(kit::bindWeak(
        this, [](DDFeedBackController& self, const std::string& text) { self.phoneStr_ = NSString::trim(text); }));
    contactField_ = field;

    auto textView = std::make_shared<DDPlaceHolderTextView>();
    textView->setScrollEnabled(false);
    textView->setPlaceholder(contentPlaceHolder());
    textView->setPlaceholderColor(UIColor::dd_textPlaceHolderColor());
    textView->setFont(UIFont::customFontOfSize(15));
    form->addSubview(textView);
    // Down to the screen's bottom, and longer as the text grows: the form then scrolls.
    kit::makeConstraints(*textView, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(form).offset(8);
        make.trailing().equalTo(form).offset(-8);
        make.top().equalTo(field->bottomAnchor());
        // The text view is at least the screen height less the contact row, so field and text fill
        // the screen. With its own scrolling off, the text view grows with its text and the form
        // scrolls instead.
        make.height().greaterThanOrEqualTo(root->heightAnchor()).offset(-kContactHeight);
        make.bottom().equalTo(form);
    });
    lifetime() += textView->observeText(kit::bindWeak(
        this, [](DDFeedBackController& self, const std::string& text) { self.content_ = NSString::trim(text); }));
    textView_ = textView;

    addRightItemWithTitle("提交", kit::weakCallback(this, &DDFeedBackController::submit));
}

void DDFeedBackController::viewWillAppear(bool animated)
{
    DDBaseViewController::viewWillAppear(animated);
    // The contact field takes focus each time the form appears, which raises the keyboard.
    if (auto field = contactField())
        field->becomeFirstResponder();
}

std::string DDFeedBackController::contentPlaceHolder() const
{
    return "请输入反馈,我们将不断为您改进";
}

std::string DDFeedBackController::realContent() const
{
    return content_;
}

void DDFeedBackController::submit()
{
    if (phoneStr_.empty() || content_.empty()) {
        kit::StatusOverlay::shared().showError("请将信息填写完整");
        return;
    }
    // Runs to its end: leaving the form right after "提交" still sends the feedback and says so.
    send_.send(
        kFeedbackPath, kit::Value{{"content", kit::format("%@  %@", {phoneStr_, realContent()})}},
        [close = kit::bindWeak(this,
             [](DDFeedBackController& self) {
                 // The close is queued 0.8 s later so the success message is seen first. The
                 // delayed step reaches the form weakly and pops it only while it sits in a
                 // navigation stack.
                 self.lifetime() +=
                     kit::dispatchAfter(kCloseDelay, kit::bindWeak(&self, [](DDFeedBackController& form) {
                         if (auto stack = form.navigationController())
                             stack->popViewController(true);
                     }));
             })](const kit::Value&) {
            kit::StatusOverlay::shared().showSuccess("反馈成功!");
            close();
        },
        [](const kit::Error& error) { NSError::dd_showHudTip(error); });
}
