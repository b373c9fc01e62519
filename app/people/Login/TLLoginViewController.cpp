#include "app/people/Login/TLLoginViewController.h"

#include "app/Library/Category/UIButton+DD.h"
#include "kit/ui/Button.h"

void TLLoginViewController::viewDidLoad()
{
    view()->setBackgroundColor(kit::Color::white(1));
    auto close = kit::Button::buttonWithType(kit::ButtonType::System);
    close->setAccessibilityIdentifier("login_close");
    close->setFrame({15, 20, 44, 44});
    std::weak_ptr<kit::ViewController> weakSelf = weak_from_this();
    UIButton::dd_addTarget(*close, [weakSelf](kit::Control&) {
        if (auto self = std::static_pointer_cast<TLLoginViewController>(weakSelf.lock()))
            self->closeAction();
    });
    view()->addSubview(close);
}

void TLLoginViewController::closeAction()
{
    dismissViewController(true);
}
