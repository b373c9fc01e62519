#include "app/people/UserCard/DDNormalUserCardController.h"

#include "kit/foundation/Value.h"

std::shared_ptr<DDNormalUserCardController> DDNormalUserCardController::initWithUid(const kit::Value& uid)
{
    auto card = std::make_shared<DDNormalUserCardController>();
    card->setUid(uid);
    return card;
}

DDNormalUserCardController::DDNormalUserCardController() : uid_(std::make_unique<kit::Value>())
{
}

DDNormalUserCardController::~DDNormalUserCardController() = default;

void DDNormalUserCardController::setUid(const kit::Value& uid)
{
    *uid_ = uid;
}
