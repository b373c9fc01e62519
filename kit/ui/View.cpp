/*
 * Implements the view tree. Geometry is held as bounds, center and a 3D transform, and the frame
 * is always derived from them. Animatable setters pass old and new values to animation::record
 * before storing, and geometry and tree changes reach constraint layout through the
 * constraintLayout hooks. Layout is deferred: setNeedsLayout marks a view and asks its window to
 * schedule a pass, and layoutIfNeeded runs layoutSubtree from the highest dirty ancestor. A view
 * learns its window only through attach and moveToWindow, which pass it down the whole subtree.
 */
#include "kit/ui/View.h"

#include "kit/foundation/MainThread.h"
#include "kit/ui/Animation.h"
#include "kit/ui/constraints/detail/LayoutState.h"
#include "kit/ui/constraints/detail/ViewChanges.h"
#include "kit/ui/gestures/detail/GestureArena.h"
#include "kit/ui/gestures/GestureRecognizer.h"
#include "kit/ui/Window.h"

#include <algorithm>

namespace kit {
namespace {

// Horizontal uses slot 0 and vertical slot 1 of the per-axis priority arrays.
std::size_t axisIndex(LayoutAxis axis)
{
    return axis == LayoutAxis::Horizontal ? 0 : 1;
}

} // namespace

// The frame is not stored: its size becomes the bounds, with origin zero, and its centre becomes
// center.
View::View(const Rect& frame) : bounds_({0, 0}, frame.size), center_(frame.center())
{
}

// Clears the back-pointers held by recognizers and children so none points at a freed view;
// children may outlive this view through other shared_ptrs, so they also leave the window.
View::~View()
{
    animation::forget(*this);
    for (auto& recognizer : recognizers_)
        recognizer->view_ = nullptr;
    for (auto& child : subviews_) {
        child->superview_ = nullptr;
        child->moveToWindow(nullptr);
    }
}

// Geometry ------------------------------------------------------------------------------------

Rect View::frame() const
{
    // Bounds size centred on the origin, transformed, then moved to center; e.g. bounds 100x50 and
    // center (60,40) with no transform give (10,15,100,50).
    const Rect local{-bounds_.width() / 2, -bounds_.height() / 2, bounds_.width(), bounds_.height()};
    const Rect r = transform3D_.isIdentity() ? local : transform().apply(local);
    return r.offsetBy(center_.x, center_.y);
}

void View::setFrame(const Rect& frame)
{
    // The size goes to the bounds and the position to center, leaving the bounds origin as it was.
    setBounds({bounds_.origin, frame.size});
    setCenter(frame.center());
}

void View::setBounds(const Rect& bounds)
{
    KIT_ASSERT_MAIN();
    if (bounds == bounds_)
        return;
    // Recorded before the assignment so the animation system still receives the old value; the
    // other animated setters follow the same order.
    animation::record(*this, AnimatedProperty::Bounds, bounds_, bounds);
    const Size old = bounds_.size;
    bounds_ = bounds;
    // A change of origin alone skips sizeDidChange, so there is no redisplay and no constraint
    // update, but layout is still requested.
    if (old != bounds.size)
        sizeDidChange(old);
    setNeedsLayout();
}

void View::sizeDidChange(Size oldSize)
{
    setNeedsDisplay();
    constraintLayout::boundsSizeChanged(*this, oldSize);
}

// Moving the view does not mark its layout; only constraint layout is told.
void View::setCenter(Point center)
{
    if (center == center_)
        return;
    animation::record(*this, AnimatedProperty::Center, center_, center);
    center_ = center;
    constraintLayout::centerChanged(*this);
}

void View::setTransform(const Transform& transform)
{
    // A 2D transform is stored in its 3D form, so transform3D_ is the only transform state.
    setTransform3D(Transform3D::fromAffine(transform));
}

void View::setTransform3D(const Transform3D& transform)
{
    if (transform == transform3D_)
        return;
    animation::record(*this, AnimatedProperty::Transform, transform3D_, transform);
    transform3D_ = transform;
}

// Look ----------------------------------------------------------------------------------------

void View::setAlpha(double alpha)
{
    if (alpha == alpha_)
        return;
    animation::record(*this, AnimatedProperty::Alpha, alpha_, alpha);
    alpha_ = alpha;
}

// Not animated; hiddenDidChange runs only on a real change.
void View::setHidden(bool hidden)
{
    KIT_ASSERT_MAIN();
    if (hidden == hidden_)
        return;
    hidden_ = hidden;
    hiddenDidChange();
}

void View::setBackgroundColor(Color color)
{
    if (color == backgroundColor_)
        return;
    animation::record(*this, AnimatedProperty::BackgroundColor, backgroundColor_, color);
    backgroundColor_ = color;
}

// These layer properties are only stored: no redisplay or layout is requested, and the renderer
// reads them the next time the view is drawn.
void View::setClipsToBounds(bool clips)
{
    clipsToBounds_ = clips;
}
void View::setCornerRadius(double radius)
{
    cornerRadius_ = radius;
}
void View::setBorderWidth(double width)
{
    borderWidth_ = width;
}
void View::setBorderColor(Color color)
{
    borderColor_ = color;
}
void View::setZPosition(double z)
{
    zPosition_ = z;
}

void View::setContentMode(ContentMode mode)
{
    contentMode_ = mode;
    setNeedsDisplay();
}

// Walks up to the nearest view with its own tint; when none in the chain has one, the fixed value
// at the end applies.
Color View::tintColor() const
{
    for (const View* v = this; v; v = v->superview_)
        if (v->hasTint_)
            return v->tint_;
    return {0, 122.0 / 255, 1, 1};
}

// From now on this view no longer inherits, and tintChanged spreads the new colour to descendants
// that still do.
void View::setTintColor(Color color)
{
    hasTint_ = true;
    tint_ = color;
    setNeedsDisplay();
    tintChanged();
}

// Stops at any child with its own tint, since that child's subtree takes its colour from the
// child.
void View::tintChanged()
{
    tintColorDidChange();
    for (auto& child : subviews_)
        if (!child->hasTint_)
            child->tintChanged();
}

// Tree ----------------------------------------------------------------------------------------

Window* View::window() const
{
    return window_;
}

void View::addSubview(const std::shared_ptr<View>& view)
{
    attach(view, subviews_.size());
}

void View::insertSubview(const std::shared_ptr<View>& view, std::size_t index)
{
    attach(view, index);
}

// A sibling that is not a subview puts the new view at the top.
void View::insertSubviewAbove(const std::shared_ptr<View>& view, const View& sibling)
{
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](auto& v) { return v.get() == &sibling; });
    attach(view, it == subviews_.end() ? subviews_.size() : std::size_t(it - subviews_.begin()) + 1);
}

// A sibling that is not a subview puts the new view at the bottom.
void View::insertSubviewBelow(const std::shared_ptr<View>& view, const View& sibling)
{
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](auto& v) { return v.get() == &sibling; });
    attach(view, it == subviews_.end() ? 0 : std::size_t(it - subviews_.begin()));
}

void View::attach(const std::shared_ptr<View>& view, std::size_t index)
{
    KIT_ASSERT_MAIN();
    // Refuses null, the view itself, or any ancestor, since that would make a cycle.
    if (!view || view.get() == this || isDescendantOf(*view))
        return;
    if (view->superview_ == this) {
        // Only a change of order.
        auto it = std::find(subviews_.begin(), subviews_.end(), view);
        const std::size_t from = std::size_t(it - subviews_.begin());
        subviews_.erase(it);
        // Erasing shifted the later entries down by one; e.g. moving a in [a,b,c,d] to index 3
        // gives index 2 after the erase and [b,c,a,d].
        if (index > from)
            --index;
        subviews_.insert(subviews_.begin() + std::ptrdiff_t(std::min(index, subviews_.size())), view);
        return;
    }
    // The caller's reference may be the old parent's own entry, which removeFromSuperview erases;
    // the copy keeps the view alive through the move.
    std::shared_ptr<View> keep = view;
    view->removeFromSuperview();
    subviews_.insert(subviews_.begin() + std::ptrdiff_t(std::min(index, subviews_.size())), view);
    // The superview is set before the callbacks so they see the new parent; the window follows the
    // constraint hook, then inherited tint is refreshed and both views are marked for layout.
    view->superview_ = this;
    didAddSubview(*view);
    view->didMoveToSuperview();
    constraintLayout::didMoveToSuperview(*view);
    view->moveToWindow(window_);
    if (!view->hasTint_)
        view->tintChanged();
    view->setNeedsLayout();
    setNeedsLayout();
}

void View::removeFromSuperview()
{
    KIT_ASSERT_MAIN();
    View* parent = superview_;
    if (!parent)
        return;
    // These hooks run while the view is still in its old parent's list.
    constraintLayout::willRemoveFromSuperview(*this);
    parent->willRemoveSubview(*this);
    // Typing cannot go to a view that leaves its window.
    if (View* responder = window_ ? window_->firstResponder() : nullptr; responder && responder->isDescendantOf(*this))
        responder->resign(true);
    auto it =
        std::find_if(parent->subviews_.begin(), parent->subviews_.end(), [&](auto& v) { return v.get() == this; });
    // The superview may hold the last reference: keep the view alive until the move is done.
    std::shared_ptr<View> self = *it;
    parent->subviews_.erase(it);
    superview_ = nullptr;
    // Clears window_ in the whole subtree.
    moveToWindow(nullptr);
    didMoveToSuperview();
    // A view without its own tint now inherits from no one, so it and its inheriting descendants
    // are told.
    if (!hasTint_)
        tintChanged();
    parent->setNeedsLayout();
}

// Moves the view to the end, drawn last and so on top among equal zPosition, keeping the others'
// order; a view that is not a subview is ignored. Layout is not marked.
void View::bringSubviewToFront(const View& view)
{
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](auto& v) { return v.get() == &view; });
    if (it != subviews_.end())
        std::rotate(it, it + 1, subviews_.end());
}

// Moves the view to the start, keeping the others' order; a view that is not a subview is ignored.
void View::sendSubviewToBack(const View& view)
{
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](auto& v) { return v.get() == &view; });
    if (it != subviews_.end())
        std::rotate(subviews_.begin(), it, it + 1);
}

// A view counts as its own descendant.
bool View::isDescendantOf(const View& view) const
{
    for (const View* v = this; v; v = v->superview_)
        if (v == &view)
            return true;
    return false;
}

// Depth-first: this view, then each child's subtree in order; the first match wins.
View* View::viewWithTag(int tag)
{
    if (tag_ == tag)
        return this;
    for (auto& child : subviews_)
        if (View* found = child->viewWithTag(tag))
            return found;
    return nullptr;
}

std::vector<View*> View::subviewsInDrawingOrder() const
{
    std::vector<View*> order;
    order.reserve(subviews_.size());
    for (auto& child : subviews_)
        order.push_back(child.get());
    // The stable sort keeps subview order among equal zPosition; e.g. z values 0, 1, 0 for a, b, c
    // draw a, c, b.
    std::stable_sort(order.begin(), order.end(), [](View* a, View* b) { return a->zPosition_ < b->zPosition_; });
    return order;
}

// The return on an unchanged window ends the walk at each node; children move before this view's
// didMoveToWindow, and a view still awaiting layout schedules a pass in the new window.
void View::moveToWindow(Window* window)
{
    if (window_ == window)
        return;
    window_ = window;
    for (auto& child : subviews_)
        child->moveToWindow(window);
    if (window_ && needsLayout_)
        window_->scheduleLayout();
    didMoveToWindow();
}

// Linear search; setAssociatedObject keeps at most one entry per key, and a null object just
// removes the entry.
std::shared_ptr<void> View::associatedObject(const void* key) const
{
    for (const auto& [k, object] : associated_) {
        if (k == key)
            return object;
    }
    return nullptr;
}

void View::setAssociatedObject(const void* key, std::shared_ptr<void> object)
{
    std::erase_if(associated_, [key](const auto& entry) { return entry.first == key; });
    if (object)
        associated_.emplace_back(key, std::move(object));
}

// Layout --------------------------------------------------------------------------------------

void View::setNeedsLayout()
{
    needsLayout_ = true;
    if (window_)
        window_->scheduleLayout();
}

// Starts at the highest ancestor that needs layout, since its layoutSubviews may resize this view;
// the climb does not stop at a clean ancestor.
void View::layoutIfNeeded()
{
    View* top = this;
    for (View* v = superview_; v; v = v->superview_)
        if (v->needsLayout_)
            top = v;
    top->layoutSubtree();
}

void View::layoutSubtree()
{
    // The flag is cleared before layoutSubviews, so a setNeedsLayout made during it marks the view
    // again for a later pass.
    if (needsLayout_) {
        needsLayout_ = false;
        constraintLayout::beforeLayoutSubviews(*this);
        layoutSubviews();
    }
    // A copy: layoutSubviews of a child may add or remove its siblings.
    const auto children = subviews_;
    for (auto& child : children)
        if (child->superview_ == this)
            child->layoutSubtree();
}

// The base answer is the current size, so sizeToFit leaves a plain view unchanged.
Size View::sizeThatFits(Size) const
{
    return bounds_.size;
}

void View::sizeToFit()
{
    // Keeps the frame's top-left corner while the size changes.
    const Rect f = frame();
    const Size fitted = sizeThatFits(bounds_.size);
    setFrame({f.origin, fitted});
}

// Constraint layout is told first, then the superview is marked so its next pass uses the new
// size.
void View::invalidateIntrinsicContentSize()
{
    constraintLayout::intrinsicContentSizeChanged(*this);
    if (superview_)
        superview_->setNeedsLayout();
}

float View::contentHuggingPriority(LayoutAxis axis) const
{
    return hugging_[axisIndex(axis)];
}
void View::setContentHuggingPriority(float priority, LayoutAxis axis)
{
    hugging_[axisIndex(axis)] = priority;
}

float View::contentCompressionResistancePriority(LayoutAxis axis) const
{
    return compressionResistance_[axisIndex(axis)];
}

void View::setContentCompressionResistancePriority(float priority, LayoutAxis axis)
{
    compressionResistance_[axisIndex(axis)] = priority;
}

// Drawing -------------------------------------------------------------------------------------

void View::draw(Canvas&, const Rect&)
{
}

// Coordinates ---------------------------------------------------------------------------------

Point View::pointToSuperview(Point p) const
{
    // The point's offset from the bounds centre is transformed about that centre, then placed at
    // center.
    const Point c = boundsCenter();
    const Point d =
        transform3D_.isIdentity() ? Point{p.x - c.x, p.y - c.y} : transform().apply(Point{p.x - c.x, p.y - c.y});
    return {center_.x + d.x, center_.y + d.y};
}

// The inverse of pointToSuperview: the offset from center goes through the inverted transform.
Point View::pointFromSuperview(Point p) const
{
    const Point c = boundsCenter();
    Point d{p.x - center_.x, p.y - center_.y};
    if (!transform3D_.isIdentity())
        d = transform().inverted().apply(d);
    return {c.x + d.x, c.y + d.y};
}

// Climbs to the root, so the result is in the space of the topmost ancestor's superview.
Point View::pointToScreen(Point p) const
{
    for (const View* v = this; v; v = v->superview_)
        p = v->pointToSuperview(p);
    return p;
}

// Collects the chain, then converts from the root down, the reverse of pointToScreen.
Point View::pointFromScreen(Point p) const
{
    std::vector<const View*> chain;
    for (const View* v = this; v; v = v->superview_)
        chain.push_back(v);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        p = (*it)->pointFromSuperview(p);
    return p;
}

// Null means the window; with no window either, the result stays in the root's outer space.
Point View::convertPoint(Point point, const View* to) const
{
    if (!to)
        to = window_;
    if (to == this)
        return point;
    const Point onScreen = pointToScreen(point);
    return to ? to->pointFromScreen(onScreen) : onScreen;
}

Point View::convertPointFrom(Point point, const View* from) const
{
    if (!from)
        from = window_;
    if (from == this)
        return point;
    return pointFromScreen(from ? from->pointToScreen(point) : point);
}

namespace {

// Converts all four corners and takes the rect that bounds them, so a rotation gives a larger
// rect.
template <typename Convert> Rect convertCorners(const Rect& r, Convert convert)
{
    return boundingRect({convert(r.origin), convert(Point{r.maxX(), r.minY()}), convert(Point{r.minX(), r.maxY()}),
        convert(Point{r.maxX(), r.maxY()})});
}

} // namespace

Rect View::convertRect(const Rect& rect, const View* to) const
{
    return convertCorners(rect, [&](Point p) { return convertPoint(p, to); });
}

Rect View::convertRectFrom(const Rect& rect, const View* from) const
{
    return convertCorners(rect, [&](Point p) { return convertPointFrom(p, from); });
}

// Hit testing ---------------------------------------------------------------------------------

std::shared_ptr<View> View::hitTest(Point point)
{
    // A hidden, non-interactive or nearly transparent view (alpha under 0.01), or a point outside
    // the bounds, rules out the whole subtree, so parts of children outside their parent cannot be
    // hit.
    if (hidden_ || !userInteractionEnabled_ || alpha_ < 0.01 || !pointInside(point))
        return nullptr;
    const auto order = subviewsInDrawingOrder();
    // Reverse drawing order: the topmost subview gets the first chance.
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (auto hit = (*it)->hitTest((*it)->pointFromSuperview(point)))
            return hit;
    return shared_from_this();
}

bool View::pointInside(Point point) const
{
    return bounds_.contains(point);
}

// Touches -------------------------------------------------------------------------------------

void View::touchesBegan(const Touches& touches)
{
    // Unhandled touches travel up the superview chain; an override that does not call up stops
    // them there.
    if (superview_)
        superview_->touchesBegan(touches);
}

void View::touchesMoved(const Touches& touches)
{
    if (superview_)
        superview_->touchesMoved(touches);
}

void View::touchesEnded(const Touches& touches)
{
    if (superview_)
        superview_->touchesEnded(touches);
}

void View::touchesCancelled(const Touches& touches)
{
    if (superview_)
        superview_->touchesCancelled(touches);
}

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer)
{
    // A recognizer on another view is removed there first, so each belongs to one view at a time.
    if (!recognizer || recognizer->view_ == this)
        return;
    if (recognizer->view_)
        recognizer->view_->removeGestureRecognizer(*recognizer);
    recognizer->view_ = this;
    recognizers_.push_back(recognizer);
}

void View::removeGestureRecognizer(const GestureRecognizer& recognizer)
{
    auto it = std::find_if(recognizers_.begin(), recognizers_.end(), [&](auto& r) { return r.get() == &recognizer; });
    if (it == recognizers_.end())
        return;
    // Taken out of the shared arena before its view pointer is cleared.
    GestureArena::shared().remove(**it);
    (*it)->view_ = nullptr;
    recognizers_.erase(it);
}

} // namespace kit
