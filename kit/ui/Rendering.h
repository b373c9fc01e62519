#pragma once
// Drawing view trees onto a canvas, and pictures of them.
#include "kit/graphics/Image.h"

#include <string>

namespace kit {

class Canvas;
class View;

// Draws the view and its subviews; the canvas is in the coordinates of the view's superview.
// Hidden views and views with alpha 0 draw nothing.
void render(View& view, Canvas& canvas);
// Draws the view's content (background, border, custom drawing, subviews) in its own bounds.
void renderContent(View& view, Canvas& canvas);

// The view laid out and drawn in its bounds at the main screen's scale, with its alpha; its place
// and transform in its superview are left out.
Image snapshot(View& view);
// The main screen as it shows: every visible window, back to front, at the screen's scale.
Image snapshotScreen();
// A fast PNG (see Image::encodePNG); false when the file cannot be written.
bool writePNG(const Image& image, const std::string& path);
// The main screen as snapshotScreen draws it, written as a fast PNG straight from the drawing, a
// band of rows at a time (see Canvas::writePNG, which says what may differ). False when the file
// cannot be written; it may then hold part of a picture.
bool writeScreenPNG(const std::string& path);

} // namespace kit
