/*
 * Runs one location request at a time. updateLocationOnceWithBlock checks the service, asks for
 * permission when it is undecided, then requests a position. A generation counter lets each late
 * callback tell whether it still belongs to the current request.
 */
#include "app/Library/Base/DDOneShotLocation.h"

#include "app/Library/NetManager/DDSettings.h"
#include "app/Library/NetManager/NSError+dd.h"
#include "app/Library/Widget/DDAlertView.h"
#include "kit/device/URLOpener.h"
#include "kit/foundation/BindWeak.h"

#include <utility>

namespace {

// The application's own page in the system settings.
constexpr const char* openSettingsURL = "app-settings:";

bool deniedOrRestricted(kit::Authorization status)
{
    return status == kit::Authorization::Denied || status == kit::Authorization::Restricted;
}

} // namespace

bool DDOneShotLocation::locationServiceAvailable()
{
    auto location = kit::Location::current();
    return location->servicesEnabled() && location->authorizationStatus() == kit::Authorization::Authorized;
}

void DDOneShotLocation::showUnavailableAlert()
{
    const bool settingsPage = DDSettings::systemVersionAtLeast("8.0");
    auto alert = DDAlertView::initWithTitle(
        "定位不可用", "请在 \"设置\" 里开启相应权限",
        [settingsPage](int index, const std::string&) {
            // Only 8.0 and later get a second button, which opens the app's settings page. Before
            // 8.0 the lone button opens nothing.
            if (settingsPage && index == 1)
                kit::URLOpener::current()->openURL(openSettingsURL);
        },
        settingsPage ? "取消" : "确定", settingsPage ? std::vector<std::string>{"确定"} : std::vector<std::string>{});
    alert->show();
}

bool DDOneShotLocation::canLocate()
{
    auto location = kit::Location::current();
    return location->servicesEnabled() && !deniedOrRestricted(location->authorizationStatus());
}

void DDOneShotLocation::updateLocationOnceWithBlock(LocationBlock block)
{
    auto location = kit::Location::current();
    if (!canLocate()) {
        showUnavailableAlert();
        return;
    }
    // Example: a request waiting on permission holds generation 1. A newer call makes it 2, so the
    // first permission answer finds a mismatch and starts nothing.
    const unsigned generation = ++generation_;
    block_ = std::move(block);
    request_.cancel();
    if (location->authorizationStatus() != kit::Authorization::NotDetermined)
        return start(generation);
    // The permission answer itself is ignored. Whatever it is, the position request starts, and
    // that request's own answer reaches the block.
    location->requestWhenInUseAuthorization(
        kit::bindWeak(this, [generation](DDOneShotLocation& self, kit::Authorization) {
            if (self.generation_ == generation)
                self.start(generation);
        }));
}

void DDOneShotLocation::start(unsigned generation)
{
    request_ = kit::Location::current()->requestPosition(kit::bindWeak(this,
        [generation](
            DDOneShotLocation& self, std::optional<kit::Coordinate> position, std::optional<kit::Error> error) {
            if (self.generation_ == generation)
                self.answered(position, std::move(error));
        }));
}

void DDOneShotLocation::answered(std::optional<kit::Coordinate> position, std::optional<kit::Error> error)
{
    request_.detach(); // answered
    // The block is taken out, so a second answer finds no block to call.
    auto block = std::exchange(block_, {});
    if (!block)
        return;
    if (position)
        return block(position, std::nullopt);
    // With LocationFailed, or with no service error, the block gets the app's own error with code
    // -1. With ServiceError it gets the service's error.
    if (report_ == FailureReport::LocationFailed || !error)
        error = NSError::dd_errorWithReason("定位失败", -1);
    block(std::nullopt, std::move(error));
}

void DDOneShotLocation::clear()
{
    // Moving the generation on also silences a pending permission answer, as well as cancelling
    // the position request.
    ++generation_;
    block_ = {};
    request_.cancel();
}
