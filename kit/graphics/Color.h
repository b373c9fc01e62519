#pragma once
// A colour as the platform has it: straight (not premultiplied) components from 0 to 1.

namespace kit {

struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    static Color white(double level, double alpha = 1) { return {level, level, level, alpha}; }

    bool operator==(const Color&) const = default;
};

} // namespace kit
