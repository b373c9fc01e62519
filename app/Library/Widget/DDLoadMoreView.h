#pragma once
// The load-more footer of a list. While enabled it sits right after the last row and asks once for
// the next page when the bottom of the visible area passes the end of the content; then it stays
// quiet until setEnabled() re-arms it. It serves the scroll view it is put into.
#include "kit/foundation/Observable.h"
#include "kit/ui/View.h"

#include <functional>
#include <memory>

namespace kit {
class ActivityIndicatorView;
class ScrollView;
} // namespace kit

class DDLoadMoreView : public kit::View {
public:
    using Handler = std::function<void(kit::ScrollView&)>;

    // As wide as the scroll view, `height` high, with a grey spinner in the middle, not turning.
    static std::shared_ptr<DDLoadMoreView> initWithHeight(double height, kit::ScrollView& scrollView);

    std::shared_ptr<kit::ScrollView> scrollView() const { return scrollView_.lock(); }
    double viewHeight() const { return viewHeight_; }
    const Handler& loadMoreHandler() const { return loadMoreHandler_; }
    void setLoadMoreHandler(Handler handler) { loadMoreHandler_ = std::move(handler); }
    bool enabled() const { return enabled_; }
    // Stores the value, re-arms the footer (loading off) and turns the spinner exactly while enabled.
    void setEnabled(bool enabled);
    bool loading() const { return loading_; }
    std::shared_ptr<kit::ActivityIndicatorView> indicatorView() const { return indicatorView_.lock(); }

protected:
    // Observes the new superview's content offset and size, and stops observing the old one.
    void didMoveToSuperview() override;

private:
    void contentOffsetChanged(const kit::Point& offset);
    void contentSizeChanged(const kit::Size& size);

    std::weak_ptr<kit::ScrollView> scrollView_;
    double viewHeight_ = 0;
    Handler loadMoreHandler_;
    bool enabled_ = false;
    bool loading_ = false;
    std::weak_ptr<kit::ActivityIndicatorView> indicatorView_;
    kit::ObservationToken offsetToken_;
    kit::ObservationToken sizeToken_;
};
