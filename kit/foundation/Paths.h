#pragma once
#include <filesystem>

namespace kit {

// The data directory: $TILLORA_HOME, else ~/.local/share/tillora. What it creates only its owner may
// enter (0700); a folder already there keeps its mode. The program ends, saying why, when the folder
// belongs to someone else or others may write to it.
std::filesystem::path dataHome();

// Creates the folder (and any missing parent) and lets only its owner enter it (0700). What the
// app keeps is the user's alone, whatever the umask.
void makePrivateFolder(const std::filesystem::path& folder);
// Creates the file when missing and lets only its owner read and write it (0600); writers call it
// before they open the file, so its contents are never readable by others, not even for a moment.
void makePrivateFile(const std::filesystem::path& file);

// The running program's own folder; empty when it cannot be read.
std::filesystem::path programFolder();
// The checkout the program was built from, as the build wrote it into "source-folder" beside the
// program (so that no compiled file holds the checkout's path); empty when there is none.
std::filesystem::path sourceFolder();

} // namespace kit
