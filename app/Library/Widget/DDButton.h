#pragma once
// The app's button: 15 points wider than its content unless told otherwise, a picture that fills
// its frame (cropped, never squeezed), an event key for the tab bar's quick-ask button and a weak
// payload that lets a screen find the model behind a tapped button. Also the ready-made styles.
#include "kit/ui/controls/Button.h"

#include <memory>
#include <string>

class DDButton : public kit::Button {
public:
    static constexpr double defaultExtendWidth = 15;

    explicit DDButton(kit::ButtonType type = kit::ButtonType::Custom, const kit::Rect& frame = {});
    static std::shared_ptr<DDButton> buttonWithType(kit::ButtonType type);

    // A rounded background of the colour (pressed: the same at 60 %), white titles of the size.
    static std::shared_ptr<DDButton> btnWithFontSize(double fontSize, kit::Color color);
    // Those of 15 points, 40 points high, in light green or theme black.
    static std::shared_ptr<DDButton> greenBtnWithTitle(const std::string& title);
    static std::shared_ptr<DDButton> blackBtnWithTitle(const std::string& title);
    // A picture button over the placeholder colour, giving way first when squeezed.
    static std::shared_ptr<DDButton> imageBtn();
    // The address book's pill: "邀请" normally, "关注" selected, "已关注" disabled; 0 means 25 high.
    static std::shared_ptr<DDButton> dd_followsBtnWithHeight(double height);

    const std::string& eventKey() const { return eventKey_; }
    void setEventKey(std::string key) { eventKey_ = std::move(key); }
    // Never kept alive by the button.
    std::shared_ptr<void> someObj() const { return someObj_.lock(); }
    void setSomeObj(const std::shared_ptr<void>& object) { someObj_ = object; }

    // 15 when unset or not above 0.
    double intrinsicExtendWidth() const { return extendWidth_ > 0 ? extendWidth_ : defaultExtendWidth; }
    void setIntrinsicExtendWidth(double width);

    // The kit's button already asks for a new natural size when its state (and so its title) changes.
    kit::Size intrinsicContentSize() const override;

private:
    std::string eventKey_;
    std::weak_ptr<void> someObj_;
    double extendWidth_ = 0;
};
