#pragma once
// The look of every navigation bar of the process: white items and titles on the dark theme colour.

namespace UINavigationController {

// Sets the process-wide bar look; runs once as the program starts, before any screen exists.
void load();

} // namespace UINavigationController
