#pragma once
// The storyboard "Main": its screens registered by identifier, the root tab bar as its first screen,
// the mine tab's stack as "mineNav", and the settings and about screens.
void registerMainStoryboard();
