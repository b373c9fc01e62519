#pragma once
// A font: the one system face in a point size, regular or bold. Drawn and measured through Pango
// (see PangoText.h); 1 point is one device unit of a canvas before its screen scale.

namespace kit {

struct Font {
    double pointSize = 0;
    bool bold = false;

    static constexpr const char* systemFamily = "Noto Sans CJK SC";
    static Font systemFont(double size) { return {size, false}; }

    // Metrics in points, as the platform gives them: the descender is negative and the line
    // height is ascender - descender + leading.
    double ascender() const;
    double descender() const;
    double lineHeight() const;

    bool operator==(const Font&) const = default;
};

} // namespace kit
