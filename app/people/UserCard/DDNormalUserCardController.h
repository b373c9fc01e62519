#pragma once
// The card of any user, opened by the user's id: every avatar and people row leads here.
#include "app/Library/Base/DDBaseViewController.h"
#include "app/Library/DDFeatureScreens.h"
#include "kit/foundation/ValueFwd.h"

#include <memory>

class DDNormalUserCardController : public DDBaseViewController, public DDUserCardScreen {
public:
    // The id as the caller holds it (a number or a decimal text, or none), kept unchanged.
    static std::shared_ptr<DDNormalUserCardController> initWithUid(const kit::Value& uid);
    DDNormalUserCardController();
    ~DDNormalUserCardController() override;

    const kit::Value& uid() const { return *uid_; }
    void setUid(const kit::Value& uid) override;

private:
    std::unique_ptr<kit::Value> uid_;
};
