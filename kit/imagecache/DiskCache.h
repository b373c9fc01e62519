#pragma once
// Picture files by key in one folder, with an SQLite index of key, file, size and last access.
// Files are named by a digest of the key, never by the key, so no key reaches outside the folder.
// Past the size limit the least recently used files go. One thread at a time; the folder and index
// are made by the first use.
#include <cstdint>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;

namespace kit {

class DiskCache {
public:
    DiskCache(std::filesystem::path folder, std::int64_t sizeLimit);
    ~DiskCache();
    DiskCache(const DiskCache&) = delete;
    DiskCache& operator=(const DiskCache&) = delete;

    // The stored bytes, at most `limit` of them; counts as a use. None when missing (an entry whose
    // file is gone is dropped).
    std::optional<std::string> read(const std::string& key, std::size_t limit = SIZE_MAX);
    // The stored file's length; 0 when missing.
    std::int64_t size(const std::string& key);
    bool contains(const std::string& key);
    // Bytes larger than the whole limit are not kept.
    void write(const std::string& key, std::string_view bytes);
    void remove(const std::string& key);
    void clear();

    static std::string fileNameFor(const std::string& key);

private:
    bool ready();
    bool open();
    void trim();

    std::filesystem::path folder_;
    std::int64_t sizeLimit_;
    sqlite3* db_ = nullptr;
    bool opened_ = false;
};

} // namespace kit
