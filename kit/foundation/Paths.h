#pragma once
#include <filesystem>

namespace kit {

// The data directory: $TILLORA_HOME, else ~/.local/share/tillora. Created when missing.
std::filesystem::path dataHome();

} // namespace kit
