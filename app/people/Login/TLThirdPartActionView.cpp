/*
 * Builds the social sign-in sheet's panel: a white panel 182 points high holding two picture
 * buttons, each with its name hanging below, and a 50-point cancel row at the bottom.
 * initWithFrame is the way to create one, because the constructor alone leaves the panel empty. A
 * tap on a platform button reaches the delegate through qqAction or weixinAction, but only while
 * the delegate still exists. Cancel hides the sheet itself.
 */
#include "app/people/Login/TLThirdPartActionView.h"

#include "app/Library/Category/UIButton+DD.h"
#include "app/Library/Category/UIButton+TouchArea.h"
#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/Category/UILabel+DD.h"
#include "app/Library/Category/UIView+Additions.h"
#include "app/Library/Widget/DDButton.h"
#include "app/resources/DDImages.h"
#include "kit/foundation/BindWeak.h"
#include "kit/ui/constraints/ConstraintMaker.h"

namespace {

// The distance the name label hangs below its button. The button's hit area is grown by the same
// amount, so taps on the name count.
constexpr double kNameDrop = 25;

} // namespace

std::shared_ptr<TLThirdPartActionView> TLThirdPartActionView::initWithFrame(const kit::Rect& frame)
{
    auto sheet = std::make_shared<TLThirdPartActionView>(frame);
    sheet->buildPanel();
    return sheet;
}

TLThirdPartActionView::TLThirdPartActionView(const kit::Rect& frame) : DDActionView(frame)
{
}

void TLThirdPartActionView::buildPanel()
{
    // The panel is a fixed 320 points wide, and its height is kPanelHeight.
    auto panel = std::make_shared<kit::View>(kit::Rect{0, 0, 320, kPanelHeight});
    panel->setBackgroundColor(kit::Color::white(251 / 255.0));
    addSubview(panel);
    setHolderView(panel);

    // The button's centerX is the panel's centerX times the factor plus the shift. On a 320-wide
    // panel QQ sits at 160 × 1.5 − 10 = 230, and WeChat at 160 × 0.5 + 10 = 90.
    qqBtn_ = platformButton(*panel, "login_qq", "QQ", 1.5, -10, &TLThirdPartActionView::qqAction);
    weixinBtn_ = platformButton(*panel, "login_weixin", "微信", 0.5, 10, &TLThirdPartActionView::weixinAction);

    auto cancel = DDButton::buttonWithType(kit::ButtonType::System);
    cancel->setTitle("取消", kit::ControlState::Normal);
    UIButton::dd_addTarget(
        *cancel, kit::bindWeak(this, [](TLThirdPartActionView& self, kit::Control&) { self.hide(); }));
    panel->addSubview(cancel);
    kit::makeConstraints(*cancel, [&](kit::ConstraintMaker& make) {
        make.leading().trailing().bottom().equalTo(panel);
        make.height().equalTo(50);
    });
    UIView::dd_addTopBorder(*cancel);
}

std::shared_ptr<DDButton> TLThirdPartActionView::platformButton(kit::View& panel, const char* image, const char* name,
    double centreFactor, double shift, void (TLThirdPartActionView::*action)())
{
    auto button = DDButton::buttonWithType(kit::ButtonType::Custom);
    if (auto picture = DDImages::imageNamed(image))
        UIButton::dd_setImage(*button, picture);
    // The name hangs below the picture, inside the button, and takes touches as the picture does.
    button->setClipsToBounds(false);
    // A negative bottom inset extends the tappable area 25 points below the button's frame.
    UIButton::setHitTestEdgeInsets(*button, {0, 0, -kNameDrop, 0});
    // Each button's action is held weakly, like cancel's.
    UIButton::dd_addTarget(*button, kit::weakCallback(this, action));
    panel.addSubview(button);
    kit::makeConstraints(*button, [&](kit::ConstraintMaker& make) {
        make.top().equalTo(panel).offset(30);
        make.centerX().equalTo(panel.centerXAnchor()).multipliedBy(centreFactor).offset(shift);
    });
    auto label = UILabel::dd_labelWithFontSize(15, UIColor::dd_textColorA(), 1);
    label->setText(name);
    button->addSubview(label);
    kit::makeConstraints(*label, [&](kit::ConstraintMaker& make) {
        make.centerX().equalTo(button);
        make.bottom().equalTo(button).offset(kNameDrop);
    });
    return button;
}

void TLThirdPartActionView::qqAction()
{
    if (auto target = delegate())
        target->actionViewDidSelectQQBtn(*this);
}

void TLThirdPartActionView::weixinAction()
{
    if (auto target = delegate())
        target->actionViewDidSelectWeixinBtn(*this);
}
