#pragma once
// A drag that starts at an edge of the window: the finger must come down within `edgeWidth` points
// of one of the chosen edges and move mainly away from it (swipe back from the left edge).
#include "kit/ui/gestures/PanGestureRecognizer.h"
#include "kit/ui/RectEdge.h"

namespace kit {

class ScreenEdgePanGestureRecognizer : public PanGestureRecognizer {
public:
    static constexpr double edgeWidth = 20;

    using PanGestureRecognizer::PanGestureRecognizer;

    unsigned edges() const { return edges_; }
    void setEdges(unsigned edges) { edges_ = edges; }

    void touchesBegan(const Touches& touches) override;

protected:
    bool canBeginWith(Point translation) const override;
    void reset() override;

private:
    unsigned edges_ = RectEdge::None;
    unsigned startEdges_ = RectEdge::None; // the chosen edges the finger came down at
};

} // namespace kit
