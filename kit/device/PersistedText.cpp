/*
 * Keeps one line of text in a file under the data home, making and writing a new line when the
 * stored one fails the check, and makes random bytes and their hexadecimal text.
 */
#include "kit/device/PersistedText.h"

#include "kit/foundation/Log.h"
#include "kit/foundation/Paths.h"

#include <fstream>
#include <random>

namespace kit {

std::string persistedText(const std::string& fileName, const std::function<bool(const std::string&)>& isSound,
    const std::function<std::string()>& make)
{
    auto file = dataHome() / fileName;
    std::string stored;
    if (std::ifstream in(file); in)
        std::getline(in, stored);
    // Only the first line of the file is looked at.
    if (isSound(stored))
        return stored;

    std::string made = make();
    auto temporary = file;
    temporary += ".tmp";
    std::error_code error;
    makePrivateFile(temporary);
    // Writing goes to a .tmp file that is then renamed over the real one, so the kept file is only
    // replaced by a complete write; the new text is returned even when this fails.
    if (std::ofstream out(temporary); out << made << '\n' && out.flush()) {
        out.close();
        std::filesystem::rename(temporary, file, error);
    } else {
        error = std::make_error_code(std::errc::io_error);
    }
    if (error)
        log::warn("could not keep " + fileName + "; it will change at the next launch");
    return made;
}

std::vector<std::uint8_t> randomBytes(size_t count)
{
    std::random_device source;
    std::vector<std::uint8_t> bytes(count);
    for (auto& byte : bytes)
        byte = static_cast<std::uint8_t>(source());
    return bytes;
}

std::string hexText(const std::vector<std::uint8_t>& bytes, bool upperCase)
{
    const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string text;
    for (auto byte : bytes) {
        // High nibble first: 0x3A gives "3a", or "3A" in upper case.
        text += digits[byte >> 4];
        text += digits[byte & 0xF];
    }
    return text;
}

} // namespace kit
