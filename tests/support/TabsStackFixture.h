#pragma once
// A navigation stack inside the root tabs of a headless phone, against the fake service, with the
// people screens registered: the sign-in gate (which presents over the tabs and closes what is
// presented there), the share sheet and the screens a screen on the stack pushes are all reachable.
#include "app/Library/DDNavigationController.h"
#include "app/Library/Inline.h"
#include "app/people/PeopleScreens.h"
#include "app/people/Share/TLShareView.h"
#include "kit/ui/controllers/NavigationController.h"
#include "kit/ui/controllers/TabBarController.h"
#include "kit/ui/controllers/ViewController.h"
#include "tests/support/ScreenFixture.h"

#include <cstdlib>
#include <memory>

class TabsStackFixture : public ServiceScreenFixture {
protected:
    void SetUp() override
    {
        setenv("TILLORA_WEB_BASE_URL", "http://web.example", 1);
        registerPeopleScreens();
        ScreenFixture::SetUp();
        tabs->setViewControllers({stack});
        RootTabBarController = tabs;
        show(tabs);
    }

    // The stack presented over the tabs, if any.
    std::shared_ptr<kit::NavigationController> presented() const
    {
        return std::dynamic_pointer_cast<kit::NavigationController>(tabs->presentedViewController());
    }

    std::shared_ptr<TLShareView> shownShareSheet() const
    {
        for (const auto& subview : window->subviews())
            if (auto sheet = std::dynamic_pointer_cast<TLShareView>(subview))
                return sheet;
        return nullptr;
    }

    std::shared_ptr<kit::TabBarController> tabs = std::make_shared<kit::TabBarController>();
    std::shared_ptr<kit::NavigationController> stack =
        DDNavigationController::initWithRootViewController(std::make_shared<kit::ViewController>());
};
