#pragma once
// One-shot position and reverse geocoding. The local phone answers from the "location" section of
// device.json: {"enabled": true, "lat": 34.75, "lon": 113.62, "province": "河南省", "district": "郑州市",
// "fail": false} with the permission entries of Permission.h.
#include "kit/foundation/Cancellable.h"
#include "kit/device/Permission.h"
#include "kit/foundation/Error.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit {

struct Coordinate {
    double latitude = 0;
    double longitude = 0;
    bool operator==(const Coordinate&) const = default;
};

// A place the geocoder found: its province and its district.
struct Placemark {
    std::string administrativeArea;
    std::string subLocality;
    bool operator==(const Placemark&) const = default;
};

class Location {
public:
    using PositionCallback = std::function<void(std::optional<Coordinate>, std::optional<Error>)>;
    using GeocodeCallback = std::function<void(std::vector<Placemark>, std::optional<Error>)>;

    static std::shared_ptr<Location> current();
    static void setCurrent(std::shared_ptr<Location> location);

    virtual ~Location() = default;

    virtual bool servicesEnabled() = 0;
    virtual Authorization authorizationStatus() = 0;
    // Asks the person while not determined; the new status arrives on the main loop.
    virtual void requestWhenInUseAuthorization(std::function<void(Authorization)> done) = 0;
    // One position, or an error, on the main loop. Without permission the answer is an error.
    [[nodiscard]] virtual Cancellable requestPosition(PositionCallback done) = 0;
    // The places at a position, or an error when there is none, on the main loop.
    [[nodiscard]] virtual Cancellable reverseGeocode(Coordinate at, GeocodeCallback done) = 0;
};

// The phone of this machine, answering from device.json.
class LocalLocation : public Location {
public:
    bool servicesEnabled() override;
    Authorization authorizationStatus() override;
    void requestWhenInUseAuthorization(std::function<void(Authorization)> done) override;
    Cancellable requestPosition(PositionCallback done) override;
    Cancellable reverseGeocode(Coordinate at, GeocodeCallback done) override;

private:
    Permission permission_{"location"};
};

// Error domain and codes of the location service.
inline constexpr const char* kLocationErrorDomain = "kit.location";
enum LocationErrorCode { LocationUnknown = 0, LocationDenied = 1, GeocodeFoundNoResult = 8 };

} // namespace kit
