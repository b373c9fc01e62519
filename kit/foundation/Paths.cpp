#include "kit/foundation/Paths.h"

#include "kit/foundation/Log.h"

#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kit {
namespace {

std::filesystem::path homeDirectory()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return std::filesystem::temp_directory_path();
}

} // namespace

std::filesystem::path dataHome()
{
    std::filesystem::path dir;
    if (const char* home = std::getenv("TILLORA_HOME"); home && *home)
        dir = home;
    else
        dir = homeDirectory() / ".local" / "share" / "tillora";
    makePrivateFolder(dir);
    return dir;
}

void makePrivateFolder(const std::filesystem::path& folder)
{
    std::error_code failure;
    std::filesystem::create_directories(folder, failure);
    if (!failure)
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, failure);
    if (failure)
        log::warn("cannot make the private folder " + folder.string() + ": " + failure.message());
}

void makePrivateFile(const std::filesystem::path& file)
{
    // Made 0600 from the start; one left by an older version is closed up too.
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (fd < 0 || fchmod(fd, S_IRUSR | S_IWUSR) != 0)
        log::warn("cannot make the private file " + file.string());
    if (fd >= 0)
        close(fd);
}

} // namespace kit
