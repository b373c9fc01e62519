#pragma once
// The one-shot form for the first answer to a question: it checks the text and hands it, trimmed,
// to its delegate, which sends it and closes the form once the service has taken it.
#include "app/Library/Base/DDBaseViewController.h"

#include <memory>
#include <string>

class DDFirstReplyController;
class DDPlaceHolderTextView;

class DDFirstReplyControllerDelegate {
public:
    virtual ~DDFirstReplyControllerDelegate() = default;
    // The text without white space and line breaks at either end; never empty.
    virtual void firstReplyController(DDFirstReplyController&, const std::string& /*text*/) {}
};

class DDFirstReplyController : public DDBaseViewController {
public:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    std::shared_ptr<DDFirstReplyControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<DDFirstReplyControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<DDPlaceHolderTextView> textView() const { return textView_.lock(); }

    // "提交": a blank text only shows "请输入回复内容".
    void submitReply();
    // "取消": closes the form; the text is dropped.
    void cancelReply();

private:
    std::weak_ptr<DDFirstReplyControllerDelegate> delegate_;
    std::weak_ptr<DDPlaceHolderTextView> textView_;
};
