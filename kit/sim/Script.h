#pragma once
// The simulator's scripts: one step per line, "#" starts a comment.
//   tap <text>             tapat <x> <y>             press <text>          type <text>
//   wait <seconds>
//   waitfor <text> [<seconds>]                       swipe <x1> <y1> <x2> <y2>
//   waitfor idle [<seconds>]                         sleep <seconds>
//   screenshot <file>      back                      open <address>        return
// A coordinate is in points from the left or top edge, negative from the right or bottom edge, or
// c, c+N, c-N from the screen's centre.
#include <string>
#include <string_view>
#include <vector>

namespace kit::sim {

enum class StepKind {
    Tap,
    TapAt,
    Press,
    Type,
    Wait,
    Sleep,
    WaitFor,
    WaitForIdle,
    Swipe,
    Screenshot,
    Back,
    Open,
    Return
};

struct Step {
    StepKind kind;
    std::string text; // tap, press, type, waitfor, screenshot, open
    std::vector<double> numbers; // tapat, wait, sleep, waitfor (the longest wait), swipe
    int line = 0; // for messages
    std::string source; // the line as written, for messages
    std::vector<bool> fromCentre; // tapat, swipe: whether each coordinate counts from the screen's centre
};

struct Script {
    std::vector<Step> steps;
    std::string error; // empty when every line was understood, else "line N: ..."
};

Script parseScript(std::string_view text);

} // namespace kit::sim
