#pragma once
// The feedback form: a contact (e-mail or phone, any text) and a text, sent to "/user/feedback" as
// one "content" of the contact, two blanks and the text. Both must be filled. One sending at a
// time: a second "提交" while one is out sends nothing; a failed one may be sent again. A sent form
// closes itself 0.8 s after "反馈成功!". Subclasses replace the placeholder and the sent text.
#include "app/Library/Base/DDBaseViewController.h"
#include "app/Library/NetManager/DDWriteRequest.h"

#include <memory>
#include <string>

class DDPlaceHolderTextView;
class DDTextField;

class DDFeedBackController : public DDBaseViewController {
public:
    static constexpr const char* kSceneName = "DDFeedBackController";
    static constexpr const char* kFeedbackPath = "/user/feedback";

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The contact and the text as typed, trimmed.
    const std::string& phoneStr() const { return phoneStr_; }
    const std::string& content() const { return content_; }

    virtual std::string contentPlaceHolder() const;
    // What follows the contact in the sent text.
    virtual std::string realContent() const;

    void submit();

    std::shared_ptr<DDTextField> contactField() const { return contactField_.lock(); }
    std::shared_ptr<DDPlaceHolderTextView> textView() const { return textView_.lock(); }

private:
    std::string phoneStr_;
    std::string content_;
    DDWriteRequest send_;
    std::weak_ptr<DDTextField> contactField_;
    std::weak_ptr<DDPlaceHolderTextView> textView_;
};
