#pragma once
// The application object: the launch in its set order, the remote-notification registration and the
// push alias of every signed-in user, and the entries of links and push messages.
#include "kit/device/RemoteNotifications.h"
#include "kit/foundation/Error.h"
#include "kit/foundation/Observable.h"
#include "kit/foundation/ValueFwd.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit {
class URL;
class Window;
} // namespace kit

class AppDelegate : public std::enable_shared_from_this<AppDelegate> {
public:
    // Starts the keyboard, builds the window from the storyboard "Main", shows it and launches; the
    // program's entry.
    static std::shared_ptr<AppDelegate> launch(const kit::Value& launchOptions);

    std::shared_ptr<kit::Window> window;

    // The start-up sequence; answers true.
    bool didFinishLaunchingWithOptions(const kit::Value& launchOptions);
    void didRegisterForRemoteNotificationsWithDeviceToken(const kit::DeviceToken& token);
    void didFailToRegisterForRemoteNotificationsWithError(const kit::Error& error);

    // The token's bytes as the service's text: lower-case hexadecimal without brackets or spaces.
    static std::string convertTokenFromData(const kit::DeviceToken& token);

    // An address opened into the app: handed to handelUrl, and taken whatever it is.
    bool openURL(const std::string& address);
    // WeChat's call-back (its scheme is the app's WeChat identifier) reaches the sign-in screen when
    // that is in front; "tillor" links open a question ("/q?id=") or a user card ("/u?id=") on the
    // selected tab's stack, on a later turn, with the id as the link gives it (none without "id").
    // Any other path or scheme opens nothing.
    void handelUrl(const std::string& address);
    // The value of the first query item of that exact name.
    static std::optional<std::string> valueWithUrlComponents(const kit::URL& components, const std::string& key);
    // A push message while the app runs: the push library, then the message list.
    void didReceiveRemoteNotification(const kit::Value& payload);

private:
    void appSetupWithApplication(const kit::Value& launchOptions);
    void applyToken();

    // One per device token received, for the life of the process.
    std::vector<kit::ObservationToken> aliasSubscriptions_;
};
