#pragma once
// Frame accessors in single precision: a value set through them is first rounded to a float, the
// other three parts of the frame stay.
#include "kit/ui/View.h"

namespace UIView {

float y(const kit::View& view);
float width(const kit::View& view);
float height(const kit::View& view);

void setX(kit::View& view, float x);
void setY(kit::View& view, float y);
void setWidth(kit::View& view, float width);
void setHeight(kit::View& view, float height);

} // namespace UIView
