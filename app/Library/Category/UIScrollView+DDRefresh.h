#pragma once
// Pull-to-refresh and load-more for every list. After each page, answered or failed, a list tells
// the footer whether paging goes on with dd_setLoadMoreEnabled; only that call re-arms a footer
// that has asked for a page.
#include <functional>

namespace kit {
class ScrollView;
}

namespace UIScrollView {

using RefreshHandler = std::function<void(kit::ScrollView&)>;

// Header and footer are 60 points high; the header's indicator 24 x 24.
inline constexpr double kRefreshViewHeight = 60;
inline constexpr double kRefreshIndicatorSide = 24;

// Installs a header whose pull (or dd_beginPullToRefresh) runs the handler; replaces an earlier one.
void dd_addPullToRefreshWithHandler(kit::ScrollView& scrollView, RefreshHandler handler);
// As if the user had pulled: only when the header is enabled and idle.
void dd_beginPullToRefresh(kit::ScrollView& scrollView);
// Back to idle, giving back the room at the top; nothing when idle.
void dd_endPullToRefresh(kit::ScrollView& scrollView);
void dd_setPullToRefreshEnabled(kit::ScrollView& scrollView, bool enabled);

// Installs the load-more footer, disabled and hidden; replaces an earlier one.
void dd_addLoadMoreWithHandler(kit::ScrollView& scrollView, RefreshHandler handler);
// On the next turn of the main loop: re-arms the footer; when enabling shows it after the last row
// and makes the insets (0, 0, 60, 0); when disabling hides it and zeroes every inset, the top one too.
// Nothing without a footer.
void dd_setLoadMoreEnabled(kit::ScrollView& scrollView, bool enabled);

} // namespace UIScrollView
