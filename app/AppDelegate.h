#pragma once
// The application object: the launch in its set order, the remote-notification registration and the
// push alias of every signed-in user.
#include "kit/device/RemoteNotifications.h"
#include "kit/foundation/Error.h"
#include "kit/foundation/Observable.h"
#include "kit/foundation/ValueFwd.h"

#include <memory>
#include <string>
#include <vector>

namespace kit {
class Window;
}

class AppDelegate {
public:
    // Builds the window from the storyboard "Main", shows it and launches; the program's entry.
    static std::shared_ptr<AppDelegate> launch(const kit::Value& launchOptions);

    std::shared_ptr<kit::Window> window;

    // The start-up sequence; answers true.
    bool didFinishLaunchingWithOptions(const kit::Value& launchOptions);
    void didRegisterForRemoteNotificationsWithDeviceToken(const kit::DeviceToken& token);
    void didFailToRegisterForRemoteNotificationsWithError(const kit::Error& error);

    // The token's bytes as the service's text: lower-case hexadecimal without brackets or spaces.
    static std::string convertTokenFromData(const kit::DeviceToken& token);

private:
    void appSetupWithApplication(const kit::Value& launchOptions);
    void applyToken();

    // One per device token received, for the life of the process.
    std::vector<kit::ObservationToken> aliasSubscriptions_;
};
