#pragma once
// A white view that draws one-point lines along the edges its mask names; like every view, it is
// drawn again when its size changes.
#include "kit/ui/View.h"

class ZDBorderView : public kit::View {
public:
    // Edge bits of borderType; 1 alone, like 0, draws nothing.
    enum : unsigned { Top = 2, Right = 4, Bottom = 8, Left = 16, All = Top | Right | Bottom | Left };

    explicit ZDBorderView(const kit::Rect& frame = {});

    unsigned borderType() const { return borderType_; }
    void setBorderType(unsigned type);
    kit::Color borderColor() const { return borderColor_; }
    void setBorderColor(kit::Color color);
    bool hasBorderWithType(unsigned type) const { return (borderType_ & type) != 0; }

    void draw(kit::Canvas& canvas, const kit::Rect& rect) override;

private:
    unsigned borderType_ = All;
    kit::Color borderColor_;
};
