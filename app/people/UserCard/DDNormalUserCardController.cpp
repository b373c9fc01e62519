#include "app/people/UserCard/DDNormalUserCardController.h"

#include "kit/foundation/Value.h"

std::shared_ptr<DDNormalUserCardController> DDNormalUserCardController::initWithUid(const kit::Value& uid)
{
    auto card = std::make_shared<DDNormalUserCardController>();
    card->uid_ = std::make_unique<kit::Value>(uid);
    return card;
}

DDNormalUserCardController::~DDNormalUserCardController() = default;
