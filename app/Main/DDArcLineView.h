#pragma once
// The white dome that rises out of the middle of the tab bar behind the quick-ask button: the top of
// a circle that touches the view's top edge 1 point down and leaves through both sides 1 point below
// the bottom edge, filled and outlined with one device pixel. Drawn again when its size changes.
#include "kit/ui/View.h"

class DDArcLineView : public kit::View {
public:
    explicit DDArcLineView(const kit::Rect& frame = {});

    kit::Color fillColor() const { return fillColor_; }
    void setFillColor(kit::Color color);
    kit::Color borderColor() const { return borderColor_; }
    void setBorderColor(kit::Color color);

    // The circle's radius for a view of this size: h / 2 + w² / (8h).
    static double circleRadius(kit::Size size);

    void draw(kit::Canvas& canvas, const kit::Rect& rect) override;

private:
    kit::Color fillColor_{1, 1, 1, 1};
    kit::Color borderColor_ = kit::Color::white(0.7);
};
