#pragma once
// The search field the search screens put in their navigation bar: dark tint, "搜索" as its hint.
#include "kit/ui/controls/SearchBar.h"

#include <memory>

namespace TLSearchBar {

std::shared_ptr<kit::SearchBar> searchBarWithDelegate(std::weak_ptr<kit::SearchBarDelegate> delegate);

} // namespace TLSearchBar
