#include "app/Library/DDResourceManager.h"

#include "app/Library/DDUserManager.h"
#include "app/Library/Model/DDCropCategoryModel.h"
#include "app/Library/Model/DDUser.h"
#include "app/Library/NetManager/DDNetManager.h"
#include "kit/foundation/SharedState.h"
#include "kit/foundation/Value.h"

DDResourceManager& DDResourceManager::sharedInstance()
{
    // Lives for the process, like the subscription it holds.
    static auto* manager =
        new kit::Remade<DDResourceManager>([] { return std::unique_ptr<DDResourceManager>(new DDResourceManager()); });
    return manager->get();
}

void DDResourceManager::loadCrops()
{
    // Held by the manager: one made anew after a reset never takes an answer its predecessor asked for.
    cropsRequest_ = DDNetManager::requestWithPath("/res", kit::Value{{"need", "plants"}},
        [this](const kit::Value& payload) {
            std::optional<Categories> categories;
            if (auto plants = payload.find("plants"); plants != payload.end())
                categories = TLModel::modelsOfClass<DDCropCategoryModel>(*plants);
            setCrops(std::move(categories));
        },
        {});
}

std::optional<DDResourceManager::Crops> DDResourceManager::allCrops() const
{
    if (!crops_ || crops_->empty())
        return std::nullopt;
    Crops all;
    for (const auto& category : *crops_)
        all.insert(all.end(), category->plants.begin(), category->plants.end());
    return all;
}

void DDResourceManager::setCrops(std::optional<Categories> crops)
{
    crops_ = std::move(crops);
    followedUid_ = 0;
    userToken_ =
        DDUserManager::sharedInstance().observeUser([this](const std::shared_ptr<DDUser>& user) { follow(user); });
}

void DDResourceManager::follow(const std::shared_ptr<DDUser>& user)
{
    // The marks of one user must not show as another's, nor linger after sign-out.
    const std::int64_t uid = user ? user->uid() : 0;
    if (uid != followedUid_)
        clearFlags();
    followedUid_ = uid;
    if (!user || user->gzzuowu.empty())
        return;

    const Crops catalogue = allCrops().value_or(Crops{});
    Crops matched;
    for (const auto& followed : user->gzzuowu) {
        for (const auto& crop : catalogue) {
            if (crop->key == followed->key) {
                crop->followed = true;
                crop->selected = true;
                matched.push_back(crop);
                break;
            }
        }
    }
    // Only a complete match replaces the user's list; not announced to observers of "user".
    if (matched.size() == user->gzzuowu.size())
        user->gzzuowu = std::move(matched);
}

void DDResourceManager::clearFlags()
{
    for (const auto& crop : allCrops().value_or(Crops{})) {
        crop->followed = false;
        crop->selected = false;
    }
}
