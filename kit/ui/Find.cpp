#include "kit/ui/Find.h"

#include "kit/foundation/Trim.h"
#include "kit/ui/controls/Button.h"
#include "kit/ui/controls/Label.h"
#include "kit/ui/controls/TextField.h"
#include "kit/ui/controls/TextView.h"
#include "kit/ui/Window.h"

#include <algorithm>

namespace kit {
namespace {

bool shownInTree(const View& view)
{
    for (const View* v = &view; v; v = v->superview())
        if (v->isHidden() || v->alpha() <= 0)
            return false;
    return true;
}

void collect(View& view, Visibility visibility, std::vector<std::shared_ptr<View>>& out)
{
    if (visibility != Visibility::Any && (view.isHidden() || view.alpha() <= 0))
        return; // nothing below a hidden view shows either
    if (visibility != Visibility::Visible || isVisible(view))
        out.push_back(view.shared_from_this());
    for (auto& sub : view.subviews())
        collect(*sub, visibility, out);
}

template <typename Match> std::shared_ptr<View> first(View& root, Visibility visibility, Match match)
{
    for (auto& view : allViews(root, visibility))
        if (match(*view))
            return view;
    return nullptr;
}

// Whether the view draws an opaque fill over all of the area, hiding what lies behind it there.
bool hidesArea(const View& cover, const Rect& area)
{
    if (cover.isHidden() || cover.alpha() < 1 || cover.backgroundColor().alpha < 1)
        return false;
    const Rect over = visibleRect(cover);
    return over.minX() <= area.minX() && over.minY() <= area.minY() && over.maxX() >= area.maxX() &&
        over.maxY() >= area.maxY();
}

// Whether something drawn after the view or one of its ancestors hides all of it that shows: a
// screen behind the one pushed over it.
bool coveredWhole(const View& view, const Rect& shown)
{
    for (const View* v = &view; v->superview(); v = v->superview()) {
        const auto drawn = v->superview()->subviewsInDrawingOrder();
        for (auto above = std::find(drawn.begin(), drawn.end(), v) + 1; above < drawn.end(); ++above)
            if (hidesArea(**above, shown))
                return true;
    }
    return false;
}

} // namespace

Rect visibleRect(const View& view)
{
    Rect shown = view.convertRect(view.bounds(), nullptr);
    for (const View* v = view.superview(); v; v = v->superview())
        if (v->clipsToBounds() || v == view.window())
            shown = shown.intersection(v->convertRect(v->bounds(), nullptr));
    return shown;
}

bool isVisible(const View& view)
{
    if (!shownInTree(view))
        return false;
    if (view.window() == &view)
        return true;
    const Rect shown = visibleRect(view);
    return !shown.isEmpty() && !coveredWhole(view, shown);
}

std::vector<std::shared_ptr<View>> allViews(View& root, Visibility visibility)
{
    std::vector<std::shared_ptr<View>> out;
    if (visibility != Visibility::Any && !shownInTree(root))
        return out;
    collect(root, visibility, out);
    return out;
}

bool showsText(const View& view, std::string_view text)
{
    // Blanks around a text (a title " 分享" set beside its icon) are not read by a person.
    const auto reads = [wanted = trimmingBlanksAndBreaks(text)](std::string_view shown) {
        return !shown.empty() && trimmingBlanksAndBreaks(shown) == wanted;
    };
    if (auto label = dynamic_cast<const Label*>(&view))
        return reads(label->text());
    // A button whose picture carries its text says it in its accessibility label.
    if (auto button = dynamic_cast<const Button*>(&view); button && !button->currentTitle().empty())
        return reads(button->currentTitle());
    if (auto field = dynamic_cast<const TextField*>(&view))
        return reads(field->text().empty() ? field->placeholder() : field->text());
    if (auto textView = dynamic_cast<const TextView*>(&view))
        return reads(textView->text().empty() ? textView->placeholderShown() : textView->text());
    return reads(view.accessibilityLabel());
}

std::shared_ptr<View> findViewByText(View& root, std::string_view text, Visibility visibility)
{
    return first(root, visibility, [&](const View& v) { return showsText(v, text); });
}

std::shared_ptr<View> findTextOnScreen(std::string_view text, Visibility visibility)
{
    const auto windows = Window::windows();
    for (auto window = windows.rbegin(); window != windows.rend(); ++window) {
        const auto views = allViews(**window, visibility);
        for (auto view = views.rbegin(); view != views.rend(); ++view) // drawn last, in front
            if (showsText(**view, text))
                return *view;
    }
    return nullptr;
}

std::shared_ptr<View> findViewByName(View& root, std::string_view accessibilityIdentifier, Visibility visibility)
{
    return first(
        root, visibility, [&](const View& v) { return v.accessibilityIdentifier() == accessibilityIdentifier; });
}

} // namespace kit
