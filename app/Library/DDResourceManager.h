#pragma once
// The crop catalogue, fetched once at launch and kept for the process. The current user's followed
// crops are made to be the catalogue's own crop objects, marked followed and selected. Main thread only.
#include "kit/foundation/Cancellable.h"
#include "kit/foundation/Observable.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class DDCrop;
class DDCropCategoryModel;
class DDUser;

class DDResourceManager {
public:
    using Categories = std::vector<std::shared_ptr<DDCropCategoryModel>>;
    using Crops = std::vector<std::shared_ptr<DDCrop>>;

    static DDResourceManager& sharedInstance();

    // "/res" with "need" = "plants"; a failure is silent.
    void loadCrops();
    // The categories in the answer's order; none until the catalogue has arrived.
    const std::optional<Categories>& crops() const { return crops_; }
    // Every crop of every category in order, a new array on each call; none without a catalogue or
    // without any category.
    std::optional<Crops> allCrops() const;
    // Stores the catalogue and follows the current user from then on.
    void setCrops(std::optional<Categories> crops);

private:
    DDResourceManager() = default;
    void follow(const std::shared_ptr<DDUser>& user);
    void clearFlags();

    std::optional<Categories> crops_;
    kit::ObservationToken userToken_;
    std::int64_t followedUid_ = 0; // whose crops the catalogue's flags show
    kit::Cancellable cropsRequest_;
};
