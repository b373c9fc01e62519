#pragma once
// Checks that what the app keeps on disk is its owner's alone.
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace tillora::test {

// The usual umask, under which a file comes out 0644 and a folder 0755 unless made otherwise.
inline void useUsualUmask()
{
    ::umask(022);
}

// The folders under `root` (itself included) that are not 0700 and the files that are not 0600, as
// "path 644".
inline std::vector<std::string> notPrivate(const std::filesystem::path& root)
{
    namespace fs = std::filesystem;
    std::vector<std::string> found;
    auto check = [&](const fs::path& path) {
        const fs::file_status status = fs::symlink_status(path);
        const auto wanted =
            fs::is_directory(status) ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write;
        const auto mode = status.permissions() & fs::perms::mask;
        if (mode != wanted) {
            char octal[8];
            std::snprintf(octal, sizeof octal, "%o", static_cast<unsigned>(mode));
            found.push_back(path.string() + " " + octal);
        }
    };
    check(root);
    for (const auto& entry : fs::recursive_directory_iterator(root))
        check(entry.path());
    return found;
}

} // namespace tillora::test
