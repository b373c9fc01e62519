/*
 * Makes the dark-tinted search bar with "搜索" as its placeholder and the given delegate, passed as
 * a weak pointer.
 */
#include "app/discovery/Search/TLSearchBar.h"

#include "app/Library/Category/UIColor+Hex.h"

namespace TLSearchBar {

std::shared_ptr<kit::SearchBar> searchBarWithDelegate(std::weak_ptr<kit::SearchBarDelegate> delegate)
{
    auto bar = std::make_shared<kit::SearchBar>();
    bar->setTintColor(UIColor::dd_themeBlackColor());
    bar->setPlaceholder("搜索");
    bar->setDelegate(std::move(delegate));
    return bar;
}

} // namespace TLSearchBar
