#pragma once
// Finding views under a root as a tester looks at a screen: by the text they show, by their
// accessibility name or by their type. Only what a user could see is found unless asked otherwise.
#include "kit/ui/View.h"

#include <memory>
#include <string_view>
#include <vector>

namespace kit::testing {

enum class Visibility { Visible, Any };

// Shown: the view and its ancestors are not hidden and not fully transparent, and some of it lies
// inside its window and inside every clipping ancestor. A view in no window is judged without one.
bool isVisible(const View& view);
// The part of the view a user sees, in its window's coordinates (empty when none).
Rect visibleRect(const View& view);

// The root and its descendants, depth first, front to back order of the tree as stored.
std::vector<std::shared_ptr<View>> allViews(View& root, Visibility visibility = Visibility::Visible);

// The first view whose shown text equals the text: a label's text, a button's current title, a text
// field's text or, while it is empty, its placeholder.
std::shared_ptr<View> findViewByText(View& root, std::string_view text, Visibility visibility = Visibility::Visible);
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

} // namespace kit::testing
