/*
 * Keeps JSON values by key in one SQLite table, each value stored as its JSON text. Opening sets
 * up write-ahead journaling, creates the table and runs a quick integrity check. A damaged file is
 * renamed aside and its journal files removed before one more try; if that also fails, an
 * in-memory database is used. Every read and write takes the mutex and first reopens the standard
 * file if a shared-state reset closed it. Each operation prepares its own statement, finalized by
 * the Statement wrapper when it leaves scope.
 */
#include "kit/foundation/UserDefaults.h"

#include "kit/foundation/Log.h"
#include "kit/foundation/Paths.h"
#include "kit/foundation/SharedState.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>

namespace kit {
namespace {

// The key is the primary key, so "INSERT OR REPLACE" in set() overwrites the row of an existing
// key instead of adding a second one.
constexpr const char* setUpSql =
    "PRAGMA journal_mode=WAL;"
    "PRAGMA synchronous=NORMAL;"
    "CREATE TABLE IF NOT EXISTS defaults(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);";

// Finalizes the statement however the operation ends.
struct Statement {
    sqlite3_stmt* handle = nullptr;
    // When preparing fails, handle stays null; every caller checks it before binding or stepping.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &handle, nullptr); }
    ~Statement() { sqlite3_finalize(handle); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    void bind(int index, const std::string& text)
    {
        // SQLITE_TRANSIENT has SQLite copy the bytes, so the bound string need not outlive the
        // statement.
        sqlite3_bind_text(handle, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
};

// A sound file answers "ok" to the quick check; a damaged one answers a list of problems or fails.
bool passesQuickCheck(sqlite3* db)
{
    Statement check(db, "PRAGMA quick_check");
    // A statement that cannot be prepared, or that yields no row, counts as a failed check.
    if (!check.handle || sqlite3_step(check.handle) != SQLITE_ROW)
        return false;
    auto* result = reinterpret_cast<const char*>(sqlite3_column_text(check.handle, 0));
    return result && std::string_view(result) == "ok";
}

// Only these two codes lead to moving the file aside. Other failures, such as permissions or a
// lock, go straight to the in-memory store and leave the file untouched.
bool isDamage(int code)
{
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

std::filesystem::path standardFile()
{
    return dataHome() / "defaults.sqlite";
}

} // namespace

UserDefaults& UserDefaults::standard()
{
    // The inner static and its reset registration are made once, on the first call. The reset
    // closes the database under the lock and marks it for reopening, so the next get, set or
    // remove opens standardFile() again, in the data folder current at that time.
    static UserDefaults& defaults = []() -> UserDefaults& {
        static UserDefaults made(standardFile());
        // The store of the data folder of the moment: closed now, opened again on next use.
        onSharedStateReset([] {
            std::lock_guard lock(made.mutex_);
            made.close();
            made.reopen_ = true;
        });
        return made;
    }();
    return defaults;
}

UserDefaults::UserDefaults(const std::filesystem::path& file)
{
    openOrRecover(file);
}

void UserDefaults::openOrRecover(const std::filesystem::path& file)
{
    int code = open(file);
    if (code == SQLITE_OK)
        return;
    if (isDamage(code)) {
        std::filesystem::path aside = file;
        aside += ".corrupt";
        std::error_code ignored;
        // The error_code overloads keep a failed rename or removal from throwing; recovery goes on
        // either way.
        std::filesystem::rename(file, aside, ignored);
        for (const char* suffix : {"-wal", "-shm"}) {
            std::filesystem::path companion = file;
            companion += suffix;
            std::filesystem::remove(companion, ignored);
        }
        warn("the file " + file.string() + " is damaged; moved aside to " + aside.string() + ", starting empty");
        if (open(file) == SQLITE_OK)
            return;
    }
    warn("cannot open " + file.string() + "; values are kept in memory only");
    // Values written from here on last only until the database is closed.
    open(":memory:");
}

void UserDefaults::reopenIfAsked()
{
    // The flag is cleared before opening, so a failed reopen falls through to openOrRecover's
    // fallbacks once instead of being retried on every call.
    if (reopen_) {
        reopen_ = false;
        openOrRecover(standardFile());
    }
}

UserDefaults::~UserDefaults()
{
    close();
}

int UserDefaults::open(const std::filesystem::path& file)
{
    // SQLite gives its journal files the database file's mode.
    if (file != ":memory:")
        makePrivateFile(file);
    // FULLMUTEX serializes use of the connection inside SQLite. The busy timeout waits up to 2000
    // ms for another connection's lock before a statement fails.
    int code = sqlite3_open_v2(
        file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (code == SQLITE_OK) {
        sqlite3_busy_timeout(db_, 2000);
        // Opening reads little of the file, so a file that is not a database usually first answers
        // SQLITE_NOTADB here, at the first statement.
        code = sqlite3_exec(db_, setUpSql, nullptr, nullptr, nullptr);
    }
    // A failed quick check is reported as SQLITE_CORRUPT so that openOrRecover treats it as
    // damage.
    if (code == SQLITE_OK && !passesQuickCheck(db_))
        code = SQLITE_CORRUPT;
    // On any failure the connection is closed and db_ is reset to null, so a second open starts
    // from nothing.
    if (code != SQLITE_OK)
        close();
    return code;
}

void UserDefaults::close()
{
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

void UserDefaults::warn(const std::string& what) const
{
    log::warn("user defaults: " + what);
}

std::optional<kit::Value> UserDefaults::get(const std::string& key)
{
    std::lock_guard lock(mutex_);
    reopenIfAsked();
    Statement select(db_, "SELECT value FROM defaults WHERE key = ?");
    if (!select.handle) {
        warn("cannot read \"" + key + "\": " + sqlite3_errmsg(db_));
        return std::nullopt;
    }
    select.bind(1, key);
    int code = sqlite3_step(select.handle);
    // No row means the key is absent; that is not an error and is not logged.
    if (code == SQLITE_DONE)
        return std::nullopt;
    if (code != SQLITE_ROW) {
        warn("cannot read \"" + key + "\": " + sqlite3_errmsg(db_));
        return std::nullopt;
    }
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select.handle, 0));
    int size = sqlite3_column_bytes(select.handle, 0);
    // With exceptions turned off, text that is not JSON comes back as a discarded value instead of
    // throwing.
    auto value = nlohmann::json::parse(text, text + size, nullptr, false);
    if (value.is_discarded()) {
        warn("the stored value of \"" + key + "\" is not JSON; ignored");
        return std::nullopt;
    }
    return value;
}

void UserDefaults::set(const std::string& key, const kit::Value& value)
{
    // Invalid UTF-8 inside a text is replaced rather than thrown.
    std::string json = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::lock_guard lock(mutex_);
    reopenIfAsked();
    // One statement in autocommit mode is its own transaction: a crash leaves the old value or the new.
    Statement upsert(db_, "INSERT OR REPLACE INTO defaults(key, value) VALUES(?, ?)");
    // Binding happens only on a prepared statement; otherwise the warning carries the prepare
    // error from sqlite3_errmsg.
    if (upsert.handle) {
        upsert.bind(1, key);
        upsert.bind(2, json);
    }
    if (!upsert.handle || sqlite3_step(upsert.handle) != SQLITE_DONE)
        warn("cannot write \"" + key + "\": " + sqlite3_errmsg(db_));
}

void UserDefaults::remove(const std::string& key)
{
    std::lock_guard lock(mutex_);
    reopenIfAsked();
    Statement erase(db_, "DELETE FROM defaults WHERE key = ?");
    if (erase.handle)
        erase.bind(1, key);
    // Deleting a key that is not stored still finishes with SQLITE_DONE, so it is not logged.
    if (!erase.handle || sqlite3_step(erase.handle) != SQLITE_DONE)
        warn("cannot remove \"" + key + "\": " + sqlite3_errmsg(db_));
}

} // namespace kit
