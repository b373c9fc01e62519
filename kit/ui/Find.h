#pragma once
// Finding views as a person looks at a screen: by the text they show, by their accessibility name or
// by their type. Only what a person could see is found unless asked otherwise. Tests and the
// simulator's scripts both find with these.
#include "kit/ui/View.h"

#include <memory>
#include <string_view>
#include <vector>

namespace kit {

enum class Visibility {
    Visible, // shows on the screen, if only in part
    Unhidden, // neither it nor an ancestor is hidden or transparent, but it may lie out of sight
    Any,
};

// Shown: the view and its ancestors are not hidden and not fully transparent, some of it lies inside
// its window and inside every clipping ancestor, and no opaque view drawn over it hides all of that.
// A view in no window is judged without one.
bool isVisible(const View& view);
// The part of the view a user sees, in its window's coordinates (empty when none).
Rect visibleRect(const View& view);

// The root and its descendants, depth first, front to back order of the tree as stored.
std::vector<std::shared_ptr<View>> allViews(View& root, Visibility visibility = Visibility::Visible);

// Whether the view shows the text, blanks around either ignored: a label's (plain or attributed)
// characters, a button's current title, a text field's or text view's text or, while it is empty,
// its placeholder.
bool showsText(const View& view, std::string_view text);
// The first view under the root that shows the text.
std::shared_ptr<View> findViewByText(View& root, std::string_view text, Visibility visibility = Visibility::Visible);
// The front-most view on the screen that shows the text: in the front-most shown window that has
// one, the one drawn last.
std::shared_ptr<View> findTextOnScreen(std::string_view text, Visibility visibility = Visibility::Visible);
std::shared_ptr<View> findViewByName(
    View& root, std::string_view accessibilityIdentifier, Visibility visibility = Visibility::Visible);

template <typename T> std::vector<std::shared_ptr<T>> findViews(View& root, Visibility visibility = Visibility::Visible)
{
    std::vector<std::shared_ptr<T>> found;
    for (auto& view : allViews(root, visibility))
        if (auto typed = std::dynamic_pointer_cast<T>(view))
            found.push_back(std::move(typed));
    return found;
}

template <typename T> std::shared_ptr<T> findView(View& root, Visibility visibility = Visibility::Visible)
{
    for (auto& view : allViews(root, visibility))
        if (auto typed = std::dynamic_pointer_cast<T>(view))
            return typed;
    return nullptr;
}

} // namespace kit
