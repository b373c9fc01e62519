#pragma once
// The app's own errors ("dd.error") and the one text shown to the user for any error.
#include "kit/foundation/Error.h"

#include <cstdint>
#include <string>

namespace NSError {

inline constexpr const char* kDDErrorDomain = "dd.error";

// An error of domain "dd.error" whose description is the reason.
kit::Error dd_errorWithReason(std::string reason, std::int64_t code);

// "dd.error": its description, else the service's text for the code, else "未知服务器错误";
// transport and HTTP client errors: their own description; anything else: "未知错误".
std::string dd_hudTip(const kit::Error& error);

// That text, shown as the status overlay's error.
void dd_showHudTip(const kit::Error& error);

} // namespace NSError
