#pragma once
// Remote (push) notifications: registration with the types the app may use, the device token, and the
// notifications that arrive. The local phone keeps its token (32 bytes) in $TILLORA_HOME/device-token,
// fails registration when device.json says {"notifications": {"fail": true}}, and delivers every
// notification dropped as a JSON file (*.json, one object) into $TILLORA_HOME/notifications/.
#include "kit/foundation/Error.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/ValueFwd.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace kit {

enum NotificationType : unsigned { NotificationTypeBadge = 1, NotificationTypeSound = 2, NotificationTypeAlert = 4 };

using DeviceToken = std::vector<std::uint8_t>;

// The platform's text of the token's bytes: lower-case hexadecimal in groups of four bytes between
// angle brackets ("<0a1b2c3d 4e5f6071 ...>").
std::string tokenDescription(const DeviceToken& token);

class RemoteNotifications {
public:
    // All called on the main loop.
    struct Handlers {
        std::function<void(const DeviceToken&)> registered;
        std::function<void(const Error&)> failed;
        std::function<void(const kit::Value& payload)> received;
    };

    static std::shared_ptr<RemoteNotifications> current();
    static void setCurrent(std::shared_ptr<RemoteNotifications> notifications);

    virtual ~RemoteNotifications() = default;

    virtual void setHandlers(Handlers handlers) = 0;
    virtual void registerUserNotificationSettings(unsigned types) = 0;
    // The token, or the failure, arrives through the handlers.
    virtual void registerForRemoteNotifications() = 0;
    // The older systems' call: the types and the registration at once.
    virtual void registerForRemoteNotificationTypes(unsigned types) = 0;
    // The types registered so far (NotificationType bits).
    virtual unsigned enabledTypes() = 0;
    // Hands a notification to the app's handler on the main loop, as if it had arrived.
    virtual void deliver(const kit::Value& payload) = 0;
};

class LocalRemoteNotifications : public RemoteNotifications {
public:
    // Looks into the folder every `checkInterval` seconds of the main loop's clock.
    explicit LocalRemoteNotifications(double checkInterval = 1.0);
    ~LocalRemoteNotifications() override;

    static std::filesystem::path inboxFolder();

    void setHandlers(Handlers handlers) override;
    void registerUserNotificationSettings(unsigned types) override;
    void registerForRemoteNotifications() override;
    void registerForRemoteNotificationTypes(unsigned types) override;
    unsigned enabledTypes() override { return types_; }
    void deliver(const kit::Value& payload) override;

    // Delivers the notifications waiting in the folder now, in name order, and removes their files.
    // Waits while the app has no handler for them.
    void checkInbox();

private:
    struct State;
    std::shared_ptr<State> state_;
    RunLoop::TimerId timer_ = 0;
    unsigned types_ = 0;
};

} // namespace kit
