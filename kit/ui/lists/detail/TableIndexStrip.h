#pragma once
// The thin column of section index titles at a table's right edge (internal to kit/ui). The titles
// stand in equal rows, as a block centred in the strip's height; a finger on a row, or dragged
// over the rows, reports that row's index.
#include "kit/ui/View.h"

#include <functional>
#include <string>
#include <vector>

namespace kit {

class TableIndexStrip : public View {
public:
    static constexpr double width = 16;
    static constexpr double rowHeight = 14;

    explicit TableIndexStrip(std::function<void(int index)> touched);

    const std::vector<std::string>& titles() const { return titles_; }
    void setTitles(std::vector<std::string> titles);
    // The title row at a height in the strip, clamped to the first and last title; -1 without titles.
    int indexAt(double y) const;
    // Where a title's row lies in the strip.
    Rect rectForIndex(int index) const;

    void draw(Canvas& canvas, const Rect& rect) override;
    void touchesBegan(const Touches& touches) override;
    void touchesMoved(const Touches& touches) override;
    void touchesEnded(const Touches&) override {}
    void touchesCancelled(const Touches&) override {}

private:
    double top() const;
    void report(const Touches& touches);

    std::function<void(int)> touched_;
    std::vector<std::string> titles_;
    int last_ = -1;
};

} // namespace kit
