#pragma once
// A red-envelope gift from "青禾姐" over the whole window: the closed envelope (avatar, name, "给你发了
// 一个红包" and the greeting) drops in turned by 10° and settles with a spring, the close icon after
// it. Its open button flips once; then the red face fades, the button fades out, the large avatar
// fades in and the cover slides up, showing "青禾姐的红包", the greeting, "1.00元" and "马上去微信领取"
// (which has no action). The background or the close icon lets it fall away, opened or not. A tap
// on the turning button cuts the flip short and flips it again; only a flip that finishes opens
// the envelope. The window holds it from show() until it is gone. Main thread only.
#include "kit/ui/View.h"

#include <memory>
#include <optional>
#include <string>

namespace kit {
class Control;
}
class DDButton;

class DDGiftAlertView : public kit::View {
public:
    static constexpr const char* kDefaultGreetings = "福到财运来, 丰收挣大钱!";
    static constexpr double kDimDuration = 0.5;
    static constexpr double kDropDuration = 0.8;
    static constexpr double kCloseIconDropDuration = 0.3;
    static constexpr double kFlipDuration = 0.3;
    static constexpr double kRevealDuration = 0.5;
    static constexpr double kFallDuration = 0.8;
    // How much of the cover stays over the envelope once opened.
    static constexpr float kOpenedCoverHeight = 183;

    // Without greetings, kDefaultGreetings. Built in its begin state, in no window yet.
    static std::shared_ptr<DDGiftAlertView> initWithGreetings(std::optional<std::string> greetings);

    // Over the current window, then the drop-in.
    void show();
    void openGift();
    void close();

    const std::string& greetings() const { return greetings_; }
    std::shared_ptr<kit::Control> bgControl() const { return bgControl_.lock(); }
    // The envelope.
    std::shared_ptr<kit::View> centerView() const { return centerView_.lock(); }
    std::shared_ptr<kit::View> redBgView() const { return redBgView_.lock(); }
    std::shared_ptr<kit::View> closeView() const { return closeView_.lock(); }
    std::shared_ptr<DDButton> closeBtn() const { return closeBtn_.lock(); }
    std::shared_ptr<DDButton> openBtn() const { return openBtn_.lock(); }
    std::shared_ptr<kit::View> bigQhjAvatarView() const { return bigQhjAvatarView_.lock(); }
    std::shared_ptr<kit::View> coverWrapperView() const { return coverWrapperView_.lock(); }

private:
    void setUpSubView();
    void setUpFace(kit::View& envelope);
    void setUpCover(kit::View& envelope);
    void initializeAlertBeginState();
    void revealInside();

    std::string greetings_;
    std::weak_ptr<kit::Control> bgControl_;
    std::weak_ptr<kit::View> centerView_;
    std::weak_ptr<kit::View> redBgView_;
    std::weak_ptr<kit::View> closeView_;
    std::weak_ptr<DDButton> closeBtn_;
    std::weak_ptr<DDButton> openBtn_;
    std::weak_ptr<kit::View> bigQhjAvatarView_;
    std::weak_ptr<kit::View> coverWrapperView_;
};
