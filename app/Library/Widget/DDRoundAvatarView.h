#pragma once
// A user's picture as a circle: a picture button under a cover that hides everything outside the
// inscribed circle in the colour of the background the avatar stands on. A tap opens the user's
// card on the current navigation stack, whatever screen the avatar is on.
#include "kit/foundation/ValueFwd.h"
#include "kit/ui/View.h"

#include <memory>
#include <string>

class DDButton;

class DDRoundAvatarView : public kit::View {
public:
    // For rows on a white background: a white cover, pressed in dd_highLightColor.
    static std::shared_ptr<DDRoundAvatarView> initWithSize(kit::Size size);
    // The cover colour must equal the background the avatar stands on.
    static std::shared_ptr<DDRoundAvatarView> initWithSize(
        kit::Size size, kit::Color coverColor, kit::Color highLightColor);
    ~DDRoundAvatarView() override;

    DDButton* avatarBtn() const { return avatarBtn_.lock().get(); }

    // The picture at the address, a default avatar (a new random one each call) until it comes;
    // an empty address shows a default avatar at once.
    void setAvatarWithUrl(const std::string& url);

    // The user whose card a tap opens: a number or a decimal text, kept as given; null for none.
    const kit::Value* uid() const { return uid_.get(); }
    void setUid(const kit::Value& uid);

private:
    explicit DDRoundAvatarView(kit::Size size);
    void build(kit::Color coverColor, kit::Color highLightColor);
    void avatarTapped();

    std::weak_ptr<DDButton> avatarBtn_;
    std::unique_ptr<kit::Value> uid_;
};
