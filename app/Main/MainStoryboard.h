#pragma once
// The storyboard "Main": its screens registered by identifier, the root tab bar as its first screen
// and the mine tab's stack as "mineNav".
void registerMainStoryboard();
