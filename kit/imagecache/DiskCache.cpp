/*
 * Keeps picture bytes as files in one folder, each named from its key by fileNameFor, with an
 * SQLite table holding each key's file, size and last access time. The index is opened lazily
 * through ready(), and the public methods that use it reach ready() first. If the open fails, db_
 * stays null and every statement then finds no rows. read marks an entry as used, write places the
 * file before it upserts the row, and trim then evicts the least recently used rows until their
 * summed size fits the limit. The size lookup only stats the file and never touches the index.
 */
#include "kit/imagecache/DiskCache.h"

#include "kit/foundation/LargePages.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/Paths.h"
#include "kit/net/Digest.h"

#include <sqlite3.h>

#include <chrono>
#include <fstream>
#include <iterator>

namespace kit {
namespace {

constexpr const char* indexName = "index.sqlite";
// WAL journaling lets reads go on while a write is in progress. IF NOT EXISTS keeps an existing
// index's rows on reopen. The key is the primary key, so each key has at most one row.
constexpr const char* setUpSql = "PRAGMA journal_mode=WAL;"
                                 "PRAGMA synchronous=NORMAL;"
                                 "CREATE TABLE IF NOT EXISTS images(key TEXT PRIMARY KEY NOT NULL, file TEXT NOT NULL,"
                                 " size INTEGER NOT NULL, last_access REAL NOT NULL);";

// Owns one prepared statement and finalizes it on scope exit. A null db or a failed prepare leaves
// handle null, and row() then reports no row, so queries against an unopened index read as empty.
struct Statement {
    sqlite3_stmt* handle = nullptr;
    Statement(sqlite3* db, const char* sql)
    {
        if (db)
            sqlite3_prepare_v2(db, sql, -1, &handle, nullptr);
    }
    ~Statement() { sqlite3_finalize(handle); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement& bind(int index, const std::string& text)
    {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the bound string need not outlive the
        // call.
        sqlite3_bind_text(handle, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int index, std::int64_t number)
    {
        sqlite3_bind_int64(handle, index, number);
        return *this;
    }
    Statement& bind(int index, double number)
    {
        sqlite3_bind_double(handle, index, number);
        return *this;
    }
    bool row() { return handle && sqlite3_step(handle) == SQLITE_ROW; }
    // Steps once and ignores the result, which is enough for UPDATE, DELETE and INSERT.
    void run() { row(); }
    std::string text(int column) const
    {
        auto* value = reinterpret_cast<const char*>(sqlite3_column_text(handle, column));
        // A NULL column gives an empty string rather than a null pointer.
        return value ? value : "";
    }
    std::int64_t number(int column) const { return sqlite3_column_int64(handle, column); }
};

// Wall-clock seconds with a fine grain: the order of uses, not a duration.
double accessTime()
{
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

bool isIndexFile(const std::filesystem::path& path)
{
    // starts_with also matches SQLite's -wal and -shm companion files, so clear() keeps them along
    // with the index.
    return path.filename().string().starts_with(indexName);
}

} // namespace

DiskCache::DiskCache(std::filesystem::path folder, std::int64_t sizeLimit)
    : folder_(std::move(folder)), sizeLimit_(sizeLimit)
{
}

// The index is opened by the first use, on the thread that uses the cache, never on the one that
// made it: creating it waits for the disk, and the main loop must not.
bool DiskCache::ready()
{
    // opened_ makes the open attempt happen once. After a failure db_ stays null, and every later
    // call returns false without retrying.
    if (opened_)
        return db_ != nullptr;
    opened_ = true;
    makePrivateFolder(folder_);
    if (open())
        return true;
    // A damaged index: the cache starts over rather than trusting files it cannot account for.
    log::warn("the image cache index in " + folder_.string() + " is damaged; starting empty");
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
    makePrivateFolder(folder_);
    if (open())
        return true;
    log::warn("cannot open the image cache in " + folder_.string() + "; pictures are not kept on disk");
    return false;
}

DiskCache::~DiskCache()
{
    sqlite3_close(db_);
}

bool DiskCache::open()
{
    // Drops any earlier handle first; sqlite3_close accepts null.
    sqlite3_close(db_);
    db_ = nullptr;
    sqlite3* db = nullptr;
    // SQLite gives its journal the index's mode.
    makePrivateFile(folder_ / indexName);
    if (sqlite3_open((folder_ / indexName).c_str(), &db) != SQLITE_OK ||
        sqlite3_exec(db, setUpSql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        // A handle from a failed open still has to be closed to release it.
        sqlite3_close(db);
        return false;
    }
    db_ = db;
    return true;
}

std::string DiskCache::fileNameFor(const std::string& key)
{
    return md5Hex(key);
}

std::optional<std::string> DiskCache::read(const std::string& key, std::size_t limit)
{
    if (!contains(key))
        return std::nullopt;
    std::ifstream in(folder_ / fileNameFor(key), std::ios::binary);
    if (!in) {
        remove(key);
        return std::nullopt;
    }
    std::string bytes;
    // With no limit the whole file is read. Otherwise the buffer is sized to limit and shrunk to
    // the bytes actually read: a limit of 4096 on a 1000-byte file leaves 1000 bytes.
    if (limit == SIZE_MAX) {
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } else {
        bytes.reserve(limit);
        adviseLargePages(bytes.data(), limit);
        bytes.resize(limit);
        in.read(bytes.data(), static_cast<std::streamsize>(limit));
        bytes.resize(static_cast<std::size_t>(in.gcount()));
    }
    // The new access time makes this entry the newest in trim's eviction order.
    Statement touch(db_, "UPDATE images SET last_access = ? WHERE key = ?");
    touch.bind(1, accessTime()).bind(2, key).run();
    return bytes;
}

std::int64_t DiskCache::size(const std::string& key)
{
    std::error_code missing;
    const auto length = std::filesystem::file_size(folder_ / fileNameFor(key), missing);
    // A missing or unreadable file reports 0 rather than an error.
    return missing ? 0 : static_cast<std::int64_t>(length);
}

bool DiskCache::contains(const std::string& key)
{
    ready();
    Statement find(db_, "SELECT 1 FROM images WHERE key = ?");
    find.bind(1, key);
    // Both the row and the file must exist. A row whose file is gone reads as absent, so read
    // returns none.
    if (!find.row())
        return false;
    std::error_code ignored;
    return std::filesystem::is_regular_file(folder_ / fileNameFor(key), ignored);
}

void DiskCache::write(const std::string& key, std::string_view bytes)
{
    // Refusing anything larger than the whole limit means a single entry always fits under it.
    if (!ready() || static_cast<std::int64_t>(bytes.size()) > sizeLimit_)
        return;
    std::string file = fileNameFor(key);
    // Written aside and renamed, so a reader never sees half a file.
    std::filesystem::path partial = folder_ / (file + ".part");
    {
        makePrivateFile(partial);
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            log::warn("cannot write a picture into the image cache in " + folder_.string());
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            return;
        }
    }
    std::error_code renamed;
    std::filesystem::rename(partial, folder_ / file, renamed);
    // On a failed rename the index keeps whatever row it had, so no row is written for a file that
    // was not placed.
    if (renamed)
        return;
    Statement upsert(db_,
        "INSERT INTO images(key, file, size, last_access) VALUES(?, ?, ?, ?)"
        " ON CONFLICT(key) DO UPDATE SET file = excluded.file, size = excluded.size, last_access = "
        "excluded.last_access");
    upsert.bind(1, key).bind(2, file).bind(3, static_cast<std::int64_t>(bytes.size())).bind(4, accessTime()).run();
    // Runs after every upsert, so the summed size is brought back within sizeLimit_ right away.
    trim();
}

// The file name always comes from the key, never from the index, so a doctored index cannot
// point outside the folder.
void DiskCache::remove(const std::string& key)
{
    ready();
    Statement drop(db_, "DELETE FROM images WHERE key = ?");
    drop.bind(1, key).run();
    std::error_code ignored;
    std::filesystem::remove(folder_ / fileNameFor(key), ignored);
}

void DiskCache::clear()
{
    ready();
    Statement wipe(db_, "DELETE FROM images");
    wipe.run();
    std::error_code ignored;
    // Constructed with an error code, the iterator gives an empty range when the folder cannot be
    // read.
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ignored)) {
        if (!isIndexFile(entry.path()))
            std::filesystem::remove_all(entry.path(), ignored);
    }
}

void DiskCache::trim()
{
    // The total is re-queried on each pass, since remove changes it. With a limit of 100 and rows
    // of 60 and 50, the sum is 110, so the older row goes and the loop stops at 50 or 60.
    for (;;) {
        Statement total(db_, "SELECT COALESCE(SUM(size), 0) FROM images");
        if (!total.row() || total.number(0) <= sizeLimit_)
            return;
        Statement oldest(db_, "SELECT key FROM images ORDER BY last_access LIMIT 1");
        if (!oldest.row())
            return;
        remove(oldest.text(0));
    }
}

} // namespace kit
