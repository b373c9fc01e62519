#pragma once
// Views with known intrinsic sizes for the layout tests.
#include "kit/ui/View.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace kit::test {

// A fixed intrinsic size, as an image view or a one-line label has.
struct Box : View {
    explicit Box(Size natural = {NoIntrinsicMetric, NoIntrinsicMetric}) : natural(natural) {}
    Size intrinsicContentSize() const override { return natural; }
    Size natural;
};

// Text of a fixed pitch: each character 10 points wide, lines 20 high, wrapping at any width.
// Its natural size is one long line; at a width it takes as many lines as needed.
struct Paragraph : View {
    explicit Paragraph(int characters) : characters(characters) {}
    Size intrinsicContentSize() const override { return {characters * 10.0, 20}; }
    double intrinsicHeightForWidth(double width) const override
    {
        ++measured;
        const int perLine = std::max(1, int(std::floor(width / 10 + 1e-9)));
        return std::ceil(double(characters) / perLine) * 20;
    }
    int characters;
    mutable int measured = 0;
};

template <typename T = View, typename... Args> std::shared_ptr<T> add(View& parent, Args&&... args)
{
    auto view = std::make_shared<T>(std::forward<Args>(args)...);
    parent.addSubview(view);
    return view;
}

} // namespace kit::test
