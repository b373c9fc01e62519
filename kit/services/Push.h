#pragma once
// The push library: started with its app key and the launch options, given the device token and every
// notification that arrives, and an alias per signed-in user. The local phone keeps the library's
// state in $TILLORA_HOME/push.json for the simulator to show (never the key); the device token and the
// aliases are the push server's and outlast a launch.
#include "kit/device/RemoteNotifications.h"
#include "kit/foundation/Error.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kit {

class PushService {
public:
    using AliasCallback = std::function<void(std::optional<Error>)>;

    static std::shared_ptr<PushService> current();
    static void setCurrent(std::shared_ptr<PushService> service);

    virtual ~PushService() = default;

    // A notification that launched the app comes in the launch options under "remoteNotification".
    virtual void start(const std::string& appKey, const kit::Value& launchOptions) = 0;
    virtual void setAutoAlert(bool on) = 0;
    virtual void registerDeviceToken(const DeviceToken& token) = 0;
    // The answer arrives on the main loop; it fails before start() and the device token.
    virtual void setAlias(const std::string& alias, const std::string& type, AliasCallback done) = 0;
    virtual void removeAlias(const std::string& alias, const std::string& type, AliasCallback done) = 0;
    virtual void didReceiveRemoteNotification(const kit::Value& payload) = 0;
};

class LocalPushService : public PushService {
public:
    static constexpr const char* stateFile = "push.json";

    LocalPushService();

    void start(const std::string& appKey, const kit::Value& launchOptions) override;
    void setAutoAlert(bool on) override;
    void registerDeviceToken(const DeviceToken& token) override;
    void setAlias(const std::string& alias, const std::string& type, AliasCallback done) override;
    void removeAlias(const std::string& alias, const std::string& type, AliasCallback done) override;
    void didReceiveRemoteNotification(const kit::Value& payload) override;

private:
    std::optional<Error> aliasRefusal(const std::string& alias, const std::string& type) const;
    void save() const;

    bool started_ = false;
    bool autoAlert_ = true;
    std::string deviceToken_;
    std::unique_ptr<kit::Value> aliases_; // [{"alias", "type"}], in the order set
    std::unique_ptr<kit::Value> received_; // the notifications of this run
};

} // namespace kit
