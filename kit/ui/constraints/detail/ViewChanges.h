#pragma once
// What View tells the constraint layout (internal to kit/ui): the layout pass, autoresizing, and
// the bookkeeping that drops a removed view's constraints with views outside it.
#include "kit/graphics/Geometry.h"

namespace kit {

class View;

namespace constraintLayout {

// On every view the layout pass lays out, just before its layoutSubviews().
void beforeLayoutSubviews(View& view);
// After the view's bounds changed size: its subviews' autoresizing.
void boundsSizeChanged(View& view, Size oldSize);
// After the view moved its centre.
void centerChanged(View& view);
// From invalidateIntrinsicContentSize().
void intrinsicContentSizeChanged(View& view);
// Before the view leaves its superview, which it still has.
void willRemoveFromSuperview(View& view);
// After the view joined a superview.
void didMoveToSuperview(View& view);

} // namespace constraintLayout
} // namespace kit
