/*
 * Keeps the push library's state for the local phone in a JSON file under the data home, rewriting
 * the whole file after each change. The constructor restores only the device token and the
 * aliases. Started, auto-alert and the received notifications begin fresh each run and are written
 * over. Alias calls are refused until start() and a device token, and each alias answer is posted
 * to the main loop.
 */
#include "kit/services/Push.h"

#include "kit/device/Current.h"
#include "kit/device/PersistedText.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/Paths.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/Value.h"

#include <algorithm>
#include <fstream>

namespace kit {
namespace {

Current<PushService>& slot()
{
    static Current<PushService> current([] { return std::make_shared<LocalPushService>(); });
    return current;
}

std::filesystem::path statePath()
{
    return dataHome() / LocalPushService::stateFile;
}

// Anything but an object, such as a missing file or text that does not parse, gives an empty
// object, so the constructor keeps its defaults.
kit::Value savedState()
{
    std::ifstream in(statePath(), std::ios::binary);
    auto state = in ? kit::Value::parse(in, nullptr, false) : kit::Value();
    return state.is_object() ? state : kit::Value::object();
}

void answer(const PushService::AliasCallback& done, std::optional<Error> error)
{
    // Because the callback is posted, it never runs inside setAlias or removeAlias, even when the
    // call is refused.
    RunLoop::main().post([done, error] {
        if (done)
            done(error);
    });
}

} // namespace

std::shared_ptr<PushService> PushService::current()
{
    return slot().get();
}

void PushService::setCurrent(std::shared_ptr<PushService> service)
{
    slot().set(std::move(service));
}

// Both arrays start empty so save() can always dereference them; a saved "aliases" entry that is
// not an array leaves the empty one.
LocalPushService::LocalPushService()
    : aliases_(std::make_unique<kit::Value>(kit::Value::array())),
      received_(std::make_unique<kit::Value>(kit::Value::array()))
{
    auto saved = savedState();
    if (auto token = saved.find("deviceToken"); token != saved.end() && token->is_string())
        deviceToken_ = token->get<std::string>();
    if (auto aliases = saved.find("aliases"); aliases != saved.end() && aliases->is_array())
        *aliases_ = *aliases;
}

void LocalPushService::start(const std::string& appKey, const kit::Value& launchOptions)
{
    if (appKey.empty())
        log::warn("push: started without an app key");
    started_ = true;
    if (launchOptions.is_object()) {
        // A notification that launched the app reaches the library through the launch options.
        if (auto payload = launchOptions.find("remoteNotification"); payload != launchOptions.end())
            received_->push_back(*payload);
    }
    save();
}

void LocalPushService::setAutoAlert(bool on)
{
    autoAlert_ = on;
    save();
}

void LocalPushService::registerDeviceToken(const DeviceToken& token)
{
    deviceToken_ = hexText(token, false);
    save();
}

std::optional<Error> LocalPushService::aliasRefusal(const std::string& alias, const std::string& type) const
{
    // The checks run in this order, so a call before start() reports code 1 even when the token
    // and the alias are also missing.
    if (!started_)
        return Error{"kit.push", 1, "The push library has not been started."};
    if (deviceToken_.empty())
        return Error{"kit.push", 2, "The push library has no device token yet."};
    if (alias.empty() || type.empty())
        return Error{"kit.push", 3, "An alias and its type may not be empty."};
    return std::nullopt;
}

void LocalPushService::setAlias(const std::string& alias, const std::string& type, AliasCallback done)
{
    auto refusal = aliasRefusal(alias, type);
    if (!refusal) {
        kit::Value entry{{"alias", alias}, {"type", type}};
        // Setting the same alias and type twice keeps a single entry.
        if (std::find(aliases_->begin(), aliases_->end(), entry) == aliases_->end())
            aliases_->push_back(entry);
        save();
    }
    answer(done, refusal);
}

void LocalPushService::removeAlias(const std::string& alias, const std::string& type, AliasCallback done)
{
    auto refusal = aliasRefusal(alias, type);
    if (!refusal) {
        kit::Value entry{{"alias", alias}, {"type", type}};
        // Removes every equal entry. Removing a pair that was never set still succeeds and saves.
        aliases_->erase(std::remove(aliases_->begin(), aliases_->end(), entry), aliases_->end());
        save();
    }
    answer(done, refusal);
}

void LocalPushService::didReceiveRemoteNotification(const kit::Value& payload)
{
    received_->push_back(payload);
    save();
}

void LocalPushService::save() const
{
    kit::Value state{{"started", started_}, {"autoAlert", autoAlert_}, {"deviceToken", deviceToken_},
        {"aliases", *aliases_}, {"received", *received_}};
    // Writes to a sibling ".tmp" file and then renames it over the state file, so a failed write
    // leaves the previous state file as it was.
    auto temporary = statePath();
    temporary += ".tmp";
    std::error_code error;
    makePrivateFile(temporary);
    if (std::ofstream out(temporary, std::ios::binary); out << state.dump(2) && out.flush()) {
        out.close();
        std::filesystem::rename(temporary, statePath(), error);
    } else {
        // A failed write or flush counts as an I/O error. Any failure only logs a warning; the
        // caller is not told.
        error = std::make_error_code(std::errc::io_error);
    }
    if (error)
        log::warn("push: could not keep the library's state");
}

} // namespace kit
