#pragma once
// Registers the discovery screens that the lower features open by name: the crop picker and the
// activity page.
void registerDiscoveryScreens();
