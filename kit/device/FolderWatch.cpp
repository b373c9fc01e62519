/*
 * Watches one folder with inotify in non-blocking mode. The constructor opens the descriptor and
 * calls watch(), which makes the folder and adds the watch. takeChanges() drains the queued
 * events. When the folder itself was removed or moved, or its watch was dropped, it removes the
 * watch and calls watch() again to remake it.
 */
#include "kit/device/FolderWatch.h"

#include "kit/foundation/Log.h"
#include "kit/foundation/Paths.h"

#include <sys/inotify.h>
#include <unistd.h>

namespace kit {
namespace {

constexpr std::uint32_t kEvents =
    IN_CREATE | IN_CLOSE_WRITE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;

} // namespace

FolderWatch::FolderWatch(std::filesystem::path folder) : folder_(std::move(folder))
{
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0)
        log::warn("cannot watch " + folder_.string() + " for changes");
    watch();
}

FolderWatch::~FolderWatch()
{
    if (fd_ >= 0)
        close(fd_);
}

void FolderWatch::watch()
{
    makePrivateFolder(folder_);
    if (fd_ >= 0)
        watch_ = inotify_add_watch(fd_, folder_.c_str(), kEvents);
}

bool FolderWatch::takeChanges()
{
    if (fd_ < 0)
        return false;
    bool changed = false;
    bool lost = false;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        // The descriptor is non-blocking, so read returns -1 once the queue is empty and the loop
        // ends without waiting.
        ssize_t length = read(fd_, buffer, sizeof buffer);
        if (length <= 0)
            break;
        changed = true;
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF))
                lost = true;
            // Events vary in length: each one is the fixed header plus len bytes of name.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    if (lost) {
        inotify_rm_watch(fd_, watch_);
        watch_ = -1;
        changed = true;
    }
    if (watch_ < 0) {
        watch(); // a folder that could not be made before may be there now
        changed = changed || watch_ >= 0;
    }
    return changed;
}

} // namespace kit
