/*
 * A view that draws section index titles in fixed-height rows, as a block centred in its height,
 * and turns touches into title indexes. Each touch maps through indexAt to a row, and report
 * passes that row to the callback, once per row while a drag stays on it.
 */
#include "kit/ui/lists/detail/TableIndexStrip.h"

#include "kit/graphics/Canvas.h"
#include "kit/graphics/TextBox.h"
#include "kit/ui/Touch.h"

#include <algorithm>
#include <cmath>

namespace kit {

TableIndexStrip::TableIndexStrip(std::function<void(int)> touched) : touched_(std::move(touched))
{
}

void TableIndexStrip::setTitles(std::vector<std::string> titles)
{
    titles_ = std::move(titles);
    setNeedsDisplay();
}

double TableIndexStrip::top() const
{
    // Example: a height of 100 with 5 titles gives a block of 70, so top is 15.
    return (bounds().height() - rowHeight * double(titles_.size())) / 2;
}

int TableIndexStrip::indexAt(double y) const
{
    if (titles_.empty())
        return -1;
    const int row = int(std::floor((y - top()) / rowHeight));
    // A touch above or below the block counts as the first or last title.
    return std::clamp(row, 0, int(titles_.size()) - 1);
}

Rect TableIndexStrip::rectForIndex(int index) const
{
    return {0, top() + rowHeight * index, bounds().width(), rowHeight};
}

void TableIndexStrip::draw(Canvas& canvas, const Rect&)
{
    const TextStyle style{Font::systemFont(11), tintColor(), TextAlignment::Center, 1, LineBreakMode::Clip};
    for (std::size_t i = 0; i < titles_.size(); ++i)
        canvas.drawText(titles_[i], rectForIndex(int(i)), style);
}

void TableIndexStrip::report(const Touches& touches)
{
    if (touches.empty())
        return;
    const int index = indexAt(touches.front()->location(this).y);
    // A drag within one row reports it once.
    if (index < 0 || index == last_)
        return;
    last_ = index;
    touched_(index);
}

void TableIndexStrip::touchesBegan(const Touches& touches)
{
    // The reset lets a new touch report its row even when it matches the last one reported.
    last_ = -1;
    report(touches);
}

void TableIndexStrip::touchesMoved(const Touches& touches)
{
    report(touches);
}

} // namespace kit
