#pragma once
// A pull-to-refresh header above a scroll view's content. Pulling the content down by more than
// the header's height and letting go, or beginRefreshing(), makes it refresh: it keeps itself in
// view by adding its height to the top content inset and calls its action once. endRefreshing()
// gives the room back. A delegate hears of every state change and of the pull progress (the pulled
// distance over the header's height). Put it into the scroll view with addSubview. Main thread only.
#include "kit/foundation/Observable.h"
#include "kit/ui/View.h"

#include <functional>
#include <memory>

namespace kit {

class PullToRefreshView;
class ScrollView;

enum class PullToRefreshState { Idle, Pulling, Refreshing };

class PullToRefreshViewDelegate {
public:
    virtual ~PullToRefreshViewDelegate() = default;
    virtual void pullToRefreshStateDidChange(PullToRefreshView&, PullToRefreshState) {}
    virtual void pullToRefreshProgressDidChange(PullToRefreshView&, double /*progress*/) {}
};

class PullToRefreshView : public View {
public:
    using Action = std::function<void(ScrollView&)>;

    PullToRefreshView(double height, Action action);

    double height() const { return height_; }
    PullToRefreshState state() const { return state_; }
    // A disabled header reacts neither to pulls nor to beginRefreshing().
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    void setDelegate(std::weak_ptr<PullToRefreshViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // Only when enabled, idle and in a scroll view: the content scrolls, animated, until the header
    // shows, and the action runs at once.
    void beginRefreshing();
    // Back to idle and gives back its room; nothing unless refreshing.
    void endRefreshing();

protected:
    void didMoveToSuperview() override;

private:
    ScrollView* scrollView() const;
    void offsetChanged(Point offset);
    void dragEnded();
    void setState(PullToRefreshState state);

    double height_;
    Action action_;
    PullToRefreshState state_ = PullToRefreshState::Idle;
    bool enabled_ = true;
    std::weak_ptr<PullToRefreshViewDelegate> delegate_;
    ObservationToken offsetToken_;
    const View* observed_ = nullptr; // the scroll view whose drags reach this header
};

} // namespace kit
