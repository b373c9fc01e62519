#pragma once
// A user card on a navigation stack inside the root tabs of a headless phone, against the fake
// service: the sign-in gate, the share sheet and the screens the card pushes are all reachable.
#include "app/Library/DDUserManager.h"
#include "app/Library/Model/DDUser.h"
#include "app/people/Share/TLShareView.h"
#include "app/people/UserCard/DDUserCardController.h"
#include "app/people/UserCard/DDUserCardCoverView.h"
#include "app/people/UserCard/DDUserCardDetailView.h"
#include "kit/ui/controllers/NavigationController.h"
#include "kit/ui/controls/StatusOverlay.h"
#include "tests/support/FakeService.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/TabsStackFixture.h"

#include <functional>
#include <string>
#include <vector>

class CardFixture : public TabsStackFixture {
protected:
    static void signIn(const kit::Value& fields)
    {
        DDUserManager::sharedInstance().triggerUserKovWithUser(TLModel::modelOfClass<DDUser>(fields));
    }

    static std::shared_ptr<DDUser> userOf(const kit::Value& fields) { return TLModel::modelOfClass<DDUser>(fields); }

    void push(const std::shared_ptr<kit::ViewController>& screen)
    {
        stack->pushViewController(screen, false);
        kit::testing::runUntilIdle();
    }

    // What the stack shows on top once a push has settled.
    std::shared_ptr<kit::ViewController> top()
    {
        settle();
        return stack->viewControllers().back();
    }
};
