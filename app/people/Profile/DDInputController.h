#pragma once
// The screen on which one text is typed and confirmed with "提交": a single-line field, or a growing
// multi-line view with a length counter. It saves nothing itself: "提交" hands the trimmed text to
// its caller's block, or closes the screen when the text is unchanged. While the caller's save is
// out "提交" does nothing more; a failed save lets it hand the text over again. The title is also
// the placeholder. Lengths count UTF-16 units; a text cut to the maximum keeps whole characters.
#include "app/Library/Base/DDBaseViewController.h"
#include "kit/foundation/Observable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kit {
class Label;
}
class DDPlaceHolderTextView;
class DDTextField;

class DDInputController : public DDBaseViewController {
public:
    using SubmitBlock = std::function<void(const std::string& text)>;

    static std::shared_ptr<DDInputController> initWithTitle(
        const std::string& title, std::optional<std::string> text, SubmitBlock submitBlock);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The text on screen, trimmed; what "提交" hands over.
    const std::string& text() const { return text_; }
    const std::optional<std::string>& originalText() const { return originalText_; }

    // Set before the screen shows. A maximum of 0 means no limit.
    std::int64_t maxLength() const { return maxLength_; }
    void setMaxLength(std::int64_t maxLength) { maxLength_ = maxLength; }
    bool allowLineBreak() const { return allowLineBreak_; }
    void setAllowLineBreak(bool allow) { allowLineBreak_ = allow; }
    // "提交" hands over an unchanged text too.
    bool forceUpdate() const { return forceUpdate_; }
    void setForceUpdate(bool force) { forceUpdate_ = force; }

    // The single-line field; none in multi-line mode.
    std::shared_ptr<DDTextField> inputField() const { return inputField_.lock(); }
    // The multi-line view and its counter; none in single-line mode.
    std::shared_ptr<DDPlaceHolderTextView> textView() const { return textView_.lock(); }
    std::shared_ptr<kit::Label> countLabel() const { return countLabel_.lock(); }

    void submit();
    // The caller's save failed: the next "提交" hands the text over again.
    void submitFailed() { submitting_ = false; }

private:
    DDInputController() = default;
    void buildField();
    void buildTextView();
    // Single line: a change past the maximum is undone.
    void inputChanged();
    // Multi-line: a text past the maximum is cut.
    void textViewChanged(const std::string& shown);

    std::string text_;
    std::optional<std::string> originalText_;
    std::int64_t maxLength_ = 0;
    bool allowLineBreak_ = false;
    bool forceUpdate_ = false;
    SubmitBlock callBackBlock_;
    bool submitting_ = false;
    std::string acceptedFieldText_; // the field's text before the latest change
    std::weak_ptr<DDTextField> inputField_;
    std::weak_ptr<DDPlaceHolderTextView> textView_;
    std::weak_ptr<kit::Label> countLabel_;
    kit::ObservationToken textObservation_;
};
