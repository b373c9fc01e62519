#include "kit/foundation/Paths.h"

#include "kit/foundation/Log.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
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

// Creates the folder and each missing parent, each 0700; folders already there keep their mode,
// for they may be the user's own (a home, a shared folder).
void createPrivately(const std::filesystem::path& folder)
{
    std::error_code failure;
    if (folder.empty() || std::filesystem::exists(folder, failure))
        return;
    if (folder.has_parent_path() && folder.parent_path() != folder)
        createPrivately(folder.parent_path());
    if (::mkdir(folder.c_str(), S_IRWXU) == 0)
        ::chmod(folder.c_str(), S_IRWXU); // whatever the umask
    else if (errno != EEXIST)
        log::warn("cannot make the private folder " + folder.string() + ": " + std::strerror(errno));
}

} // namespace

std::filesystem::path dataHome()
{
    std::filesystem::path dir;
    if (const char* home = std::getenv("TILLORA_HOME"); home && *home)
        dir = home;
    else
        dir = homeDirectory() / ".local" / "share" / "tillora";
    createPrivately(dir);
    // Whoever may write there may plant keys, settings and notifications, or read what the app keeps.
    struct stat status {};
    if (::stat(dir.c_str(), &status) == 0 &&
        (status.st_uid != ::geteuid() || (status.st_mode & (S_IWGRP | S_IWOTH)) != 0)) {
        log::error("refusing the data folder " + dir.string() +
            ": others may write to it. Point TILLORA_HOME at a folder of your own that only you can write to.");
        std::_Exit(EXIT_FAILURE);
    }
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

std::filesystem::path programFolder()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program.parent_path();
}

std::filesystem::path sourceFolder()
{
    const std::filesystem::path folder = programFolder();
    if (folder.empty())
        return {};
    std::string line;
    std::getline(std::ifstream(folder / "source-folder"), line);
    return line;
}

} // namespace kit
