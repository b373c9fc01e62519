#include "app/people/Login/TLLoginViewController.h"

#include "app/Library/Category/UIButton+DD.h"
#include "app/Library/Category/UIImage+Additions.h"
#include "app/resources/DDImages.h"
#include "kit/ui/controls/Button.h"
#include "kit/ui/controllers/NavigationController.h"

void TLLoginViewController::viewDidLoad()
{
    DDBaseViewController::viewDidLoad();
    setEdgesForExtendedLayout(kit::RectEdge::All);
    view()->setBackgroundColor(kit::Color::white(1));
    auto close = kit::Button::buttonWithType(kit::ButtonType::System);
    close->setAccessibilityIdentifier("login_close");
    if (auto image = DDImages::imageNamed("login_close"))
        close->setImage(UIImage::dd_originalImage(*image), kit::ControlState::Normal);
    close->sizeToFit();
    close->setFrame({15, 20, close->frame().size.width, close->frame().size.height});
    UIButton::dd_addTarget(*close, kit::weakCallback(this, &TLLoginViewController::closeAction));
    view()->addSubview(close);
}

void TLLoginViewController::viewWillAppear(bool animated)
{
    DDBaseViewController::viewWillAppear(animated);
    if (auto stack = navigationController())
        stack->setNavigationBarHidden(true, animated);
}

void TLLoginViewController::viewWillDisappear(bool animated)
{
    DDBaseViewController::viewWillDisappear(animated);
    if (auto stack = navigationController())
        stack->setNavigationBarHidden(false, animated);
}

void TLLoginViewController::closeAction()
{
    dismissViewController(true);
}
