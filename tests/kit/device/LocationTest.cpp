/*
 * Tests the simulated location service, which reads the "location" section of device.json for its
 * position, place, authorization and failure settings. Each answer, whether a position, a
 * placemark list or an error in the location domain, comes on a later turn of the main loop, and a
 * request is answered only while its returned handle lives and has not been cancelled. Asking for
 * authorization while it is undetermined takes the configured answer for the rest of that
 * instance. A process-wide current instance starts as the local one and can be replaced.
 */
#include "kit/device/Location.h"

#include "DeviceTestSupport.h"
#include "kit/foundation/RunLoop.h"

#include <gtest/gtest.h>

namespace {

// Holds one callback's arguments; arrived tells "no answer yet" apart from an answer whose
// position and error are both empty.
struct PositionAnswer {
    bool arrived = false;
    std::optional<kit::Coordinate> position;
    std::optional<kit::Error> error;
};

PositionAnswer askPosition(kit::Location& location)
{
    PositionAnswer answer;
    // The handle is kept in a local until runUntilIdle has run, since a dropped handle is never
    // answered, as a later test shows.
    auto request = location.requestPosition([&](auto position, auto error) { answer = {true, position, error}; });
    EXPECT_FALSE(answer.arrived) << "answers come on a later turn of the main loop";
    kit::RunLoop::main().runUntilIdle();
    return answer;
}

} // namespace

TEST(Location, AnswersThePositionAndPlaceOfTheSettings)
{
    writeDeviceJson({{"location", {{"lat", 34.75}, {"lon", 113.62}, {"province", "河南省"}, {"district", "郑州市"}}}});
    kit::LocalLocation location;
    // The settings give neither "enabled" nor "authorization", so these reflect the defaults:
    // services on and access authorized.
    EXPECT_TRUE(location.servicesEnabled());
    EXPECT_EQ(location.authorizationStatus(), kit::Authorization::Authorized);

    auto answer = askPosition(location);
    ASSERT_TRUE(answer.arrived);
    EXPECT_EQ(answer.position, (kit::Coordinate{34.75, 113.62}));
    EXPECT_FALSE(answer.error);

    std::vector<kit::Placemark> places;
    // The handle must outlive the loop run below, or the geocoding answer would not arrive.
    auto geocoding = location.reverseGeocode(*answer.position, [&](auto found, auto error) {
        places = found;
        EXPECT_FALSE(error);
    });
    kit::RunLoop::main().runUntilIdle();
    // One placemark made from the province and district settings.
    EXPECT_EQ(places, (std::vector<kit::Placemark>{{"河南省", "郑州市"}}));
}

TEST(Location, FailuresArriveAsErrors)
{
    struct Case {
        const char* what;
        kit::Value settings;
        kit::LocationErrorCode code;
    };
    // Anything that withholds permission or switches services off gives LocationDenied; no fix, no
    // position, a latitude outside -90 to 90, or a latitude given as a string gives
    // LocationUnknown.
    const std::vector<Case> cases = {
        {"permission denied", {{"authorization", "denied"}, {"lat", 1}, {"lon", 2}}, kit::LocationDenied},
        {"permission restricted", {{"authorization", "restricted"}, {"lat", 1}, {"lon", 2}}, kit::LocationDenied},
        {"services switched off", {{"enabled", false}, {"lat", 1}, {"lon", 2}}, kit::LocationDenied},
        {"no fix", {{"fail", true}, {"lat", 1}, {"lon", 2}}, kit::LocationUnknown},
        {"no position set", kit::Value::object(), kit::LocationUnknown},
        {"a latitude beyond the pole", {{"lat", 91}, {"lon", 2}}, kit::LocationUnknown},
        {"a position that is no number", {{"lat", "34.7"}, {"lon", 2}}, kit::LocationUnknown},
    };
    // Each case writes fresh settings and builds a new instance, so no case inherits another's
    // state.
    for (const auto& c : cases) {
        writeDeviceJson({{"location", c.settings}});
        kit::LocalLocation location;
        auto answer = askPosition(location);
        ASSERT_TRUE(answer.arrived) << c.what;
        EXPECT_FALSE(answer.position) << c.what;
        ASSERT_TRUE(answer.error) << c.what;
        EXPECT_EQ(answer.error->domain, kit::kLocationErrorDomain) << c.what;
        EXPECT_EQ(answer.error->code, c.code) << c.what;
    }
}

TEST(Location, GeocodingWithoutAPlaceIsAnErrorWithNoPlaces)
{
    writeDeviceJson({{"location", {{"lat", 1}, {"lon", 2}}}});
    kit::LocalLocation location;
    std::optional<kit::Error> failure;
    // Pre-filled so that an empty result proves the callback overwrote it with no places.
    std::vector<kit::Placemark> places{{"x", "y"}};
    auto geocoding = location.reverseGeocode({1, 2}, [&](auto found, auto error) {
        places = found;
        failure = error;
    });
    kit::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(places.empty());
    ASSERT_TRUE(failure);
    // The settings hold a position but no province or district, which the code reports as
    // GeocodeFoundNoResult.
    EXPECT_EQ(failure->code, kit::GeocodeFoundNoResult);
}

TEST(Location, AskingWhileNotDeterminedTakesThePersonsAnswerForTheRun)
{
    for (const char* answer : {"authorized", "denied"}) {
        writeDeviceJson(
            {{"location", {{"authorization", "notDetermined"}, {"answer", answer}, {"lat", 1}, {"lon", 2}}}});
        kit::LocalLocation location;
        EXPECT_EQ(location.authorizationStatus(), kit::Authorization::NotDetermined);
        // While undetermined, a position request fails before anyone is asked.
        EXPECT_TRUE(askPosition(location).error) << "no position before the person allows it";

        std::optional<kit::Authorization> told;
        // The configured answer becomes the status from here on, and the callback is told it on
        // the main loop.
        location.requestWhenInUseAuthorization([&](kit::Authorization status) { told = status; });
        kit::RunLoop::main().runUntilIdle();
        auto expected = std::string(answer) == "denied" ? kit::Authorization::Denied : kit::Authorization::Authorized;
        EXPECT_EQ(told, expected) << answer;
        EXPECT_EQ(location.authorizationStatus(), expected) << answer;
        // After the answer, a position arrives only if access was granted.
        EXPECT_EQ(askPosition(location).position.has_value(), expected == kit::Authorization::Authorized) << answer;
    }
}

TEST(Location, DroppedOrCancelledRequestsAreNeverAnswered)
{
    writeDeviceJson({{"location", {{"lat", 1}, {"lon", 2}}}});
    kit::LocalLocation location;
    int calls = 0;
    {
        // This handle is destroyed at the end of its scope, before the loop runs.
        auto dropped = location.requestPosition([&](auto, auto) { ++calls; });
    }
    auto cancelled = location.requestPosition([&](auto, auto) { ++calls; });
    cancelled.cancel();
    // Adding 10 rather than 1 makes the total show which request fired: exactly 10 means only the
    // kept one, and only once.
    auto kept = location.requestPosition([&](auto, auto) { calls += 10; });
    kit::RunLoop::main().runUntilIdle();
    EXPECT_EQ(calls, 10);
}

TEST(Location, TheCurrentLocationCanBeReplaced)
{
    auto local = kit::Location::current();
    EXPECT_NE(dynamic_cast<kit::LocalLocation*>(local.get()), nullptr);
    // Two calls return the same shared pointer.
    EXPECT_EQ(kit::Location::current(), local) << "one instance for the process";
    auto replacement = std::make_shared<kit::LocalLocation>();
    // Replacing the current instance changes what every later current() call returns.
    kit::Location::setCurrent(replacement);
    EXPECT_EQ(kit::Location::current(), replacement);
}
