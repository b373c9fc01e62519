#pragma once
// A window: the root of a view tree on the screen. Windows stack by level (alert above normal),
// then by the order they were last shown; one of them is the key window. A window lays out its
// tree on the run loop after anything in it asked for layout, and delivers touches through hit
// testing (recognisers first, see GestureRecognizer.h).
#include "kit/ui/View.h"

#include <memory>
#include <vector>

namespace kit {

class ViewController;

using WindowLevel = double;
inline constexpr WindowLevel WindowLevelNormal = 0;
inline constexpr WindowLevel WindowLevelStatusBar = 1000;
inline constexpr WindowLevel WindowLevelAlert = 2000;

class Window : public View {
public:
    // Over the main screen's bounds unless a frame is given; hidden until shown.
    Window();
    explicit Window(const Rect& frame);
    ~Window() override;

    WindowLevel windowLevel() const { return level_; }
    void setWindowLevel(WindowLevel level) { level_ = level; }

    // Shows the window in front of those of its level and makes it key.
    void makeKeyAndVisible();
    void makeKeyWindow();
    // Gives the key back to the window that was key before this one, if it is still shown.
    void resignKeyWindow();
    bool isKeyWindow() const;

    static Window* keyWindow();
    // Windows that have been shown and still exist, back to front (hidden ones included).
    static std::vector<Window*> windows();

    // The view of this window that takes typing, if any (see View::becomeFirstResponder).
    View* firstResponder() const { return firstResponder_.lock().get(); }
    // The screen that fills the window; it appears and disappears as the window shows and hides.
    const std::shared_ptr<ViewController>& rootViewController() const { return rootViewController_; }
    void setRootViewController(std::shared_ptr<ViewController> controller);

    // A window that shows a root screen draws the status bar over it.
    void drawAboveSubviews(Canvas& canvas, const Rect& rect) override;

    // Delivers one step of the touches (all in one phase). Began touches are hit-tested here.
    void sendEvent(const Touches& touches);

private:
    friend class View;
    void scheduleLayout();
    void hiddenDidChange() override;
    void bringToFrontOfLevel();

    WindowLevel level_ = WindowLevelNormal;
    bool layoutScheduled_ = false;
    std::weak_ptr<View> firstResponder_;
    std::shared_ptr<ViewController> rootViewController_;
};

} // namespace kit
