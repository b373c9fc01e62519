#pragma once
// The card-styled single-line field of the forms: a white strip between two hairlines on the
// common background, its text 18 points from the left and 10 points clear of the right.
#include "kit/ui/controls/TextField.h"

class DDTextField : public kit::TextField {
public:
    explicit DDTextField(const kit::Rect& frame = {});

    kit::EdgeInsets contentEdgeInsets() const { return contentEdgeInsets_; }
    void setContentEdgeInsets(const kit::EdgeInsets& insets);

    // The bounds inset by contentEdgeInsets.
    kit::Rect textRectForBounds(const kit::Rect& bounds) const override;
    kit::Rect editingRectForBounds(const kit::Rect& bounds) const override;

private:
    kit::EdgeInsets contentEdgeInsets_{0, 18, 0, 10};
};
