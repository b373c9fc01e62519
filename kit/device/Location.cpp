/*
 * Serves the process-wide location service and a local one driven by the "location" section of
 * device.json, read again on every request. Position and geocode requests settle their answer at
 * once and deliver it on the main loop through dispatchAsyncMain. The authorization request asks
 * the permission at once and posts its status to the main loop.
 */
#include "kit/device/Location.h"

#include "kit/device/Current.h"
#include "kit/device/DeviceSettings.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/Value.h"

#include <cmath>

namespace kit {
namespace {

Current<Location>& slot()
{
    static Current<Location> current([] { return std::make_shared<LocalLocation>(); });
    return current;
}

kit::Value settings()
{
    return deviceSettings("location");
}

// A missing, non-numeric, NaN or infinite entry reads as absent.
std::optional<double> number(const kit::Value& section, const char* key)
{
    auto found = section.find(key);
    if (found == section.end() || !found->is_number())
        return std::nullopt;
    double value = found->get<double>();
    return std::isfinite(value) ? std::optional(value) : std::nullopt;
}

Error locationError(LocationErrorCode code, const char* description)
{
    return Error{kLocationErrorDomain, code, description};
}

} // namespace

std::shared_ptr<Location> Location::current()
{
    return slot().get();
}

void Location::setCurrent(std::shared_ptr<Location> location)
{
    slot().set(std::move(location));
}

bool LocalLocation::servicesEnabled()
{
    return deviceFlag(settings(), "enabled", true);
}

Authorization LocalLocation::authorizationStatus()
{
    return permission_.status();
}

void LocalLocation::requestWhenInUseAuthorization(std::function<void(Authorization)> done)
{
    // permission_.ask() runs when the lambda is built, before posting, and only the status is
    // delivered later.
    RunLoop::main().post([status = permission_.ask(), done = std::move(done)] {
        if (done)
            done(status);
    });
}

Cancellable LocalLocation::requestPosition(PositionCallback done)
{
    auto section = settings();
    std::optional<Coordinate> position;
    std::optional<Error> error;
    auto latitude = number(section, "lat");
    auto longitude = number(section, "lon");
    // Denial is checked before the coordinates. After it, "fail": true, a missing value or one out
    // of range, such as lat 91 or lon -181, gives LocationUnknown.
    if (!servicesEnabled() || authorizationStatus() != Authorization::Authorized)
        error = locationError(LocationDenied, "Location services are off or not allowed for this app.");
    else if (deviceFlag(section, "fail", false) || !latitude || !longitude || std::abs(*latitude) > 90 ||
        std::abs(*longitude) > 180)
        error = locationError(LocationUnknown, "The position could not be found.");
    else
        position = Coordinate{*latitude, *longitude};
    return dispatchAsyncMain([position, error, done = std::move(done)] {
        if (done)
            done(position, error);
    });
}

// The coordinate is ignored: every position answers the configured province and district as one
// placemark.
Cancellable LocalLocation::reverseGeocode(Coordinate, GeocodeCallback done)
{
    auto section = settings();
    std::vector<Placemark> places;
    std::optional<Error> error;
    auto province = deviceText(section, "province");
    auto district = deviceText(section, "district");
    // One of the two set is enough, and the missing one goes into the placemark as an empty text.
    if (province.empty() && district.empty())
        error = locationError(GeocodeFoundNoResult, "No place was found at this position.");
    else
        places.push_back({province, district});
    return dispatchAsyncMain([places, error, done = std::move(done)] {
        if (done)
            done(places, error);
    });
}

} // namespace kit
