/*
 * Runs the form for a first answer. viewDidLoad lays a placeholder text view in the scrolling
 * content, keeps only a weak handle to it, and adds the submit and cancel items to the bar. The
 * text view takes focus each time the form appears, and editing ends when it goes. Submitting
 * trims the text and refuses a blank one with a notice. Otherwise it hands the text to the
 * delegate and leaves the form open; cancel dismisses it.
 */
#include "app/questions/Detail/DDFirstReplyController.h"

#include "app/Library/Category/NSString+trim.h"
#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/Category/UIFont+customFontOfSize.h"
#include "app/Library/Widget/DDPlaceHolderTextView.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/controls/StatusOverlay.h"
#include "kit/ui/lists/ScrollView.h"

void DDFirstReplyController::viewDidLoad()
{
    DDBaseViewController::viewDidLoad();
    setTitle("我来回答");

    auto textView = std::make_shared<DDPlaceHolderTextView>();
    auto& content = contentView();
    content->addSubview(textView);
    kit::makeConstraints(*textView, [&](kit::ConstraintMaker& make) {
        make.leading().top().equalTo(content).offset(5);
        make.trailing().equalTo(content).offset(-5);
        // The text view is at least 200 high, and its bottom is tied to the content, so the
        // scrolling area grows with the text.
        make.height().greaterThanOrEqualTo(200);
        make.bottom().equalTo(content);
    });
    // Grows with its text; the form scrolls instead.
    textView->setScrollEnabled(false);
    textView->setFont(UIFont::customFontOfSize(15));
    textView->setTextColor(UIColor::dd_textColorA());
    textView->setPlaceholder("请输入您的回答");
    textView->setPlaceholderColor(UIColor::dd_textPlaceHolderColor());
    textView_ = textView;

    addRightItemWithTitle("提交", kit::weakCallback(this, &DDFirstReplyController::submitReply));
    addLeftItemWithTitle("取消", kit::weakCallback(this, &DDFirstReplyController::cancelReply));
    contentScrollView()->setBackgroundColor(kit::Color::white(1));
}

void DDFirstReplyController::viewWillAppear(bool animated)
{
    DDBaseViewController::viewWillAppear(animated);
    // The keyboard is up as soon as the form shows.
    if (auto textView = textView_.lock())
        textView->becomeFirstResponder();
}

void DDFirstReplyController::viewWillDisappear(bool animated)
{
    DDBaseViewController::viewWillDisappear(animated);
    // Passing true makes the text view give up the keyboard even if it would refuse.
    view()->endEditing(true);
}

void DDFirstReplyController::submitReply()
{
    auto textView = textView_.lock();
    // A text of only spaces and line breaks trims to empty. For example, "  ok \n" becomes "ok".
    const std::string text = textView ? NSString::trim(textView->text()) : std::string();
    if (text.empty()) {
        kit::StatusOverlay::shared().showInfo("请输入回复内容");
        return;
    }
    // Without a delegate the text goes nowhere and the form stays open.
    if (auto delegate = delegate_.lock())
        delegate->firstReplyController(*this, text);
}

void DDFirstReplyController::cancelReply()
{
    dismissViewController(true);
}
