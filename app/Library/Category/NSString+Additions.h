#pragma once
// Text checks and address conversion shared by models and screens.
#include "kit/foundation/URL.h"

#include <optional>
#include <string>
#include <string_view>

namespace NSString {

// True for a text of at least one character.
bool dd_isValid(std::string_view self);
// True when `other` occurs in `self` (exact, case-sensitive); never for an empty `other`.
bool dd_containString(std::string_view self, std::string_view other);
// Spaces become "+", then everything an address may not hold is percent-escaped (an escape already
// present is kept, so an escaped address is not escaped twice). None when the result is no address.
std::optional<kit::URL> converToURL(std::string_view self);
// The address to load for a picture's small version: the address itself.
std::string dd_smallImgUrl(std::string_view self);

} // namespace NSString
