#pragma once
// Reaching a text on the screen as a person would: what shows is tapped where it shows; what lies
// out of sight in a scroll view is scrolled into sight first.
#include <memory>
#include <string_view>

namespace kit {
class View;
}

namespace kit::sim {

// The front-most shown view with the text. When none shows, the front-most scroll view holding it
// is scrolled until it does: to the view when it exists out of sight, else page by page from the
// top (a table makes rows only as they come into sight). None when it shows nowhere even then.
std::shared_ptr<View> reachText(std::string_view text);

} // namespace kit::sim
