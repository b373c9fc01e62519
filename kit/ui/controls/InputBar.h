#pragma once
// The bar under a conversation: a text view that grows with its text up to a few lines (then
// scrolls), a left button and a send button at the right. Send is enabled exactly when the text,
// trimmed of blanks and line breaks, is not empty; the rule runs again on every change of the text,
// from the user or from code. A press hands the text to the send hook and then clears it, unless
// the hook leaves it (a send that cannot go yet keeps what the user typed). Unless kept visible, the
// send button hides while the text is empty and the text view takes its room. Main thread only.
#include "kit/foundation/Cancellable.h"
#include "kit/ui/View.h"

#include <functional>
#include <memory>
#include <string>

namespace kit {

class Button;
class TextView;

class InputBar : public View {
public:
    // Answers whether it took the text; only taken text is cleared.
    using SendHook = std::function<bool(const std::string& text)>;

    static constexpr double padding = 7; // above and below the text view
    static constexpr double margin = 8; // at the ends and between the parts
    static constexpr double leftButtonSide = 30;
    static constexpr double sendButtonWidth = 56;
    static constexpr double fontSize = 16;

    static std::shared_ptr<InputBar> make();

    TextView& textView() const { return *textView_; }
    Button& leftButton() const { return *leftButton_; }
    Button& sendButton() const { return *sendButton_; }
    const std::string& text() const;
    void setText(std::string text);

    void setSendHook(SendHook hook) { sendHook_ = std::move(hook); }
    bool keepsSendButtonVisible() const { return keepsSendButtonVisible_; }
    void setKeepsSendButtonVisible(bool keep);
    // How many lines the text view shows before it scrolls; at least 1.
    int maximumNumberOfLines() const { return maximumLines_; }
    void setMaximumNumberOfLines(int lines);

    Size intrinsicContentSize() const override { return {NoIntrinsicMetric, heightForWidth(bounds().width())}; }
    double intrinsicHeightForWidth(double width) const override { return heightForWidth(width); }
    void layoutSubviews() override;

protected:
    void sizeDidChange(Size oldSize) override;

private:
    InputBar();
    void build();
    void textChanged(const std::string& text);
    void sendPressed();
    double textViewWidth(double barWidth) const;
    double textViewHeight(int lines) const;
    double heightForWidth(double width) const;

    std::shared_ptr<TextView> textView_;
    std::shared_ptr<Button> leftButton_;
    std::shared_ptr<Button> sendButton_;
    SendHook sendHook_;
    bool keepsSendButtonVisible_ = false;
    int maximumLines_ = 4;
    Cancellable textObservation_;
};

} // namespace kit
