#pragma once
// The user-defaults store: JSON values by key in one SQLite file. Safe from any thread.
#include "kit/foundation/ValueFwd.h"

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

struct sqlite3;

namespace kit {

class UserDefaults {
public:
    // The app's store: $TILLORA_HOME/defaults.sqlite, opened on first use.
    static UserDefaults& standard();

    // Opens (or makes) the store in `file`. A file that is not a sound database is moved aside to
    // "<file>.corrupt" with a warning and a new one is made; if none can be made, the store lives in memory.
    explicit UserDefaults(const std::filesystem::path& file);
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    std::optional<kit::Value> get(const std::string& key);
    // Stores the value as JSON text; each write is one transaction.
    void set(const std::string& key, const kit::Value& value);
    void remove(const std::string& key);

private:
    void openOrRecover(const std::filesystem::path& file);
    int open(const std::filesystem::path& file); // an SQLite result code
    void close();
    void warn(const std::string& what) const;
    void reopenIfAsked(); // under the lock

    std::mutex mutex_;
    sqlite3* db_ = nullptr;
    bool reopen_ = false; // the shared store after a reset: opened in the data folder on next use
};

} // namespace kit
