#pragma once
// Typing as the keyboard does it: into the key window's first responder, when that takes text.
#include <string_view>

namespace kit::sim {

// "\n" is the return key. False when nothing takes typing.
bool typeText(std::string_view text);
bool deleteBackward();

} // namespace kit::sim
