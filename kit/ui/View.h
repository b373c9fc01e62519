#pragma once
// The view tree. Views are made with std::make_shared<T>(...) and held by shared_ptr: a view owns
// its subviews; a subview's superview is a plain back pointer that the superview clears when it lets
// go, so subclasses may add subviews in their constructors. Main thread only.
//
// Geometry is kept as the platform keeps it: bounds (whose origin shifts the content, as scrolling
// does), centre in the superview and a transform about the centre; the frame is derived from them.
#include "kit/graphics/Color.h"
#include "kit/graphics/Geometry.h"
#include "kit/graphics/Transform.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kit {

class Canvas;
class GestureRecognizer;
class LayoutAnchor;
struct LayoutState;
class Touch;
class Window;

using Touches = std::vector<std::shared_ptr<Touch>>;

enum class ContentMode {
    ScaleToFill,
    ScaleAspectFit,
    ScaleAspectFill,
    Redraw,
    Center,
    Top,
    Bottom,
    Left,
    Right,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
};

enum class LayoutAxis { Horizontal, Vertical };

// Which parts of a view's frame follow its superview's size; combine with |.
struct Autoresizing {
    enum : unsigned {
        None = 0,
        FlexibleLeftMargin = 1,
        FlexibleWidth = 2,
        FlexibleRightMargin = 4,
        FlexibleTopMargin = 8,
        FlexibleHeight = 16,
        FlexibleBottomMargin = 32,
    };
};

// "No intrinsic size on this axis".
inline constexpr double NoIntrinsicMetric = -1;

// Options of the animate() family; combine with |.
struct AnimationOptions {
    enum : unsigned {
        None = 0,
        LayoutSubviews = 1 << 0,
        AllowUserInteraction = 1 << 1,
        BeginFromCurrentState = 1 << 2,
        Repeat = 1 << 3,
        Autoreverse = 1 << 4,
        CurveEaseInOut = 0,
        CurveEaseIn = 1 << 16,
        CurveEaseOut = 2 << 16,
        CurveLinear = 3 << 16,
    };
};

class View : public std::enable_shared_from_this<View> {
public:
    explicit View(const Rect& frame = {});
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // Geometry ------------------------------------------------------------------------------
    Rect frame() const;
    void setFrame(const Rect& frame);
    const Rect& bounds() const { return bounds_; }
    void setBounds(const Rect& bounds);
    Point center() const { return center_; }
    void setCenter(Point center);
    // The 2D transform is the plane part of the layer transform; setting it replaces the whole.
    Transform transform() const { return transform3D_.affine(); }
    void setTransform(const Transform& transform);
    const Transform3D& transform3D() const { return transform3D_; }
    void setTransform3D(const Transform3D& transform);

    // Look ----------------------------------------------------------------------------------
    double alpha() const { return alpha_; }
    void setAlpha(double alpha);
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);
    Color backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(Color color);
    bool clipsToBounds() const { return clipsToBounds_; }
    void setClipsToBounds(bool clips);
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius);
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width);
    Color borderColor() const { return borderColor_; }
    void setBorderColor(Color color);
    // The layer's shadow: the shape of all the view draws, blurred by shadowRadius (the Gaussian's
    // standard deviation), in shadowColor at shadowOpacity, moved by shadowOffset, under the view.
    // None at opacity 0, the default.
    Color shadowColor() const { return shadowColor_; }
    void setShadowColor(Color color) { shadowColor_ = color; }
    double shadowOpacity() const { return shadowOpacity_; }
    void setShadowOpacity(double opacity) { shadowOpacity_ = opacity; }
    Size shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(Size offset) { shadowOffset_ = offset; }
    double shadowRadius() const { return shadowRadius_; }
    void setShadowRadius(double radius) { shadowRadius_ = radius; }
    double zPosition() const { return zPosition_; }
    void setZPosition(double z);
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode mode);
    // The own tint, else the nearest ancestor's, else the platform's blue.
    Color tintColor() const;
    void setTintColor(Color color);

    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::string& accessibilityIdentifier() const { return accessibilityIdentifier_; }
    void setAccessibilityIdentifier(std::string identifier) { accessibilityIdentifier_ = std::move(identifier); }
    // The text the view shows where it has no label, button or field of its own (a drawn page).
    const std::string& accessibilityLabel() const { return accessibilityLabel_; }
    void setAccessibilityLabel(std::string label) { accessibilityLabel_ = std::move(label); }

    // Tree ----------------------------------------------------------------------------------
    View* superview() const { return superview_; }
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    // The window at the root of this view's tree, if any.
    Window* window() const;
    // Adding a view that has another superview moves it; adding a view into its own subtree is refused.
    void addSubview(const std::shared_ptr<View>& view);
    void insertSubview(const std::shared_ptr<View>& view, std::size_t index);
    void insertSubviewAbove(const std::shared_ptr<View>& view, const View& sibling);
    void insertSubviewBelow(const std::shared_ptr<View>& view, const View& sibling);
    void removeFromSuperview();
    void bringSubviewToFront(const View& view);
    void sendSubviewToBack(const View& view);
    bool isDescendantOf(const View& view) const;
    // This view or the first descendant (depth first) with the tag.
    View* viewWithTag(int tag);
    // Subviews as they are drawn, back to front: by zPosition, then in order.
    std::vector<View*> subviewsInDrawingOrder() const;

    // Layout --------------------------------------------------------------------------------
    void setNeedsLayout();
    bool needsLayout() const { return needsLayout_; }
    // Lays out, top down, every view of the tree that needs it, starting at the highest ancestor
    // that needs layout. A window lays itself out this way at the end of each run loop turn.
    void layoutIfNeeded();
    // Places the subviews; runs after the constraint layout has placed them for this view.
    virtual void layoutSubviews() {}
    // The size that suits the view within the given size; the current size by default.
    virtual Size sizeThatFits(Size size) const;
    void sizeToFit();

    // For the constraint layout: stored here, used by the solver.
    virtual Size intrinsicContentSize() const { return {NoIntrinsicMetric, NoIntrinsicMetric}; }
    // For views whose height follows their width (multi-line text): the intrinsic height at that
    // width, which the constraint layout asks once a first solve has found the width.
    virtual double intrinsicHeightForWidth(double /*width*/) const { return NoIntrinsicMetric; }
    // The intrinsic size were the view as wide as `width`, the width the layout gave it last. Asked
    // instead of intrinsicContentSize after a change, where bounds not yet set by a measuring layout
    // would have a multi-line text shaped at a width it never takes.
    virtual Size intrinsicContentSizeAtWidth(double /*width*/) const { return intrinsicContentSize(); }
    void invalidateIntrinsicContentSize();
    float contentHuggingPriority(LayoutAxis axis) const;
    void setContentHuggingPriority(float priority, LayoutAxis axis);
    float contentCompressionResistancePriority(LayoutAxis axis) const;
    void setContentCompressionResistancePriority(float priority, LayoutAxis axis);
    bool translatesAutoresizingMaskIntoConstraints() const { return translatesAutoresizingMask_; }
    void setTranslatesAutoresizingMaskIntoConstraints(bool on) { translatesAutoresizingMask_ = on; }
    unsigned autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }

    // Anchors for constraints (LayoutAnchor.h). Leading is left and trailing is right.
    LayoutAnchor leftAnchor();
    LayoutAnchor rightAnchor();
    LayoutAnchor leadingAnchor();
    LayoutAnchor trailingAnchor();
    LayoutAnchor topAnchor();
    LayoutAnchor bottomAnchor();
    LayoutAnchor widthAnchor();
    LayoutAnchor heightAnchor();
    LayoutAnchor centerXAnchor();
    LayoutAnchor centerYAnchor();
    // What other layers attach to a view under a key address of their own; it dies with the view.
    std::shared_ptr<void> associatedObject(const void* key) const;
    // An empty object detaches the key's.
    void setAssociatedObject(const void* key, std::shared_ptr<void> object);

    // Drawing -------------------------------------------------------------------------------
    // Custom drawing in the view's own coordinates, after the background and before the subviews.
    virtual void draw(Canvas& canvas, const Rect& rect);
    // Drawing over the subviews, in the view's own coordinates (a window's status bar).
    virtual void drawAboveSubviews(Canvas& /*canvas*/, const Rect& /*rect*/) {}
    // Marks the view for the next drawing of the screen; the renderer clears the mark.
    void setNeedsDisplay() { needsDisplay_ = true; }
    bool needsDisplay() const { return needsDisplay_; }
    void clearNeedsDisplay() { needsDisplay_ = false; }

    // Coordinates ---------------------------------------------------------------------------
    // Between this view's coordinates and another view's; a null view means this view's window
    // (the screen when the view is in no window).
    Point convertPoint(Point point, const View* to) const;
    Point convertPointFrom(Point point, const View* from) const;
    Rect convertRect(const Rect& rect, const View* to) const;
    Rect convertRectFrom(const Rect& rect, const View* from) const;

    // Hit testing ---------------------------------------------------------------------------
    // The deepest visible, interactive view under the point (in this view's coordinates). Hidden
    // views, views with alpha below 0.01 or interaction off take no touches, nor does anything of
    // a view outside its bounds. Subviews are asked front-most first, in the order they are drawn.
    virtual std::shared_ptr<View> hitTest(Point point);
    virtual bool pointInside(Point point) const;

    // Touches -------------------------------------------------------------------------------
    // A view that does not handle touches passes them to its superview, as the platform does.
    virtual void touchesBegan(const Touches& touches);
    virtual void touchesMoved(const Touches& touches);
    virtual void touchesEnded(const Touches& touches);
    virtual void touchesCancelled(const Touches& touches);

    void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    void removeGestureRecognizer(const GestureRecognizer& recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }

    // First responder (Responder.cpp): the one view of a window that takes typing --------------
    virtual bool canBecomeFirstResponder() { return false; }
    virtual bool canResignFirstResponder() { return true; }
    // Needs a window; the current first responder must agree to resign first.
    bool becomeFirstResponder();
    bool resignFirstResponder();
    bool isFirstResponder() const;
    // Resigns the first responder when it is this view or inside it; with force, even if it
    // refuses. Answers whether none is left there.
    bool endEditing(bool force);

    // Animation (see Animation.h for what is recorded) ---------------------------------------
    // The animations block runs at once and its changes stay; the completion runs with true after
    // delay + duration on the run loop's clock (false when the animation was removed first).
    using Animations = std::function<void()>;
    using Completion = std::function<void(bool finished)>;
    static void animate(double duration, Animations animations, Completion completion = {});
    static void animate(
        double duration, double delay, unsigned options, Animations animations, Completion completion = {});
    static void animateWithSpring(double duration, double delay, double dampingRatio, double initialVelocity,
        unsigned options, Animations animations, Completion completion = {});
    // Keyframes: the animations block calls addKeyframe() for each part; times are fractions of the whole.
    static void animateKeyframes(
        double duration, double delay, unsigned options, Animations animations, Completion completion = {});
    static void addKeyframe(double relativeStartTime, double relativeDuration, Animations animations);
    static void performWithoutAnimation(const Animations& changes);
    // Ends the animations of this view now; their completions then run with false.
    void removeAllAnimations();

protected:
    // Called after the view joined or left a superview / window.
    virtual void didMoveToSuperview() {}
    virtual void didMoveToWindow() {}
    virtual void didAddSubview(View&) {}
    virtual void willRemoveSubview(View&) {}
    // After the bounds' size changed.
    virtual void sizeDidChange(Size oldSize);
    virtual void hiddenDidChange() {}
    // After the tint this view shows changed: its own, an ancestor's, or a move to another superview.
    virtual void tintColorDidChange() {}
    virtual void didBecomeFirstResponder() {}
    virtual void didResignFirstResponder() {}

private:
    friend class Window;
    void attach(const std::shared_ptr<View>& view, std::size_t index);
    void detach();
    void moveToWindow(Window* window);
    void layoutSubtree();
    void tintChanged();
    bool resign(bool force);
    Point pointToSuperview(Point p) const;
    Point pointFromSuperview(Point p) const;
    Point pointToScreen(Point p) const;
    Point pointFromScreen(Point p) const;
    Point boundsCenter() const { return bounds_.center(); }

    Rect bounds_;
    Point center_;
    Transform3D transform3D_;
    double alpha_ = 1;
    bool hidden_ = false;
    Color backgroundColor_{0, 0, 0, 0};
    bool clipsToBounds_ = false;
    double cornerRadius_ = 0;
    double borderWidth_ = 0;
    Color borderColor_{0, 0, 0, 1};
    Color shadowColor_{0, 0, 0, 1};
    double shadowOpacity_ = 0;
    Size shadowOffset_{0, -3};
    double shadowRadius_ = 3;
    double zPosition_ = 0;
    ContentMode contentMode_ = ContentMode::ScaleToFill;
    bool hasTint_ = false;
    Color tint_;
    bool userInteractionEnabled_ = true;
    int tag_ = 0;
    std::string accessibilityIdentifier_;
    std::string accessibilityLabel_;

    View* superview_ = nullptr;
    std::vector<std::shared_ptr<View>> subviews_;
    Window* window_ = nullptr;

    bool needsLayout_ = true;
    bool needsDisplay_ = true;
    float hugging_[2] = {250, 250};
    float compressionResistance_[2] = {750, 750};
    bool translatesAutoresizingMask_ = true;
    unsigned autoresizingMask_ = Autoresizing::None;
    // The constraint layout's record of this view (constraints/detail/LayoutState.h), made when
    // the layout first needs one; only the layout's two accessors reach it.
    friend LayoutState* findLayoutState(const View& view);
    friend LayoutState& layoutState(View& view);
    std::unique_ptr<LayoutState> layoutState_;
    std::vector<std::pair<const void*, std::shared_ptr<void>>> associated_;

    std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
};

} // namespace kit
