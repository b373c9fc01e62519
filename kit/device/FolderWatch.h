#pragma once
// Tells whether anything in one folder changed (a file made, written, removed or renamed) since it
// was last asked. The kernel queues the changes as they happen, so asking never waits and a change
// made before the question is always seen.
#include <filesystem>

namespace kit {

class FolderWatch {
public:
    // Makes the folder when it is missing.
    explicit FolderWatch(std::filesystem::path folder);
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    // True when something changed since the last call. A folder that was removed is made again and
    // watched anew; its removal counts as a change.
    bool takeChanges();

private:
    void watch();

    std::filesystem::path folder_;
    int fd_ = -1;
    int watch_ = -1;
};

} // namespace kit
