#pragma once
// The platform's alert and action sheet. Both show in a window of their own at the alert level,
// over a dimmed screen: the alert as a card in the middle, the action sheet as a panel sliding up
// from the bottom. A tap on a button reports its index and title to the handler and closes it; a
// tap beside an action sheet's panel counts as its cancel button. A shown alert keeps itself alive
// until it closes. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kit {

class View;
class Window;

class AlertView : public std::enable_shared_from_this<AlertView> {
public:
    enum class Style { Alert, ActionSheet };
    using Handler = std::function<void(int index, const std::string& title)>;

    // As the platform numbers them: an alert's cancel button is 0 and the others follow in order;
    // an action sheet's destructive button is 0, the others follow and the cancel button is last.
    // An empty title means no such button.
    static std::shared_ptr<AlertView> alert(std::string title, std::string message, std::string cancelTitle,
        std::vector<std::string> otherTitles, Handler handler = {});
    static std::shared_ptr<AlertView> actionSheet(std::string title, std::string cancelTitle,
        std::string destructiveTitle, std::vector<std::string> otherTitles, Handler handler = {});

    AlertView(Style style, std::string title, std::string message);
    ~AlertView();

    // Answers the new button's index.
    int addButton(std::string title);
    int numberOfButtons() const { return int(titles_.size()); }
    // Empty for an index out of range.
    std::string buttonTitle(int index) const;
    int cancelButtonIndex() const { return cancelIndex_; }
    void setCancelButtonIndex(int index) { cancelIndex_ = index; }
    int destructiveButtonIndex() const { return destructiveIndex_; }
    void setDestructiveButtonIndex(int index) { destructiveIndex_ = index; }
    void setHandler(Handler handler) { handler_ = std::move(handler); }

    Style style() const { return style_; }
    const std::string& title() const { return title_; }
    const std::string& message() const { return message_; }

    void show();
    bool isVisible() const { return visible_; }
    // As a tap on the button: the handler hears of it, then the alert closes.
    void dismissWithClickedButtonIndex(int index);
    // The window it shows in (made by show()).
    Window* window() const { return window_.get(); }

private:
    std::shared_ptr<View> makeCard(double width);
    std::shared_ptr<View> makeSheet(double width);
    std::shared_ptr<View> makeButton(int index, double width, double height, bool bold);
    void close();

    Style style_;
    std::string title_;
    std::string message_;
    std::vector<std::string> titles_;
    int cancelIndex_ = -1;
    int destructiveIndex_ = -1;
    Handler handler_;
    std::shared_ptr<Window> window_;
    std::shared_ptr<View> dim_;
    std::shared_ptr<View> panel_;
    bool visible_ = false;
};

} // namespace kit
