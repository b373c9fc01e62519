#pragma once
// A permission the person gives the app (location, photos, address book). The local phone reads it
// from a section of device.json: "authorization" ("notDetermined", "restricted", "denied",
// "authorized" or "granted"; default "authorized") and "answer", what the person says when asked
// while it is not determined ("authorized" by default, or "denied"). The answer lasts for the run.
#include <mutex>
#include <optional>
#include <string>

namespace kit {

enum class Authorization { NotDetermined, Restricted, Denied, Authorized };

class Permission {
public:
    explicit Permission(std::string section);

    Authorization status();
    // Asks the person when not determined; answers the status afterwards.
    Authorization ask();

private:
    std::string section_;
    std::mutex mutex_;
    std::optional<Authorization> answered_;
};

} // namespace kit
