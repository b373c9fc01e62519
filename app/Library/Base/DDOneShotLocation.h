#pragma once
// A screen's one-shot location fix. When the services are off or the permission is denied or
// restricted, the "定位不可用" alert shows instead and nothing is kept. Otherwise the first position
// reaches the block and ends the request; a failure reaches the block as an error. A newer request
// drops the earlier one, and so does dropping this object: no block is called afterwards.
#include "kit/device/Location.h"
#include "kit/foundation/Cancellable.h"
#include "kit/foundation/Error.h"

#include <functional>
#include <memory>
#include <optional>

class DDOneShotLocation : public std::enable_shared_from_this<DDOneShotLocation> {
public:
    using LocationBlock = std::function<void(std::optional<kit::Coordinate>, std::optional<kit::Error>)>;
    // What a failure hands to the block: the app's "定位失败" error, or the location service's own.
    enum class FailureReport { LocationFailed, ServiceError };

    explicit DDOneShotLocation(FailureReport report) : report_(report) {}

    void updateLocationOnceWithBlock(LocationBlock block);
    // Services on and the permission granted.
    static bool locationServiceAvailable();
    // Services on and the permission not refused: a request may locate; otherwise it only alerts.
    static bool canLocate();
    void clear();

private:
    static void showUnavailableAlert();
    void start(unsigned generation);
    void answered(std::optional<kit::Coordinate> position, std::optional<kit::Error> error);

    FailureReport report_;
    LocationBlock block_;
    kit::Cancellable request_;
    unsigned generation_ = 0; // tells a late permission answer whether its request is still current
};
