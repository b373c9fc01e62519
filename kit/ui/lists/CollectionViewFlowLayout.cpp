/*
 * Computes every item and header frame in one pass and answers later queries from those stored
 * rectangles. prepare walks the sections along the scroll direction with a running offset: header,
 * leading inset, lines of items, trailing inset. The Axes helper lets the same code serve vertical
 * and horizontal scrolling by swapping width and height. frameForItem and frameForHeader give
 * empty rectangles for unknown paths, and the rect queries scan every stored frame.
 */
#include "kit/ui/lists/CollectionViewFlowLayout.h"

#include "kit/ui/lists/CollectionView.h"

#include <algorithm>

namespace kit {
namespace {

// Lengths along the scroll direction ("main") and across it ("cross").
struct Axes {
    // True when scrolling vertically: main is then height and y, cross is width and x.
    bool vertical;
    double main(Size s) const { return vertical ? s.height : s.width; }
    double cross(Size s) const { return vertical ? s.width : s.height; }
    Rect rect(double mainAt, double crossAt, double mainLength, double crossLength) const
    {
        return vertical ? Rect{crossAt, mainAt, crossLength, mainLength}
                        : Rect{mainAt, crossAt, mainLength, crossLength};
    }
    double mainStart(const EdgeInsets& e) const { return vertical ? e.top : e.left; }
    double mainEnd(const EdgeInsets& e) const { return vertical ? e.bottom : e.right; }
    double crossStart(const EdgeInsets& e) const { return vertical ? e.left : e.top; }
    double crossEnd(const EdgeInsets& e) const { return vertical ? e.right : e.bottom; }
};

} // namespace

void CollectionViewFlowLayout::prepare(CollectionView& view)
{
    const Axes axes{scrollDirection_ == CollectionViewScrollDirection::Vertical};
    // Held for the whole pass; it is the delegate, or a default that answers with this layout's
    // own values.
    auto held = view.delegateOrDefault();
    CollectionViewDelegate& d = *held;
    const double across = axes.cross(view.bounds().size);
    items_.assign(std::size_t(view.numberOfSections()), {});
    headers_.assign(std::size_t(view.numberOfSections()), {});
    double at = 0; // along the scroll direction
    for (int s = 0; s < view.numberOfSections(); ++s) {
        const double header = axes.main(d.referenceSizeForHeaderInSection(view, *this, s));
        // A header spans the whole cross length from 0, ignoring the section inset. A zero
        // reference size gives an empty frame, which headersInRect skips.
        headers_[std::size_t(s)] = axes.rect(at, 0, header, across);
        at += header;
        const int count = view.numberOfItemsInSection(s);
        // An empty section still gets its header, but no inset.
        if (count == 0)
            continue;
        const EdgeInsets inset = d.insetForSectionAtIndex(view, *this, s);
        const double lineSpacing = d.minimumLineSpacingForSectionAtIndex(view, *this, s);
        const double interitem = d.minimumInteritemSpacingForSectionAtIndex(view, *this, s);
        // The cross length left for items between the insets: a width of 320 with insets of 10 and
        // 10 leaves 300.
        const double room = across - axes.crossStart(inset) - axes.crossEnd(inset);
        std::vector<Size> sizes;
        for (int i = 0; i < count; ++i)
            sizes.push_back(d.sizeForItemAtIndexPath(view, *this, {s, i}));
        auto& frames = items_[std::size_t(s)];
        frames.resize(sizes.size());
        at += axes.mainStart(inset);
        for (std::size_t first = 0; first < sizes.size();) {
            // A line takes the first item however large, then whatever fits beside it.
            double used = axes.cross(sizes[first]), depth = axes.main(sizes[first]);
            std::size_t end = first + 1;
            // With room 300, spacing 10 and items 90 wide, the used lengths go 90, 190, 290; a
            // fourth would need 390, so three items fit. The 1e-9 slack keeps an exact fit from
            // being lost to rounding.
            for (; end < sizes.size() && used + interitem + axes.cross(sizes[end]) <= room + 1e-9; ++end) {
                used += interitem + axes.cross(sizes[end]);
                depth = std::max(depth, axes.main(sizes[end]));
            }
            const std::size_t n = end - first;
            double widths = 0;
            for (std::size_t i = first; i < end; ++i)
                widths += axes.cross(sizes[i]);
            const bool last = end == sizes.size();
            double gap = interitem, x = axes.crossStart(inset);
            // Inner lines spread out: three 90-wide items in 300 get gaps of (300 - 270) / 2 = 15.
            // A lone item is centred unless it is the last line after earlier ones. The last line
            // of several items keeps the minimum spacing.
            if (n > 1 && !last)
                gap = (room - widths) / double(n - 1);
            else if (n == 1 && (!last || first == 0))
                x += (room - widths) / 2;
            for (std::size_t i = first; i < end; ++i) {
                const Size size = sizes[i];
                frames[i] = axes.rect(at + (depth - axes.main(size)) / 2, x, axes.main(size), axes.cross(size));
                x += axes.cross(size) + gap;
            }
            // Line spacing goes only between lines, not after the last one.
            at += depth + (end < sizes.size() ? lineSpacing : 0);
            first = end;
        }
        at += axes.mainEnd(inset);
    }
    // The cross length is the view's own; only the main length grows with the content.
    contentSize_ = axes.vertical ? Size{across, at} : Size{at, across};
}

Rect CollectionViewFlowLayout::frameForItem(const IndexPath& indexPath) const
{
    if (indexPath.section < 0 || std::size_t(indexPath.section) >= items_.size() || indexPath.row < 0 ||
        std::size_t(indexPath.row) >= items_[std::size_t(indexPath.section)].size())
        return {};
    return items_[std::size_t(indexPath.section)][std::size_t(indexPath.row)];
}

Rect CollectionViewFlowLayout::frameForHeader(int section) const
{
    if (section < 0 || std::size_t(section) >= headers_.size())
        return {};
    return headers_[std::size_t(section)];
}

std::vector<IndexPath> CollectionViewFlowLayout::itemsInRect(const Rect& rect) const
{
    // Visits every item, in section-then-item order.
    std::vector<IndexPath> found;
    for (std::size_t s = 0; s < items_.size(); ++s)
        for (std::size_t i = 0; i < items_[s].size(); ++i)
            if (items_[s][i].intersects(rect))
                found.push_back({int(s), int(i)});
    return found;
}

std::vector<int> CollectionViewFlowLayout::headersInRect(const Rect& rect) const
{
    std::vector<int> found;
    for (std::size_t s = 0; s < headers_.size(); ++s)
        if (!headers_[s].isEmpty() && headers_[s].intersects(rect))
            found.push_back(int(s));
    return found;
}

} // namespace kit
