#pragma once
// Keeps what is being typed above the keyboard. Every scroll view around the text input scrolls as
// little as it can so that the input's typing rect stands in the part of it the keyboard leaves
// free: a scroll view that ends above the keyboard (or above a bar resting on it) shows all of
// itself, one that reaches behind the keyboard gets that cover as room to scroll further. When the
// keyboard goes the room is given back, and a scroll view the user has not moved since goes back to
// where it was before the keyboard came. Main thread only.
#include "kit/graphics/Geometry.h"

#include <memory>
#include <vector>

namespace kit {

class View;

class TypingInSight {
public:
    // `typing` in the input's coordinates, `keyboard` on the screen.
    void reveal(View& input, const Rect& typing, const Rect& keyboard);
    void release();

private:
    struct Moved {
        std::weak_ptr<View> scrollView;
        Point before; // its offset before the keyboard came
        Point revealed; // the offset it was given last
    };
    static void giveBack(const Moved& moved);

    std::vector<Moved> moved_;
};

} // namespace kit
