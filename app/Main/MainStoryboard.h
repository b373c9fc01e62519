#pragma once
// The storyboard "Main": its screens registered by identifier, the root tab bar as its first screen.
void registerMainStoryboard();
