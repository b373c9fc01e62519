#include "kit/foundation/Paths.h"

#include "kit/foundation/Log.h"

#include <cstdlib>
#include <pwd.h>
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
    std::error_code failure;
    std::filesystem::create_directories(dir, failure);
    if (failure)
        log::warn("cannot create the data directory " + dir.string() + ": " + failure.message());
    return dir;
}

} // namespace kit
