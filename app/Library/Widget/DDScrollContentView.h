#pragma once
// The content of a scroll view laid out by constraints: its scroll view scrolls exactly over it,
// however its constraints size it.
#include "kit/ui/View.h"

class DDScrollContentView : public kit::View {
protected:
    void sizeDidChange(kit::Size oldSize) override;
};
