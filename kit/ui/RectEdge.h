#pragma once
// Edges of a rectangle (a view, the screen); combine with |.

namespace kit {

struct RectEdge {
    enum : unsigned { None = 0, Top = 1, Left = 2, Bottom = 4, Right = 8, All = 15 };
};

} // namespace kit
