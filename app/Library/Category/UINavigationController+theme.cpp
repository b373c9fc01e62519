/*
 * Writes the process-wide navigation-bar appearance: white items, and a white title in an 18-point
 * system font, on the theme's dark colour.
 */
#include "app/Library/Category/UINavigationController+theme.h"

#include "app/Library/Category/UIColor+Hex.h"
#include "kit/ui/controllers/NavigationBar.h"

namespace UINavigationController {

void load()
{
    auto& look = kit::NavigationBar::appearance();
    look.tintColor = kit::Color{1, 1, 1, 1};
    look.barTintColor = UIColor::dd_themeBlackColor();
    look.titleTextAttributes.foregroundColor = kit::Color{1, 1, 1, 1};
    look.titleTextAttributes.font = kit::Font::systemFont(18);
}

} // namespace UINavigationController
