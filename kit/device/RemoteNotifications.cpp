/*
 * Plays the push-notification service from files: a 32-byte device token kept as lower-case hex in
 * device-token, a registration answer posted to the handlers on the main loop, and an inbox folder
 * that a repeating timer drains into the received handler. The timer and the posted tasks reach
 * State through bindWeak on state_, so each reads the handlers set last.
 */
#include "kit/device/RemoteNotifications.h"

#include "kit/device/Current.h"
#include "kit/device/DeviceSettings.h"
#include "kit/device/PersistedText.h"
#include "kit/foundation/BindWeak.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/Paths.h"
#include "kit/foundation/Value.h"

#include <algorithm>
#include <fstream>

namespace kit {
namespace {

Current<RemoteNotifications>& slot()
{
    static Current<RemoteNotifications> current([] { return std::make_shared<LocalRemoteNotifications>(); });
    return current;
}

constexpr size_t kTokenBytes = 32;

bool isTokenText(const std::string& text)
{
    // Exactly 64 characters, all lower-case hex; an upper-case or short file fails and a new token
    // is made.
    return text.size() == kTokenBytes * 2 &&
        std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

DeviceToken deviceToken()
{
    std::string text =
        persistedText("device-token", isTokenText, [] { return hexText(randomBytes(kTokenBytes), false); });
    DeviceToken token;
    // Two hex digits per byte: 64 characters give the 32 bytes.
    for (size_t i = 0; i + 1 < text.size(); i += 2)
        token.push_back(static_cast<std::uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
    return token;
}

std::vector<std::filesystem::path> waitingFiles()
{
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // A missing folder sets the error and yields no files rather than throwing.
    for (const auto& entry : std::filesystem::directory_iterator(LocalRemoteNotifications::inboxFolder(), error)) {
        if (entry.path().extension() == ".json" && entry.is_regular_file(error))
            files.push_back(entry.path());
    }
    // All paths share the folder, so sorting them sorts by file name.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

struct LocalRemoteNotifications::State {
    Handlers handlers;

    void takeInbox()
    {
        for (const auto& file : waitingFiles()) {
            // Read again for each file, so a handler cleared mid-run stops delivery and leaves the
            // remaining files for a later look.
            auto received = handlers.received; // a handler may replace the handlers while it runs
            if (!received)
                return;
            std::ifstream in(file, std::ios::binary);
            auto payload = kit::Value::parse(in, nullptr, false);
            in.close();
            std::error_code error;
            // The file is removed whether or not it parses, so a bad file is warned about once and
            // not read again.
            std::filesystem::remove(file, error);
            if (payload.is_discarded() || !payload.is_object())
                log::warn("notification " + file.filename().string() + " is not a JSON object; dropped");
            else
                received(payload);
        }
    }
};

std::string tokenDescription(const DeviceToken& token)
{
    std::string text = "<";
    std::string hex = hexText(token, false);
    // Eight hex digits, four bytes, per group: 32 bytes give eight groups.
    for (size_t i = 0; i < hex.size(); i += 8) {
        if (i > 0)
            text += ' ';
        text += hex.substr(i, 8);
    }
    return text + ">";
}

std::shared_ptr<RemoteNotifications> RemoteNotifications::current()
{
    return slot().get();
}

void RemoteNotifications::setCurrent(std::shared_ptr<RemoteNotifications> notifications)
{
    slot().set(std::move(notifications));
}

LocalRemoteNotifications::LocalRemoteNotifications(double checkInterval) : state_(std::make_shared<State>())
{
    makePrivateFolder(inboxFolder());
    // The inbox folder is made before the first look, which comes one interval after construction.
    timer_ = RunLoop::main().schedule(
        checkInterval, bindWeak(state_, [](State& state) { state.takeInbox(); }), checkInterval);
}

LocalRemoteNotifications::~LocalRemoteNotifications()
{
    RunLoop::main().cancel(timer_);
}

std::filesystem::path LocalRemoteNotifications::inboxFolder()
{
    return dataHome() / "notifications";
}

void LocalRemoteNotifications::setHandlers(Handlers handlers)
{
    state_->handlers = std::move(handlers);
}

void LocalRemoteNotifications::registerUserNotificationSettings(unsigned types)
{
    types_ = types;
}

void LocalRemoteNotifications::registerForRemoteNotifications()
{
    bool fail = deviceFlag(deviceSettings("notifications"), "fail", false);
    // The token is read or made now; only its hand-off waits for the main loop.
    auto token = fail ? DeviceToken() : deviceToken();
    RunLoop::main().post(bindWeak(state_, [fail, token](State& state) {
        // A copy, so a handler that replaces the handlers does not destroy the function that is
        // running.
        auto handlers = state.handlers;
        if (fail && handlers.failed)
            handlers.failed(Error{"kit.notifications", 3010, "Remote notifications are not available on this device."});
        else if (!fail && handlers.registered)
            handlers.registered(token);
    }));
}

void LocalRemoteNotifications::registerForRemoteNotificationTypes(unsigned types)
{
    registerUserNotificationSettings(types);
    registerForRemoteNotifications();
}

void LocalRemoteNotifications::deliver(const kit::Value& payload)
{
    RunLoop::main().post(bindWeak(state_, [payload](State& state) {
        // The handler present when the task runs is used, not the one set when deliver was called.
        if (auto received = state.handlers.received)
            received(payload);
    }));
}

void LocalRemoteNotifications::checkInbox()
{
    state_->takeInbox();
}

} // namespace kit
