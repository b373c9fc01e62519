#pragma once
// What the add and the edit form of a recipe share: one text view in the scrolling form, holding
// the keyboard while the form shows, "取消" on the left, and one request at a time on the right
// item: success closes the form, a failure shows its tip and leaves the text for another try. The
// request runs to its end even when the form has gone.
#include "app/Library/Base/DDBaseViewController.h"
#include "app/Library/NetManager/DDWriteRequest.h"
#include "kit/foundation/ValueFwd.h"

#include <memory>
#include <string>

class DDPlaceHolderTextView;

class DDRecipeFormController : public DDBaseViewController {
public:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    std::shared_ptr<DDPlaceHolderTextView> textView() const { return textView_.lock(); }
    // Closes without sending: the add form's presented stack is dismissed, the edit form popped.
    void cancel();
    bool sending() const { return request_.isSending(); }

protected:
    // Nothing while an earlier request is still out, so a second tap cannot send the text again.
    void send(const std::string& path, const kit::Value& parameters);

private:
    std::weak_ptr<DDPlaceHolderTextView> textView_;
    DDWriteRequest request_;
};
