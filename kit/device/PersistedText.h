#pragma once
// Small facts the phone makes once and keeps across launches (the advertising identifier, the
// device token), each a line of text in a file under $TILLORA_HOME.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kit {

// The file's text when `isSound` accepts it; otherwise `make()`'s text, written to the file first
// (a failed write warns: the text then changes at the next launch).
std::string persistedText(const std::string& fileName, const std::function<bool(const std::string&)>& isSound,
    const std::function<std::string()>& make);

std::vector<std::uint8_t> randomBytes(size_t count);
// Two hexadecimal digits a byte.
std::string hexText(const std::vector<std::uint8_t>& bytes, bool upperCase);

} // namespace kit
